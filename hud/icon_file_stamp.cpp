// The system's own record of a file: GetFileAttributesExA on Windows (the host offers no such
// call), stat elsewhere.
#include "hud/icon_file_stamp.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>

#include <cstring>
#endif

#if defined(_WIN32)
FileStamp fileStampOf(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return {};
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return {};
    FileStamp stamp;
    stamp.present = true;
    stamp.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    stamp.written = static_cast<int64_t>((uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}
#else
FileStamp fileStampOf(const char* path) {
    // The host's paths use backslashes; this system's separator is the slash.
    char native[512];
    const std::size_t length = std::strlen(path);
    if (length >= sizeof native) return {};
    for (std::size_t i = 0; i <= length; ++i) native[i] = path[i] == '\\' ? '/' : path[i];
    struct stat info;
    if (stat(native, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    FileStamp stamp;
    stamp.present = true;
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.written = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}
#endif
