// The game folder's paths: the plug-in's relative paths, with backslashes, resolve against it.
#include "sim/host/texture_source.h"

namespace standin {

std::string resolveGamePath(const std::string& gameDir, const char* path) {
    std::string resolved = gameDir;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    for (const char* p = path; *p != '\0'; ++p) resolved += *p == '\\' ? '/' : *p;
    return resolved;
}

}  // namespace standin
