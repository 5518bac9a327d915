// zorvex-preview: loads the plug-in into the stand-in host, plays a scripted sequence of
// main-loop passes, frames and chat commands, and shows the result as a trace and a picture.
// The same program on both platforms (zorvex-preview.exe on Windows, painting with GDI+); what
// differs is in tools/preview/platform.h, and the render thread is native only.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/host/picture.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"
#include "tools/preview/describe.h"
#include "tools/preview/options.h"
#include "tools/preview/panel_crop.h"
#include "tools/preview/platform.h"
#include "tools/preview/run_events.h"
#include "tools/preview/sheet.h"
#if ZORVEX_RENDER_THREAD
#include "sim/host/render_thread.h"
#endif

namespace {

// The module --lite names, or the one --game found installed.
std::string pluginModule(const preview::Options& options) {
    return options.plugin.empty() ? preview::pluginPath(options.lite) : options.plugin;
}

// Writes the last frame (or the bare backdrop when no frame was drawn). Returns the exit status.
int writePicture(const preview::Options& options) {
    const std::string& path = *options.out;
    std::unique_ptr<standin::Raster> backdrop;
    const standin::Raster* picture = standin::lastPicture();
    if (picture == nullptr) {
        backdrop = std::make_unique<standin::Raster>(options.scene.width, options.scene.height);
        picture = backdrop.get();
    }
    standin::CropRect crop{};
    bool cropped = false;
    if (options.cropPanel) {
        cropped = standin::lastPictureBounds(crop);
        if (cropped) {
            crop = preview::panelCrop(crop, {picture->width(), picture->height()});
        } else {
            std::fprintf(stderr,
                         "zorvex-preview: --crop panel: the last frame drew no panel; "
                         "writing the whole screen\n");
        }
    }
    if (!picture->writePng(path, options.scale, cropped ? &crop : nullptr)) {
        std::fprintf(stderr, "zorvex-preview: --out: cannot write '%s'\n", path.c_str());
        return 2;
    }
    // With the trace on standard output, the path goes where it does not mix with it.
    std::fprintf(options.trace == standin::TraceLevel::off ? stdout : stderr, "%s\n", path.c_str());
    return 0;
}

#if ZORVEX_RENDER_THREAD
// The events on this thread while a render thread presents the frames; a frame event waits for
// the render thread's next frame.
void playThreaded(const preview::Options& options, standin::PluginModule& plugin) {
    standin::RenderThread render(options.threads);
    preview::playEvents(
        options.events, plugin,
        [&render](const standin::Event& event) {
            if (event.kind == standin::EventKind::frame) {
                render.waitForFrame();
            } else {
                standin::run(event);
            }
        },
        [&render](const standin::Scene& next) { render.changeScene(next); });
    render.finish();
}
#endif

// The events: on this thread, or with a render thread presenting the frames (--threads).
void play(const preview::Options& options, standin::PluginModule& plugin) {
#if ZORVEX_RENDER_THREAD
    if (options.threads > 0) return playThreaded(options, plugin);
#endif
    preview::playEventsHere(options.events, plugin);
}

// The resolution sheet: the report on standard output once the picture is written, its path on
// standard error.
int runSheet(preview::Options& options) {
    std::vector<preview::SheetTile> tiles = preview::drawTiles(
        pluginModule(options), options.config, options.scene, options.sheetSizes);
    std::unique_ptr<standin::Raster> sheet;
    try {
        sheet = preview::layOutSheet(tiles);
    } catch (const std::length_error& tooLarge) {
        std::fprintf(stderr, "zorvex-preview: --sizes: %s\n", tooLarge.what());
        return 2;
    }
    const std::string& path = *options.out;
    if (!sheet->writePng(path, 1)) {
        std::fprintf(stderr, "zorvex-preview: --out: cannot write '%s'\n", path.c_str());
        return 2;
    }
    for (const preview::SheetTile& tile : tiles) {
        const std::string line = preview::reportLine(tile.screen, tile.panelDrawn, tile.findings);
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", path.c_str());
    return 0;
}

int runPreview(preview::Options& options) {
    if (options.out && (options.scene.width < 1 || options.scene.height < 1 ||
                        options.scene.width > standin::maxScreenSide ||
                        options.scene.height > standin::maxScreenSide)) {
        std::fprintf(stderr,
                     "zorvex-preview: --size: %dx%d cannot be drawn (a picture is 1 to %d pixels "
                     "a side); use --trace without --out\n",
                     options.scene.width, options.scene.height, standin::maxScreenSide);
        return 2;
    }
#if !ZORVEX_RENDER_THREAD
    if (options.threads > 0) {
        std::fprintf(stderr,
                     "zorvex-preview: --threads: the Windows preview has no render thread\n");
        return 2;
    }
#endif
    if (!options.iconsGiven) options.scene.iconsDir = preview::defaultGameFolder();
    if (options.sheet) return runSheet(options);

    standin::resetHost(options.scene, options.trace);
    standin::streamTrace(stdout);
    // Without the trace, the chat's notices are what the player would read in the game.
    if (options.trace == standin::TraceLevel::off) standin::echoChat(stderr);
    standin::drawPictures(options.out.has_value());
    standin::PluginModule plugin(pluginModule(options), options.config,
                                 options.events.editsConfig()
                                     ? standin::PluginModule::ConfigEdits::allowed
                                     : standin::PluginModule::ConfigEdits::none);
    plugin.callEntry(standin::processAttach);
    play(options, plugin);
    std::fflush(stdout);
    // A reader that closed the pipe (head, say) has what it wanted: the run ends there, and well.
    if (const int error = standin::traceStreamError(); error != 0 && error != EPIPE) {
        std::fprintf(stderr, "zorvex-preview: --trace: cannot write the trace: %s\n",
                     std::strerror(error));
        return 1;
    }
    if (options.iconsGiven && standin::texturesRefused() > 0 && standin::texturesCreated() == 0) {
        std::fprintf(stderr,
                     "zorvex-preview: %s: no icon loads from '%s': it holds no "
                     "SAMPFUNCS/weapons_icons/*.png the plug-in asks for that is a whole PNG\n",
                     options.game.empty() ? "--icons" : "--game", options.scene.iconsDir.c_str());
    }
    return options.out ? writePicture(options) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    preview::prepareStreams();
    // A preview stopped by Ctrl+C or kill leaves no private folder of the plug-in behind, and
    // removes what a run that could not (killed by SIGKILL) left.
    standin::removeFoldersOnSignals();
    standin::sweepAbandonedFolders();
    const std::vector<std::string> args(argv + 1, argv + argc);
    preview::ParseResult parsed = preview::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvex-preview: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(preview::usage, stdout);
        return 0;
    }
    if (parsed.options.describe) {
        std::fputs(preview::describeTables().c_str(), stdout);
        return 0;
    }
    int status = 1;
    try {
        status = runPreview(parsed.options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-preview: %s\n", failure.what());
    }
    // On Windows the host's strings were made and destroyed in the host's heap by Microsoft's
    // rules, some of them by the plug-in: whatever went wrong there shows in the heap's check.
    if (status == 0 && !standin::hostHeapIsSound()) {
        std::fputs("zorvex-preview: the host's heap fails HeapValidate\n", stderr);
        status = 3;
    }
    standin::drawPictures(false);
    standin::releaseFontCaches();
    return status;
}
