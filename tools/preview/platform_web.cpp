// The web build's preview runs in the page's Emscripten file system, where the page puts the
// shipped icons and the player's files before each run. The plug-in is taken to lie in the
// game folder: it finds zorvex.ini in the current folder, which is the game folder while the
// host runs its main loop and chat commands (sim/host/texture_source.h).
#include "tools/preview/platform.h"

namespace preview {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareStreams() {}

std::string pluginPath(bool lite) { return lite ? "/game/zorvex-lite.sf" : "/game/zorvex.sf"; }

std::string defaultGameFolder() { return "/game"; }

}  // namespace preview
