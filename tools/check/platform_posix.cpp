// zorvex-check natively: the folder comes from /proc/self/exe, and names stay decorated.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "sim/host/regular_file.h"
#include "tools/check/platform.h"

namespace zcheck {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string programFolder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || std::size_t(length) == sizeof self) {
        char current[PATH_MAX];
        return getcwd(current, sizeof current) != nullptr ? current : ".";
    }
    const std::string path(self, std::size_t(length));
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

PathStatus statusOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ELOOP) return {PathKind::other, 0, "it is a link in a loop of links"};
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            return {PathKind::other, 0, "it is a link to a file that is not there"};
        }
        return {};
    }
    if (S_ISREG(info.st_mode)) return {PathKind::file, std::uintmax_t(info.st_size), {}};
    if (S_ISDIR(info.st_mode)) return {PathKind::folder, 0, "it is a folder"};
    return {PathKind::other, 0, "it is not a regular file"};
}

bool isReadableFolder(const std::string& path) {
    if (statusOf(path).kind != PathKind::folder) return false;
    DIR* const entries = opendir(path.c_str());
    if (entries == nullptr) return false;
    closedir(entries);
    return true;
}

std::FILE* openForReading(const std::string& path) { return standin::openRegularFile(path); }

std::string readableDeclaration(const std::string&) { return {}; }

void waitWhenAlone() {}

}  // namespace zcheck
