// What the preview does differently on each platform: where the plug-ins and the default game
// folder are, and how its output streams are set up.
#pragma once

#include <string>
#include <vector>

namespace preview {

// Makes standard output and standard error write bytes as given, so both previews print the
// same trace, and a pipe its reader closed a write that fails (not a signal that ends the run).
void prepareStreams();

// The command line's arguments after the program's name, in UTF-8 (on Windows read as UTF-16,
// so that a path outside the system's code page is kept).
std::vector<std::string> arguments(int argc, char** argv);

// The plug-in module to load: zorvex-lite when lite, else zorvex.
std::string pluginPath(bool lite);

// The module that draws what the plug-in installed at installedFile (zorvex.sf, or the lite
// build's) draws: that very file on Windows; natively, this build's module of that build.
std::string installedPluginModule(const std::string& installedFile, bool lite);

// The game folder the icon paths resolve against when --icons is not given.
std::string defaultGameFolder();

}  // namespace preview
