// An icon file's size and last-write time, as the system reports them: a reload loads a file again
// only when these changed since its last load.
#pragma once

#include <cstdint>

struct FileStamp {
    bool present = false;  // a regular file is there
    uint64_t size = 0;
    int64_t written = 0;  // in the system's own units
};

inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.present == b.present && a.size == b.size && a.written == b.written;
}

// The stamp of a relative path with backslashes, as the host gets it: the system resolves it
// against the game's current folder, as it does the host's load. Not present when nothing, or no
// regular file, is there. Makes no allocation and opens nothing.
FileStamp fileStampOf(const char* path);
