// What the loader does alike on both systems: a config file's copy as the player's edit.
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "sim/loader/plugin_loader.h"

namespace standin {

void PluginModule::replaceConfig(const std::string& configFile) {
    if (configFile.empty()) return removeConfig();
    std::ifstream file(configFile, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad()) {
        throw std::runtime_error("cannot read config file " + configFile);
    }
    writeConfig(bytes);
}

}  // namespace standin
