// What zorvex-check does differently on each system: its arguments and its own folder, the
// readable form of a decorated name, and the wait that keeps a double-clicked window open.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zcheck {

// The command line's arguments after the program's name, as the system gave them.
std::vector<std::filesystem::path> arguments(int argc, char** argv);

// The folder that holds this program.
std::filesystem::path programFolder();

// The declaration a decorated name reads back as (dbghelp's UnDecorateSymbolName); empty
// natively.
std::string readableDeclaration(const std::string& decorated);

// Started alone in a console of its own (a double-click), waits for Enter or the end of input.
void waitWhenAlone();

}  // namespace zcheck
