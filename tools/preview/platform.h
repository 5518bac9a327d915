// What the preview does differently on each platform: where the plug-ins and the default game
// folder are, and how its output streams are set up.
#pragma once

#include <string>
#include <vector>

namespace preview {

// Makes standard output and standard error write bytes as given, so both previews print the
// same trace.
void prepareStreams();

// The command line's arguments after the program's name, in UTF-8 (on Windows read as UTF-16,
// so that a path outside the system's code page is kept).
std::vector<std::string> arguments(int argc, char** argv);

// The plug-in module to load: zorvex-lite when lite, else zorvex.
std::string pluginPath(bool lite);

// The game folder the icon paths resolve against when --icons is not given.
std::string defaultGameFolder();

}  // namespace preview
