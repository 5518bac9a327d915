// The native preview loads the plug-ins and icons the build made, where the build put them.
#include "tools/preview/platform.h"

namespace preview {

void prepareStreams() {}

std::string pluginPath(bool lite) { return lite ? ZORVEX_LITE_PLUGIN : ZORVEX_PLUGIN; }

std::string defaultGameFolder() { return ZORVEX_DEFAULT_GAME_DIR; }

}  // namespace preview
