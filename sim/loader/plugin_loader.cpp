// What the loader does alike on both systems: a config file's copy as the player's edit.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "sim/host/regular_file.h"
#include "sim/loader/plugin_loader.h"

namespace standin {

// An empty result means the module has no folder of its own.
std::string PluginModule::configPath() const {
#if defined(_WIN32)
    return folder_.empty() ? std::string() : folder_ + "\\" + configFileName;
#else
    return folder_.empty() ? std::string() : folder_ + "/" + configFileName;
#endif
}

// The source is read to its end before writeConfig is called, so a file that cannot be read leaves
// the plug-in's present config untouched.
void PluginModule::replaceConfig(const std::string& configFile) {
    if (configFile.empty()) return removeConfig();
    FileOpen why = FileOpen::failed;
    // unique_ptr does not call fclose on a null pointer, so a failed open needs no special care.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(configFile, &why),
                                                               std::fclose);
    if (!file) {
        throw std::runtime_error("cannot read config file " + configFile + ": " +
                                 fileOpenText(why));
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, read);
    // fread returns 0 at the end and on an error alike; only ferror tells a complete copy from a
    // cut one.
    if (std::ferror(file.get())) throw std::runtime_error("cannot read config file " + configFile);
    writeConfig(bytes);
}

}  // namespace standin
