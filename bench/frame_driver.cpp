// Runs N frames of one build, or N replays of its floor, in the quiet stand-in: what callgrind
// counts instructions on (scripts/bench.sh). zorvex-themed is the clock build with
// bench/themed.ini beside it at 2560x1440, zorvex-motion with bench/motion.ini, drawn while a
// trail runs. By hand:
//   valgrind --tool=callgrind --toggle-collect='onPresent*' DRIVER zorvex frame 2000
//   valgrind --tool=callgrind --toggle-collect='bench::Replay::frame*' DRIVER zorvex floor 2000
// with DRIVER build/native/bin/zorvex-frame-driver.
// With --toggle-collect only what runs inside the named function is counted, so the totals
// divided by N are the instructions of one onPresent (or one replayed frame) and of all it
// calls; start-up, loading and recording are not counted.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/replay.h"
#include "sim/host/picture.h"
#include "sim/loader/plugin_loader.h"

int main(int argc, char** argv) {
    const bool themed = argc == 4 && std::strcmp(argv[1], "zorvex-themed") == 0;
    const bool motion = argc == 4 && std::strcmp(argv[1], "zorvex-motion") == 0;
    if (argc != 4 ||
        (std::strcmp(argv[1], "zorvex") != 0 && std::strcmp(argv[1], "zorvex-lite") != 0 &&
         !themed && !motion) ||
        (std::strcmp(argv[2], "frame") != 0 && std::strcmp(argv[2], "floor") != 0) ||
        std::atoi(argv[3]) < 1) {
        std::fprintf(stderr,
                     "usage: zorvex-frame-driver zorvex|zorvex-lite|zorvex-themed|zorvex-motion "
                     "frame|floor FRAMES\n");
        return 2;
    }
    const std::string path =
        std::strcmp(argv[1], "zorvex-lite") == 0 ? ZORVEX_LITE_PLUGIN : ZORVEX_PLUGIN;
    const std::string config = themed ? ZORVEX_BENCH_THEME : motion ? ZORVEX_BENCH_MOTION : "";
    const bench::Lead lead = motion ? bench::startTrail : nullptr;
    const bool floor = std::strcmp(argv[2], "floor") == 0;
    const int frames = std::atoi(argv[3]);

    standin::Scene scene;
    scene.iconsDir = ZORVEX_GAME_DIR;
    if (themed || motion) scene.width = 2560, scene.height = 1440;
    standin::drawPictures(false);
    const bench::Recording recording = bench::record(path, scene, config, lead);

    standin::resetHost(scene, standin::TraceLevel::off);
    standin::PluginModule module(path, config);
    module.callEntry(standin::processAttach);
    standin::tick();
    if (lead != nullptr) lead();
    bench::Replay replay(recording);
    for (int i = 0; i < frames; ++i) {
        if (floor) {
            replay.frame();
        } else {
            standin::frame();
        }
    }
    return 0;
}
