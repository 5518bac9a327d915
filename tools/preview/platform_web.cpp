// The web build's preview runs in the page's Emscripten file system, where the page puts the
// shipped icons and the player's files before each run.
#include "tools/preview/platform.h"

namespace preview {

void prepareStreams() {}

std::string pluginPath(bool lite) {
    return lite ? "/plugins/zorvex-lite.sf" : "/plugins/zorvex.sf";
}

std::string defaultGameFolder() { return "/game"; }

}  // namespace preview
