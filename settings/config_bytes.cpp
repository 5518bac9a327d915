// zorvex.ini's bytes: the file opened only when it is a regular file, and read to its end.
#include "settings/config_bytes.h"

#include <sys/stat.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

// The file is opened only when it is a regular file, told without waiting: a FIFO under the
// name would hang the game at the open, a device at the read.
#if defined(_WIN32)
std::FILE* openRegularFile(const wchar_t* path) {
    std::FILE* file = _wfopen(path, L"rb");
    struct _stat64 info;
    if (file != nullptr &&
        (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
#else
std::FILE* openRegularFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}
#endif

bool readConfigBytes(std::FILE* file, char* text, std::size_t& size) {
    size = std::fread(text, 1, configReadBytes, file);
    return !std::ferror(file);
}
