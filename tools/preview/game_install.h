// What the game will load from an install: the Zorvex plug-ins in its SAMPFUNCS folder, its
// zorvex.ini and its icons, found as Windows finds them (whatever the case of their letters).
#pragma once

#include <string>
#include <vector>

namespace preview {

struct InstalledPlugin {
    std::string path;  // the .sf in DIR's SAMPFUNCS folder
    bool lite = false;
};

// The plug-ins installed in gameDir/SAMPFUNCS by zorvex-check's rule: each of zorvex.sf and
// zorvex-lite.sf that is a regular file there.
std::vector<InstalledPlugin> installedPlugins(const std::string& gameDir);

// gameDir/SAMPFUNCS/zorvex.ini when it is a regular file there, else empty.
std::string installedConfig(const std::string& gameDir);

}  // namespace preview
