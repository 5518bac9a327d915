// zorvex.ini's bytes, taken the same way by the plug-in and by zorvex-check.
#pragma once

#include <cstddef>
#include <cstdio>

#include "settings/config.h"

// The file at path opened for reading bytes when it is a regular file, told without waiting (a
// FIFO's open would wait for a writer, a device's read may never end); null otherwise. Windows
// takes the wide name, so that a folder named outside the system's code page is found too.
#if defined(_WIN32)
std::FILE* openRegularFile(const wchar_t* path);
#else
std::FILE* openRegularFile(const char* path);
#endif

// One byte more than the largest zorvex.ini taken, so that a file too large is told.
constexpr std::size_t configReadBytes = maxConfigBytes + 1;

// Reads zorvex.ini's bytes from file into text (configReadBytes of room) as the plug-in takes
// them: to the file's end, whatever size the system reports for it (a file of /proc says 0),
// and at most configReadBytes. Their count, or false when the read fails.
bool readConfigBytes(std::FILE* file, char* text, std::size_t& size);
