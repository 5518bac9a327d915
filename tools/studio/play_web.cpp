// Zorvex Studio's Play (play.js): one start-up of the plug-in in this instance of the
// program, then one step at a time as the page asks, each a --run list of events (wait:MS for the
// time gone by, set:FIELD=VALUE for the scene's changes, frame) read and played as the preview
// reads and plays them. A step's frame leaves the panel's picture in Module.zorvexPictures at
// playPicture, cut out as --crop panel cuts it, the cut grown to hold every panel of the play so
// far, so that the picture holds still while elements come and go.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/host/picture.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"
#include "tools/preview/options.h"
#include "tools/preview/panel_crop.h"
#include "tools/preview/platform.h"
#include "tools/preview/run_events.h"

namespace {

constexpr const char* playPicture = "/play/frame.png";

struct Play {
    std::unique_ptr<standin::PluginModule> plugin;
    std::optional<standin::CropRect> shown;  // the cut of the pictures so far
};

std::unique_ptr<Play> play;
// A start-up has been tried in this instance, whether it worked or not.
bool tried = false;
// What the last call hands the page: the trace lines it recorded, or why it refused.
std::string output;

// The arguments as the page passes them, each ending in a NUL byte.
std::vector<std::string> arguments(const char* bytes, int length) {
    std::vector<std::string> args;
    std::string current;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += bytes[i];
        }
    }
    return args;
}

void takeTrace() {
    output.clear();
    for (const std::string& line : standin::traceLines()) {
        output += line;
        output += '\n';
    }
    standin::clearTrace();
}

standin::CropRect united(const standin::CropRect& a, const standin::CropRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The last frame's panel at playPicture; false when there is no picture to show.
bool writeFramePicture() {
    const standin::Raster* picture = standin::lastPicture();
    if (picture == nullptr) return false;
    standin::CropRect bounds{};
    if (standin::lastPictureBounds(bounds)) {
        const standin::CropRect cut =
            preview::panelCrop(bounds, {picture->width(), picture->height()});
        play->shown = play->shown ? united(*play->shown, cut) : cut;
    }
    return play->shown && picture->writePng(playPicture, 1, &*play->shown);
}

}  // namespace

extern "C" {

// Starts the play with the preview's command line (its scene flags, --config, --trace, --lite
// and --run for what runs before the first step): 0 started, 2 the flags were refused, 1 the
// start-up failed; zorvexPlayOutput() then holds the trace or the reason. Once per instance: the
// plug-in's globals are fresh only once.
EMSCRIPTEN_KEEPALIVE int zorvexPlayStart(const char* args, int length) {
    if (tried) {
        output = "a play has started in this instance already";
        return 1;
    }
    preview::ParseResult parsed = preview::parseOptions(arguments(args, length));
    if (!parsed.error.empty()) {
        output = parsed.error;
        return 2;
    }
    tried = true;
    preview::Options& options = parsed.options;
    if (!options.iconsGiven) options.scene.iconsDir = preview::defaultGameFolder();
    try {
        standin::resetHost(options.scene, options.trace);
        standin::drawPictures(true);
        play = std::make_unique<Play>();
        play->plugin = std::make_unique<standin::PluginModule>(
            preview::pluginPath(options.lite), std::string(),
            options.editsConfig || options.config ? standin::PluginModule::ConfigEdits::allowed
                                                  : standin::PluginModule::ConfigEdits::none);
        if (options.config) play->plugin->writeConfig(*options.config);
        play->plugin->callEntry(standin::processAttach);
        preview::playEventsHere(options.events, *play->plugin);
    } catch (const std::exception& failure) {
        // A play that did not start takes no steps; the instance is not started again.
        play.reset();
        output = failure.what();
        return 1;
    }
    takeTrace();
    return 0;
}

// One step: the events (--run's words, comma-separated), then the picture of the last frame.
// 1 a picture was written, 0 none (no frame has drawn a panel yet, or the screen is one no
// picture can hold), 2 the events were refused, 3 no play has started; zorvexPlayOutput()
// holds the step's trace lines or the reason.
EMSCRIPTEN_KEEPALIVE int zorvexPlayStep(const char* events, int length) {
    if (!play) {
        output = "no play has started";
        return 3;
    }
    preview::ParseResult parsed = preview::parseOptions({"--run", std::string(events, length)});
    if (!parsed.error.empty()) {
        output = parsed.error;
        return 2;
    }
    try {
        preview::playEventsHere(parsed.options.events, *play->plugin);
    } catch (const std::exception& failure) {
        output = failure.what();
        return 2;
    }
    takeTrace();
    return writeFramePicture() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zorvexPlayOutput() { return output.c_str(); }

}  // extern "C"
