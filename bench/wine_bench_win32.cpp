// zorvex-wine-bench.exe: one frame of each shipped plug-in against its floor, under Wine (`make
// bench`, scripts/bench.sh, runs it after the native benchmark). By hand:
//   zorvex-wine-bench PLUGIN_DIR GAME_DIR
// with PLUGIN_DIR holding zorvex-lite.sf and zorvex.sf and GAME_DIR the built icon set.
//
// For each build it does what zorvex-frame-bench does natively (bench/frame_bench.cpp): records
// the plug-in's start-up and one frame at TraceLevel::all, checks the replay of that recording
// against it (a mismatch stops the run), then loads a fresh copy into the quiet host, starts it
// and builds the replay in the same host. Google Benchmark is not built for MinGW, so the timing
// is a plain loop: batches of frames and batches of replayed floors, interleaved so that drift
// touches both alike, each figure the fastest batch over the rounds (what the machine let run
// undisturbed), on the monotonic clock. The budget is the native one and, as natively, printed,
// not enforced: timings depend on the machine.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/replay.h"
#include "sim/host/picture.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Build {
    const char* file;
    double budget;  // the most frame/floor may be
};

const Build builds[] = {
    {"zorvex-lite.sf", 1.5},
    {"zorvex.sf", 2.5},
};

constexpr int rounds = 201;
// A batch runs at least this long, well above the clock's resolution and a timer tick.
constexpr std::chrono::microseconds shortestBatch{1000};

template <typename Work>
double secondsOf(long count, Work work) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < count; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Row {
    const Build* build;
    long batch;
    double frameNs;
    double floorNs;
    double ratio() const { return frameNs / floorNs; }
};

Row measure(const Build& build, const std::string& path, const standin::Scene& scene) {
    const bench::Recording recording = bench::record(path, scene);
    const std::string mismatch = bench::verifyReplay(recording, scene);
    if (!mismatch.empty()) {
        throw std::runtime_error(std::string(build.file) +
                                 ": the replay differs from the frame: " + mismatch);
    }

    // The quiet host: records nothing, observes nothing, paints nothing.
    standin::resetHost(scene, standin::TraceLevel::off);
    standin::PluginModule module(path);
    module.unloadOnDestruction();
    module.callEntry(standin::processAttach);
    standin::tick();
    bench::Replay replay(recording);
    const auto frame = [] { standin::frame(); };
    const auto floor = [&replay] { replay.frame(); };

    long batch = 16;
    while (secondsOf(batch, frame) < std::chrono::duration<double>(shortestBatch).count()) {
        batch *= 2;
    }
    double fastestFrame = 1e30;
    double fastestFloor = 1e30;
    for (int round = 0; round < rounds; ++round) {
        fastestFrame = std::min(fastestFrame, secondsOf(batch, frame));
        fastestFloor = std::min(fastestFloor, secondsOf(batch, floor));
    }
    standin::resetHost(scene, standin::TraceLevel::off);
    return {&build, batch, fastestFrame * 1e9 / static_cast<double>(batch),
            fastestFloor * 1e9 / static_cast<double>(batch)};
}

}  // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 3) {
        std::fputs("usage: zorvex-wine-bench PLUGIN_DIR GAME_DIR\n", stderr);
        return 2;
    }
    standin::Scene scene;
    scene.iconsDir = argv[2];
    standin::drawPictures(false);
    std::vector<Row> rows;
    try {
        for (const Build& build : builds) {
            rows.push_back(measure(build, std::string(argv[1]) + "\\" + build.file, scene));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-wine-bench: %s\n", failure.what());
        return 1;
    }

    std::printf("\nunder wine: the fastest of %d batches of frames and of floors\n", rounds);
    std::printf("%-15s %10s %10s %12s %8s %8s\n", "build", "frame ns", "floor ns", "frame/floor",
                "budget", "batch");
    bool met = true;
    for (const Row& row : rows) {
        const bool within = row.ratio() <= row.build->budget;
        met = met && within;
        std::printf("%-15s %10.1f %10.1f %12.2f %8.1f %8ld%s\n", row.build->file, row.frameNs,
                    row.floorNs, row.ratio(), row.build->budget, row.batch,
                    within ? "" : "  over budget");
    }
    std::printf("budget under wine: frame/floor <= 1.5 (zorvex-lite.sf), <= 2.5 (zorvex.sf): %s\n",
                met ? "met" : "NOT met");
    for (const Row& row : rows) {
        std::printf("%s under wine frame/floor: %.2f\n", row.build->file, row.ratio());
    }
    return 0;
}
