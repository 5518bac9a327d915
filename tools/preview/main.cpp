// zorvex-preview: loads the plug-in into the stand-in host, plays a scripted sequence of
// main-loop passes, frames and chat commands, and shows the result as a trace and a picture.
// The command line becomes a Request (tools/preview/request.h); what the Result holds is printed
// and written here. The same program on both platforms (zorvex-preview.exe on Windows, painting
// with GDI+); what differs is in tools/preview/platform.h, and the render thread is native only.
#include <cstdio>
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
#include "tools/preview/platform.h"
#include "tools/preview/request.h"
#include "tools/preview/result_json.h"

namespace {

bool given(const std::optional<std::string>& out) { return out.has_value(); }

// The command line's run as a request: a picture when --out is given, cut to the panel with
// --crop panel; the trace on standard output as it is made, and without it the chat's notices on
// standard error, as the player would read them in the game; with --result, neither.
preview::Request requestOf(const preview::Options& options) {
    preview::Request request;
    request.lite = options.lite;
    request.scene = options.scene;
    if (!options.iconsGiven) request.scene.iconsDir = preview::defaultGameFolder();
    request.config = options.config;
    request.events = options.events;
    request.sheetSizes = options.sheetSizes;
    request.trace = options.trace;
    request.threads = options.threads;
    const preview::View alone = options.result ? preview::View::report : preview::View::none;
    request.view = options.sheet         ? preview::View::sheet
                   : !given(options.out) ? alone
                   : options.cropPanel   ? preview::View::panel
                                         : preview::View::screen;
    // With --result, standard output is the result's alone.
    if (options.result) return request;
    request.traceEcho = stdout;
    if (options.trace == standin::TraceLevel::off && !options.sheet) request.chatEcho = stderr;
    return request;
}

int writePng(const standin::Raster& picture, const std::string& path, int scale,
             const standin::CropRect* crop) {
    if (!picture.writePng(path, scale, crop)) {
        std::fprintf(stderr, "zorvex-preview: --out: cannot write '%s'\n", path.c_str());
        return 2;
    }
    return 0;
}

// Writes the last frame (or the bare backdrop when no frame was drawn). Returns the exit status.
int writePicture(const preview::Options& options, const preview::Result& result) {
    if (options.cropPanel && !result.crop) {
        std::fprintf(stderr,
                     "zorvex-preview: --crop panel: the last frame drew no panel; "
                     "writing the whole screen\n");
    }
    const standin::CropRect* crop = result.crop ? &*result.crop : nullptr;
    if (const int status = writePng(*result.picture, *options.out, options.scale, crop)) {
        return status;
    }
    // With the trace or the result on standard output, the path goes where it does not mix
    // with them.
    const bool quiet = options.trace == standin::TraceLevel::off && !options.result;
    std::fprintf(quiet ? stdout : stderr, "%s\n", options.out->c_str());
    return 0;
}

// The run, or, for a sheet too large for a picture, exit status 2 and the reason.
int runRequest(const preview::Request& request, preview::Result& result) {
    try {
        result = preview::run(request);
    } catch (const std::length_error& tooLarge) {
        std::fprintf(stderr, "zorvex-preview: --sizes: %s\n", tooLarge.what());
        return 2;
    }
    return 0;
}

// --result: the result on standard output, then the picture when --out asks for one.
int printResult(const preview::Options& options, const preview::Request& request) {
    preview::Result result;
    if (const int status = runRequest(request, result)) return status;
    std::fputs((preview::resultJson(result) + "\n").c_str(), stdout);
    std::fflush(stdout);
    if (!given(options.out)) return 0;
    if (options.sheet) {
        if (const int status = writePng(*result.picture, *options.out, 1, nullptr)) return status;
        std::fprintf(stderr, "%s\n", options.out->c_str());
        return 0;
    }
    return writePicture(options, result);
}

// The resolution sheet: the report on standard output once the picture is written, its path on
// standard error.
int runSheet(const preview::Options& options) {
    preview::Result result;
    if (const int status = runRequest(requestOf(options), result)) return status;
    if (const int status = writePng(*result.picture, *options.out, 1, nullptr)) return status;
    for (const preview::SheetTile& tile : result.tiles) {
        const std::string line = preview::reportLine(tile.screen, tile.panelDrawn, tile.findings);
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", options.out->c_str());
    return 0;
}

int runPreview(const preview::Options& options) {
    const preview::Request request = requestOf(options);
    const std::string refused = preview::refusal(request);
    if (!refused.empty()) {
        std::fprintf(stderr, "zorvex-preview: %s; use --trace without --out\n", refused.c_str());
        return 2;
    }
#if !ZORVEX_RENDER_THREAD
    if (options.threads > 0) {
        std::fprintf(stderr,
                     "zorvex-preview: --threads: the Windows preview has no render thread\n");
        return 2;
    }
#endif
    if (options.result) return printResult(options, request);
    if (options.sheet) return runSheet(options);
    const preview::Result result = preview::run(request);
    std::fflush(stdout);
    if (options.iconsGiven && result.texturesRefused && !result.texturesLoaded) {
        std::fprintf(stderr,
                     "zorvex-preview: --icons: no icon loads from '%s': it holds no "
                     "SAMPFUNCS/weapons_icons/*.png the plug-in asks for that is a whole PNG\n",
                     request.scene.iconsDir.c_str());
    }
    return given(options.out) ? writePicture(options, result) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    preview::prepareStreams();
    // A preview stopped by Ctrl+C or kill leaves no private folder of the plug-in behind.
    standin::removeFoldersOnSignals();
    const std::vector<std::string> args = preview::arguments(argc, argv);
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
