// The native preview loads the plug-ins and icons the build made, where the build put them.
#include "tools/preview/platform.h"

namespace preview {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareStreams() {}

std::string pluginPath(bool lite) { return lite ? ZORVEX_LITE_PLUGIN : ZORVEX_PLUGIN; }

std::string defaultGameFolder() { return ZORVEX_DEFAULT_GAME_DIR; }

}  // namespace preview
