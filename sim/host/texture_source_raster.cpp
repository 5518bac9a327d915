// Texture loading: the file is decoded as PNG by the picture's painter (Cairo on Linux, GDI+ on
// Windows). A missing, unreadable, truncated or corrupt file gives no texture.
#include "sim/host/texture_source.h"
#include "sim/paint/raster.h"

namespace standin {

bool loadTexture(const std::string& gameDir, const char* path, SimTexture& texture) {
    std::shared_ptr<Image> image = loadPng(gamePath(gameDir, path));
    if (!image) return false;
    texture.path = path;
    texture.picture = std::move(image);
    return true;
}

}  // namespace standin
