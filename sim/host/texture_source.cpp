// The game folder's paths: the plug-in's relative paths, with backslashes, resolve against it,
// and it is the current folder while the plug-in runs.
#include "sim/host/texture_source.h"

#if defined(_WIN32)
#include <vector>

#include "sim/host/wide_names.h"
#else
#include <unistd.h>

#include <climits>
#endif

namespace standin {

std::string resolveGamePath(const std::string& gameDir, const char* path) {
    std::string resolved = gameDir;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    for (const char* p = path; *p != '\0'; ++p) resolved += *p == '\\' ? '/' : *p;
    return resolved;
}

#if defined(_WIN32)
namespace {

std::string currentFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return {};
    std::vector<wchar_t> text(length);
    if (GetCurrentDirectoryW(length, text.data()) == 0) return {};
    return utf8Name(text.data());
}

bool enter(const std::string& folder) {
    const std::wstring target = wideName(folder);
    return !target.empty() && SetCurrentDirectoryW(target.c_str());
}

}  // namespace
#else
namespace {

std::string currentFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : std::string();
}

bool enter(const std::string& folder) { return !folder.empty() && chdir(folder.c_str()) == 0; }

}  // namespace
#endif

InGameFolder::InGameFolder(const std::string& gameDir) : folder_(gameDir) {
    std::string previous = currentFolder();
    if (previous.empty() || !enter(gameDir)) return;
    previous_ = std::move(previous);
    folder_ = ".";
}

// When the folder the process came from is gone, it stays in the game folder.
InGameFolder::~InGameFolder() {
    if (!previous_.empty()) enter(previous_);
}

}  // namespace standin
