// zorvex-preview: loads the plug-in into the stand-in host, plays a scripted sequence of
// main-loop passes, frames and chat commands, and shows the result as a trace and a picture.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "sim/plugin_loader.h"
#include "sim/standin.h"
#include "tools/preview/options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    preview::ParseResult parsed = preview::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvex-preview: %s\n", parsed.error.c_str());
        return 2;
    }
    preview::Options& options = parsed.options;
    if (options.help) {
        std::fputs(preview::usage, stdout);
        return 0;
    }
    if (!options.iconsGiven) options.scene.iconsDir = ZORVEX_DEFAULT_GAME_DIR;

    try {
        standin::resetHost(options.scene, options.trace);
        standin::echoTrace(stdout);
        standin::PluginModule plugin(options.lite ? ZORVEX_LITE_PLUGIN : ZORVEX_PLUGIN);
        plugin.callEntry(standin::processAttach);
        standin::run(options.events);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-preview: %s\n", failure.what());
        return 1;
    }
    return 0;
}
