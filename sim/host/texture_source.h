// Texture files: the plug-in's relative paths, with backslashes, resolve against the game
// folder. A file that is missing or cannot be decoded gives no texture.
#pragma once

#include <string>

#include "sim/host/host_state.h"

namespace standin {

std::string resolveGamePath(const std::string& gameDir, const char* path);

// Fills texture.picture (where the host decodes pictures) and returns true when the file is a
// usable image.
bool loadTexture(const std::string& gameDir, const char* path, SimTexture& texture);

}  // namespace standin
