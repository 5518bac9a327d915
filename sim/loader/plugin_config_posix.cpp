// What the POSIX loaders (native and web) do alike: the config file beside the module written
// and removed as the player's edits.
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

#include "sim/loader/plugin_loader.h"

namespace standin {

void PluginModule::writeConfig(const std::string& bytes) {
    if (folder_.empty()) throw std::logic_error("the plug-in has no folder of its own");
    const std::string file = folder_ + "/" + configFileName;
    std::ofstream config(file, std::ios::binary | std::ios::trunc);
    if (!config.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !config.flush()) {
        throw std::runtime_error("cannot write " + file);
    }
}

void PluginModule::removeConfig() {
    if (folder_.empty()) throw std::logic_error("the plug-in has no folder of its own");
    const std::string file = folder_ + "/" + configFileName;
    if (unlink(file.c_str()) != 0 && errno != ENOENT) {
        throw std::runtime_error("cannot delete " + file);
    }
}

}  // namespace standin
