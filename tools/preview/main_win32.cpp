// zorvex-preview.exe: the preview for Windows. It loads zorvex.sf or zorvex-lite.sf from its own
// folder into the stand-in host (SAMPFUNCS.asi) with LoadLibrary, so the system runs the plug-in's
// start-up and DllMain, plays the scripted events and prints the trace, then checks the host's
// heap. It draws no picture.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "sim/plugin_loader.h"
#include "sim/standin.h"
#include "tools/preview/options.h"

namespace {

std::string besideExecutable(const char* file) {
    std::vector<char> path(MAX_PATH);
    DWORD length;
    while ((length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    std::string folder(path.data(), length);
    const auto slash = folder.find_last_of("\\/");
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    return folder + file;
}

}  // namespace

int main(int argc, char** argv) {
    // The trace is the same bytes as the native preview's: lines end in "\n" alone.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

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
    if (options.threads > 0) {
        std::fprintf(stderr, "zorvex-preview: --threads: the Windows preview has no render thread\n");
        return 2;
    }
    if (options.sheet) {
        std::fprintf(stderr, "zorvex-preview: --sheet: the Windows preview draws no picture\n");
        return 2;
    }
    if (options.outGiven) {
        std::fprintf(stderr, "zorvex-preview: the Windows preview draws no picture; %s not written\n",
                     options.out->c_str());
    }
    if (!options.iconsGiven) options.scene.iconsDir = ZORVEX_DEFAULT_GAME_DIR;

    try {
        standin::resetHost(options.scene, options.trace);
        standin::echoTrace(stdout);
        standin::PluginModule plugin(besideExecutable(options.lite ? "zorvex-lite.sf" : "zorvex.sf"),
                                     options.config);
        plugin.callEntry(standin::processAttach);
        standin::run(options.events);
        // The run is over: unloaded, the plug-in's private copy beside its config can be deleted.
        if (!options.config.empty()) plugin.unloadOnDestruction();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-preview: %s\n", failure.what());
        return 1;
    }
    // The host's strings were made and destroyed in the host's heap by Microsoft's rules, some
    // of them by the plug-in: whatever went wrong there shows in the heap's check.
    if (!standin::hostHeapIsSound()) {
        std::fputs("zorvex-preview: the host's heap fails HeapValidate\n", stderr);
        return 3;
    }
    return 0;
}
