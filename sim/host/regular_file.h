// Files named where a file belongs are opened only when they are regular files, and without
// waiting: open(2) of a FIFO blocks until a writer comes, and a read of a device may never end.
// The stand-in, its loader, the preview and zorvex-check read their inputs through this.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <sys/stat.h>

#include "sim/host/wide_names.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace standin {

enum class FileOpen { opened, missing, notRegular, failed };

// The file opened for reading bytes, or null with why in `why`.
inline std::FILE* openRegularFile(const std::string& path, FileOpen* why = nullptr) {
    FileOpen result = FileOpen::failed;
    std::FILE* file = nullptr;
#if defined(_WIN32)
    // Windows has no FIFO in its folders; a folder or a device is told apart once open.
    file = _wfopen(wideName(path).c_str(), L"rb");
    struct _stat64 info;
    if (file == nullptr) {
        result = errno == ENOENT ? FileOpen::missing : FileOpen::failed;
    } else if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        file = nullptr;
        result = FileOpen::notRegular;
    } else {
        result = FileOpen::opened;
    }
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        result = errno == ENOENT ? FileOpen::missing : FileOpen::failed;
    } else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result = FileOpen::notRegular;
    } else {
        // A regular file reads the same either way; the stream is given the usual blocking mode.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = fdopen(fd, "rb");
        if (file == nullptr) ::close(fd);
        result = file != nullptr ? FileOpen::opened : FileOpen::failed;
    }
#endif
    if (why != nullptr) *why = result;
    return file;
}

// Whether path names a folder, links followed.
inline bool isFolder(const std::string& path) {
#if defined(_WIN32)
    struct _stat64 info;
    return _wstat64(wideName(path).c_str(), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

// What FileOpen says, as a reason after "cannot read PATH: ".
inline const char* fileOpenText(FileOpen why) {
    switch (why) {
        case FileOpen::missing: return "there is no such file";
        case FileOpen::notRegular: return "it is not a regular file";
        default: return "it cannot be opened";
    }
}

}  // namespace standin
