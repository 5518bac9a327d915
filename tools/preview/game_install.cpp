/*
 * Looks for the plug-ins and their settings file under a game folder by opening each candidate, so
 * a path is returned only if the file could be opened at that moment.
 */
#include "tools/preview/game_install.h"

#include <cstdio>

#include "sim/host/regular_file.h"
#include "sim/host/standin.h"

namespace preview {

namespace {

// The file as the game finds it, when it is a regular file there.
std::string regularFileIn(const std::string& gameDir, const char* path) {
    const std::string found = standin::gamePath(gameDir, path);
    std::FILE* file = standin::openRegularFile(found);
    if (file == nullptr) return {};
    // The file was opened only as a test; callers get its path.
    std::fclose(file);
    return found;
}

}  // namespace

std::vector<InstalledPlugin> installedPlugins(const std::string& gameDir) {
    std::vector<InstalledPlugin> installed;
    for (const auto& [path, lite] :
         {std::pair{"SAMPFUNCS\\zorvex.sf", false}, std::pair{"SAMPFUNCS\\zorvex-lite.sf", true}}) {
        const std::string found = regularFileIn(gameDir, path);
        // An empty path means not found, so that plug-in is left out.
        if (!found.empty()) installed.push_back({found, lite});
    }
    return installed;
}

std::string installedConfig(const std::string& gameDir) {
    return regularFileIn(gameDir, "SAMPFUNCS\\zorvex.ini");
}

}  // namespace preview
