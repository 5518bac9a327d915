// The reloads' run: the host calls of each frame are counted by name, so that the check itself
// keeps nothing from one reload to the next.
#include "tests/reload_memory.h"

#include <cstdio>
#include <cstring>

#include "sim/host/picture.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace reloads {

namespace {

// The default scene's weapon and its three stars.
constexpr int texturesPerFrame = 4;

}  // namespace

Result run(const std::string& pluginPath, int count, const std::string& gameDir) {
    Result result;
    standin::drawPictures(false);
    standin::Scene scene;
    scene.iconsDir = gameDir;
    // The scene is set before the plug-in is loaded, so that its start-up already finds the icon
    // folder, and tracing is off because the draws are counted by the observer below.
    standin::resetHost(scene, standin::TraceLevel::off);
    standin::PluginModule plugin(pluginPath);
    int drawn = 0;
    standin::observeCalls([&drawn](const char* name) {
        if (std::strcmp(name, "DrawTexture") == 0) ++drawn;
    });
    plugin.callEntry(standin::processAttach);
    standin::tick();
    for (int reload = 1; reload <= count; ++reload) {
        standin::reload("");
        // Zeroed after the reload and before the frame, so that the count holds this frame's draws
        // alone.
        drawn = 0;
        standin::frame();
        // At most eight findings are kept: a fault in each of 1000 frames would otherwise store
        // 1000 strings, and their memory would count in the peak being measured.
        if (drawn != texturesPerFrame && result.findings.size() < 8) {
            result.findings.push_back("the frame after reload " + std::to_string(reload) +
                                      " drew " + std::to_string(drawn) + " textures, not " +
                                      std::to_string(texturesPerFrame));
        }
        // The baseline follows the first reload and its frame, so what they allocate once is not
        // taken for growth.
        if (reload == 1) result.peakAfterFirst = peakResidentBytes();
        result.reloads = reload;
    }
    result.peakAfterLast = peakResidentBytes();
    result.texturesCreated = standin::texturesCreated();
    // The observer refers to the local `drawn`, so it must be gone before this function returns.
    standin::observeCalls(nullptr);
    return result;
}

std::string summary(const char* name, const Result& result) {
    char line[256];
    // Each figure is cut to whole KiB on its own, so the difference may not match the printed
    // peaks: 2047 and 2048 bytes print as 1 and 2 KiB, but as +0 KiB apart.
    std::snprintf(line, sizeof line,
                  "%s: %d reloads; peak resident %ld KiB after the first, %ld KiB after the last "
                  "(%+ld KiB, allowance %ld KiB); %d textures made",
                  name, result.reloads, result.peakAfterFirst / 1024, result.peakAfterLast / 1024,
                  result.growth() / 1024, allowance / 1024, result.texturesCreated);
    return line;
}

}  // namespace reloads
