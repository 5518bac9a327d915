// The native preview loads the plug-ins and icons the build made, where the build put them.
#include "tools/preview/platform.h"

#include <csignal>

namespace preview {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A reader that closes the pipe early ends the run through a failed write (EPIPE), not through
// SIGPIPE's sudden end, so that the run cleans up after itself.
void prepareStreams() { std::signal(SIGPIPE, SIG_IGN); }

std::string pluginPath(bool lite) { return lite ? ZORVEX_LITE_PLUGIN : ZORVEX_PLUGIN; }

std::string installedPluginModule(const std::string&, bool lite) { return pluginPath(lite); }

std::string defaultGameFolder() { return ZORVEX_DEFAULT_GAME_DIR; }

}  // namespace preview
