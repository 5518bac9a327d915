// What zorvex-check does differently on each system: its arguments and its own folder, what a
// path names, a folder's entries and how a file is opened, the system's reason when one of them
// fails, the readable form of a decorated name, and the wait that keeps a double-clicked window
// open. Paths are UTF-8 strings; '/' joins their parts, which Windows takes as well as '\'.
// (Not std::filesystem: on Windows its wide paths bring the C++ locales and streams, two thirds
// of the program's size.)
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

// Why the system refused a path: the kinds a player can act on, what is there but no file to
// read, and the system's own words for any other.
struct Refusal {
    enum class Kind { none, missing, denied, inUse, notAFile, other };
    Kind kind = Kind::none;
    std::string text;  // of notAFile and other
};

enum class PathKind { none, file, folder, other };

struct PathStatus {
    PathKind kind = PathKind::none;  // none when the path names nothing or the system cannot tell
    std::uintmax_t size = 0;         // of a file
    Refusal refusal;                 // why, with none; of a folder or other, why it is no file
    bool brokenLink = false;         // a link that leads nowhere: to nothing, or in a loop
};

// What path names, following links. A link that leads nowhere (to nothing, or in a loop) is
// other, with why.
PathStatus statusOf(const std::string& path);

struct FolderEntries {
    std::vector<std::string> names;  // without "." and ".."
    std::vector<PathKind> kinds;     // what each name is, links followed, as statusOf tells it
    Refusal refusal;                 // why the folder could not be listed
};

// The names in the folder at path.
FolderEntries listFolder(const std::string& path);

struct OpenFile {
    std::FILE* file = nullptr;  // the caller closes it
    Refusal refusal;            // why, when file is null
};

// The file opened for reading bytes; not what is not a regular file, which is told without
// waiting (a FIFO's open would wait for a writer).
OpenFile openForReading(const std::string& path);

// The first bytes of the file at path, at most limit of them, by one open that waits for
// nothing (a FIFO or a device gives what it has at once, if anything); empty when it cannot be
// opened.
std::string leadingBytes(const std::string& path, std::size_t limit);

// The declaration a decorated name reads back as (dbghelp's UnDecorateSymbolName); empty
// natively.
std::string readableDeclaration(const std::string& decorated);

// Started alone in a console of its own (a double-click), waits for Enter or the end of input.
void waitWhenAlone();

}  // namespace zcheck
