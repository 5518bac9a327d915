// What zorvex-check does differently on each system: its arguments and its own folder, what a
// path names and how a file is opened, the readable form of a decorated name, and the wait that
// keeps a double-clicked window open. Paths are UTF-8 strings; '/' joins their parts, which
// Windows takes as well as '\'. (Not std::filesystem: on Windows its wide paths bring the C++
// locales and streams, two thirds of the program's size.)
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zcheck {

// The command line's arguments after the program's name.
std::vector<std::string> arguments(int argc, char** argv);

// The folder that holds this program.
std::string programFolder();

enum class PathKind { none, file, folder, other };

struct PathStatus {
    PathKind kind = PathKind::none;  // none also when the system cannot tell
    std::uintmax_t size = 0;         // of a file
    std::string why;                 // of a folder or other: why it is no file to read
};

// What path names, following links. A link that leads nowhere (to nothing, or in a loop) is
// other, with why.
PathStatus statusOf(const std::string& path);

// True when path names a folder whose entries can be listed.
bool isReadableFolder(const std::string& path);

// The file opened for reading bytes, or null; null too for what is not a regular file, which is
// told without waiting (a FIFO's open would wait for a writer).
std::FILE* openForReading(const std::string& path);

// The declaration a decorated name reads back as (dbghelp's UnDecorateSymbolName); empty
// natively.
std::string readableDeclaration(const std::string& decorated);

// Started alone in a console of its own (a double-click), waits for Enter or the end of input.
void waitWhenAlone();

}  // namespace zcheck
