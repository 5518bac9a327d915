// The game folder's paths: the plug-in's relative paths, with backslashes, resolve against it,
// and it is the current folder while the plug-in runs.
#include "sim/host/texture_source.h"

#if defined(_WIN32)
#include <vector>

#include "sim/host/wide_names.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace standin {

#if defined(_WIN32)
// Windows finds a name whatever the case of its letters.
std::string gamePath(const std::string& gameDir, const char* path) {
    std::string resolved = gameDir;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    for (const char* p = path; *p != '\0'; ++p) resolved += *p == '\\' ? '/' : *p;
    return resolved;
}
#else
namespace {

bool sameLetters(const char* a, const std::string& b) {
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return a[i] == '\0' && i == b.size();
}

// The entry of folder named part, as written when there is one, else the first whose name has
// the same letters in another case; part itself when none does.
std::string entryOf(const std::string& folder, const std::string& part) {
    struct stat info;
    if (part == "." || part == ".." || lstat((folder + part).c_str(), &info) == 0) return part;
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) return part;
    std::string found = part;
    while (const dirent* entry = readdir(entries)) {
        if (sameLetters(entry->d_name, part)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(entries);
    return found;
}

}  // namespace

// Each part not there as written is matched to a name of its folder, without regard to the case
// of A to Z, the first in the folder's order when several match.
std::string gamePath(const std::string& gameDir, const char* path) {
    std::string resolved = gameDir;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    std::string part;
    for (const char* p = path;; ++p) {
        if (*p != '\0' && *p != '\\' && *p != '/') {
            part += *p;
            continue;
        }
        if (!part.empty()) resolved += entryOf(resolved, part);
        if (*p == '\0') break;
        if (!part.empty()) resolved += '/';
        part.clear();
    }
    return resolved;
}
#endif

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
