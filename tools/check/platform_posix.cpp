// zorvex-check natively: the folder comes from /proc/self/exe, the reasons from errno, and names
// stay decorated.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "settings/config_bytes.h"
#include "tools/check/platform.h"

namespace zcheck {

namespace {

Refusal refusalOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return {Refusal::Kind::missing, {}};
        case EACCES:
        case EPERM: return {Refusal::Kind::denied, {}};
        case EBUSY:
        case ETXTBSY: return {Refusal::Kind::inUse, {}};
        default: return {Refusal::Kind::other, std::strerror(error)};
    }
}

Refusal notAFile(const char* why) { return {Refusal::Kind::notAFile, why}; }

}  // namespace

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
        const int error = errno;
        if (error == ELOOP) {
            return {PathKind::other, 0, notAFile("it is a link in a loop of links"), true};
        }
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            return {PathKind::other, 0, notAFile("it is a link to a file that is not there"), true};
        }
        return {PathKind::none, 0, refusalOf(error)};
    }
    if (S_ISREG(info.st_mode)) return {PathKind::file, std::uintmax_t(info.st_size), {}};
    if (S_ISDIR(info.st_mode)) return {PathKind::folder, 0, notAFile("it is a folder")};
    return {PathKind::other, 0, notAFile("it is not a regular file")};
}

FolderEntries listFolder(const std::string& path) {
    FolderEntries out;
    DIR* const entries = opendir(path.c_str());
    if (entries == nullptr) {
        out.refusal = refusalOf(errno);
        return out;
    }
    // The listing tells most kinds itself; a link, or a file system that does not say, is
    // looked at.
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        out.names.push_back(name);
        switch (entry->d_type) {
            case DT_REG: out.kinds.push_back(PathKind::file); break;
            case DT_DIR: out.kinds.push_back(PathKind::folder); break;
            case DT_LNK:
            case DT_UNKNOWN: out.kinds.push_back(statusOf(path + "/" + name).kind); break;
            default: out.kinds.push_back(PathKind::other);
        }
    }
    closedir(entries);
    return out;
}

// By the plug-in's own open, which takes only a regular file and does not wait for a FIFO.
OpenFile openForReading(const std::string& path) {
    errno = 0;
    std::FILE* const file = openRegularFile(path.c_str());
    const int error = errno;
    if (file != nullptr) return {file, {}};
    if (error == 0 || statusOf(path).kind != PathKind::file) {
        return {nullptr, notAFile("it is not a regular file")};
    }
    return {nullptr, refusalOf(error)};
}

std::string leadingBytes(const std::string& path, std::size_t limit) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return bytes;
    bytes.resize(limit);
    // A read shorter than asked ends the file: the second read a file of a few bytes would take
    // is one system call more for each of the many files a folder may hold.
    std::size_t got = 0;
    while (got < limit) {
        const std::size_t asked = limit - got;
        const ssize_t n = read(fd, bytes.data() + got, asked);
        if (n <= 0) break;
        got += std::size_t(n);
        if (std::size_t(n) < asked) break;
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

std::string readableDeclaration(const std::string&) { return {}; }

void waitWhenAlone() {}

}  // namespace zcheck
