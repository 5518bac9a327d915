// Texture loading for a host that does not draw: a file counts as an image when it carries the
// PNG signature and a well-formed header chunk.
#include <cstring>
#include <fstream>

#include "sim/texture_source.h"

namespace standin {

bool loadTexture(const std::string& gameDir, const char* path, SimTexture& texture) {
    std::ifstream file(resolveGamePath(gameDir, path), std::ios::binary);
    unsigned char head[24] = {};
    if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, signature, sizeof signature) != 0) return false;
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    texture.path = path;
    return true;
}

}  // namespace standin
