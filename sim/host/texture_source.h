// Texture files: the plug-in's relative paths, with backslashes, resolve against the game
// folder (standin::gamePath). A file that is missing or cannot be decoded gives no texture.
#pragma once

#include <string>

#include "sim/host/host_state.h"

namespace standin {

// Fills texture.picture (where the host decodes pictures) and returns true when the file is a
// usable image.
bool loadTexture(const std::string& gameDir, const char* path, SimTexture& texture);

// The game's process runs in the game folder, so a relative path the plug-in hands the system
// (an icon it asks about before it loads it) names the file the host loads: while one lives, the
// game folder is the process's current folder, and the previous one again after. When the
// folder cannot be entered, nothing changes.
class InGameFolder {
public:
    explicit InGameFolder(const std::string& gameDir);
    ~InGameFolder();
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

    // The game folder as the host resolves paths against it meanwhile.
    const std::string& folder() const { return folder_; }

private:
    std::string previous_;  // empty when the current folder did not change
    std::string folder_;
};

}  // namespace standin
