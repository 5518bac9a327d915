// The frame benchmark: what one onPresent of the default scene costs each build, the clock
// build's themed frame (bench/themed.ini: every key but [show] away from its default, fit at
// 2560x1440) and its motion frame (bench/motion.ini at 2560x1440: the trail, four warnings, the
// money, the stars and the ammunition shown on change, drawn while a trail runs) and its placed
// frame (bench/placed.ini at 5120x1440: every element moved, the background grown, area = 16:9),
// against the cost of the same host calls made by a replay (the floor), and how many heap
// allocations a frame makes.
// Run it with `make bench` (scripts/bench.sh), or by hand:
//   build/native/bin/zorvex-frame-bench [Google Benchmark flags]
//
// For each build (zorvex-lite, zorvex, zorvex themed, zorvex motion, then zorvex placed) the
// process
// 1. records the plug-in's start-up and one frame at TraceLevel::all in a fresh host (a copy
//    of the module of its own) and checks that the replay of that recording makes exactly the
//    recorded calls; a mismatch stops the run;
// 2. resets the host to the default scene with tracing off, no call observer and no picture,
//    loads a fresh copy, attaches it and runs one main-loop pass so it starts (and, for the
//    motion frame, the frames that start its trail), and builds the replay in that same host;
// 3. times `frame` (standin::frame(): one onPresent) and `floor` (the replay), repetitions of
//    the two interleaved so that drift on the machine touches both alike, and counts the
//    allocations made across frame's timed iterations.
// The table at the end gives the medians of the repetitions' CPU times and their ratio. The
// budget (0 allocations per frame; frame/floor at most 1.5 for zorvex-lite, 2.5 for zorvex, 2.0
// for the themed, the motion and the placed frame) is printed, not enforced: timings depend on the
// machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/replay.h"
#include "sim/host/picture.h"
#include "sim/loader/plugin_loader.h"

namespace {

struct Build {
    const char* name;
    const char* path;
    double budget;       // the most frame/floor may be
    const char* config;  // the zorvex.ini beside it; none when empty
    int32_t width, height;
    bench::Lead lead = nullptr;  // what runs before the frames that are measured
};

const Build builds[] = {
    {"zorvex-lite", ZORVEX_LITE_PLUGIN, 1.5, "", 1920, 1080},
    {"zorvex", ZORVEX_PLUGIN, 2.5, "", 1920, 1080},
    {"zorvex themed", ZORVEX_PLUGIN, 2.0, ZORVEX_BENCH_THEME, 2560, 1440},
    {"zorvex motion", ZORVEX_PLUGIN, 2.0, ZORVEX_BENCH_MOTION, 2560, 1440, bench::startTrail},
    {"zorvex placed", ZORVEX_PLUGIN, 2.0, ZORVEX_BENCH_PLACED, 5120, 1440},
};

standin::Scene sceneOf(const Build& build) {
    standin::Scene scene;
    scene.iconsDir = ZORVEX_GAME_DIR;
    scene.width = build.width;
    scene.height = build.height;
    return scene;
}

void frameBenchmark(benchmark::State& state) {
    const bench::Allocations before = bench::allocationsSoFar();
    for (auto _ : state) standin::frame();
    const bench::Allocations after = bench::allocationsSoFar();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(after.total() - before.total()), benchmark::Counter::kAvgIterations);
    state.counters["new/frame"] = benchmark::Counter(
        static_cast<double>(after.newCalls - before.newCalls), benchmark::Counter::kAvgIterations);
}

void floorBenchmark(benchmark::State& state, bench::Replay* replay) {
    for (auto _ : state) replay->frame();
}

// Keeps every repetition's figures; the console shows only the aggregates (mean, median,
// spread) of the repetitions.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
            if (run.run_type == Run::RT_Aggregate) continue;
            if (run.error_occurred) continue;
            Figures& figures = byName[run.run_name.function_name];
            figures.cpuNs.push_back(run.GetAdjustedCPUTime());
            const auto allocs = run.counters.find("allocs/frame");
            if (allocs != run.counters.end()) figures.allocs.push_back(allocs->second.value);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    struct Figures {
        std::vector<double> cpuNs;
        std::vector<double> allocs;
    };
    std::map<std::string, Figures> byName;
};

double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Allocations per frame over all of frame's repetitions: a whole number when exact.
std::string allocationText(const std::vector<double>& perRun) {
    double most = 0;
    for (double value : perRun) most = std::max(most, value);
    char text[32];
    if (most == std::floor(most)) {
        std::snprintf(text, sizeof text, "%.0f", most);
    } else {
        std::snprintf(text, sizeof text, "%.4f", most);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults that keep the run short and the ratio steady; flags on the command line win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string minTime = "--benchmark_min_time=0.05";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), minTime.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    standin::drawPictures(false);

    struct Row {
        const char* name;
        double frameNs, floorNs, ratio, budget;
        std::string allocs;
    };
    std::vector<Row> rows;
    for (const Build& build : builds) {
        const standin::Scene scene = sceneOf(build);
        const bench::Recording recording =
            bench::record(build.path, scene, build.config, build.lead);
        const std::string mismatch = bench::verifyReplay(recording, recording.scene);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "zorvex-frame-bench: %s: the replay differs from the frame: %s\n",
                         build.name, mismatch.c_str());
            return 1;
        }

        // The quiet host: records nothing, observes nothing, paints nothing.
        standin::resetHost(scene, standin::TraceLevel::off);
        standin::PluginModule module(build.path, build.config);
        module.callEntry(standin::processAttach);
        const bench::Allocations beforeStart = bench::allocationsSoFar();
        standin::tick();
        const bench::Allocations afterStart = bench::allocationsSoFar();
        if (build.lead != nullptr) build.lead();
        // Start-up loads 45 icons: the host's operator new (libSAMPFUNCS.so) and Cairo's malloc
        // (libcairo, libpng) must show, or the counter is not what those libraries call.
        if (afterStart.newCalls == beforeStart.newCalls ||
            afterStart.mallocCalls == beforeStart.mallocCalls) {
            std::fprintf(stderr,
                         "zorvex-frame-bench: the allocation counter saw no allocation "
                         "in start-up\n");
            return 1;
        }
        bench::Replay replay(recording);

        const std::string frameName = std::string(build.name) + "/frame";
        const std::string floorName = std::string(build.name) + "/floor";
        benchmark::RegisterBenchmark(frameName.c_str(), frameBenchmark);
        benchmark::RegisterBenchmark(floorName.c_str(), floorBenchmark, &replay);
        Collector collector;
        benchmark::RunSpecifiedBenchmarks(&collector);
        benchmark::ClearRegisteredBenchmarks();

        Row row{build.name,
                median(collector.byName[frameName].cpuNs),
                median(collector.byName[floorName].cpuNs),
                0,
                build.budget,
                allocationText(collector.byName[frameName].allocs)};
        row.ratio = row.frameNs / row.floorNs;
        rows.push_back(row);
        module.unloadOnDestruction();
        standin::resetHost(scene, standin::TraceLevel::off);
    }

    const Row& lite = rows[0];
    const Row& clock = rows[1];
    const Row& themed = rows[2];
    const Row& motion = rows[3];
    const Row& placed = rows[4];
    std::printf("\n%-14s %10s %10s %12s %8s %14s\n", "build", "frame ns", "floor ns", "frame/floor",
                "budget", "allocs/frame");
    bool met = true;
    for (const Row& row : rows) {
        const bool within = row.ratio <= row.budget && row.allocs == "0";
        met = met && within;
        std::printf("%-14s %10.1f %10.1f %12.2f %8.1f %14s%s\n", row.name, row.frameNs, row.floorNs,
                    row.ratio, row.budget, row.allocs.c_str(), within ? "" : "  over budget");
    }
    std::printf(
        "budget: 0 allocations per frame, frame/floor <= 1.5 (zorvex-lite), <= 2.5 "
        "(zorvex), <= 2.0 (zorvex themed, zorvex motion, zorvex placed): %s\n",
        met ? "met" : "NOT met");
    std::printf("zorvex-lite frame/floor: %.2f\n", lite.ratio);
    std::printf("zorvex frame/floor: %.2f\n", clock.ratio);
    std::printf("zorvex themed frame/floor: %.2f\n", themed.ratio);
    std::printf("zorvex motion frame/floor: %.2f\n", motion.ratio);
    std::printf("zorvex placed frame/floor: %.2f\n", placed.ratio);
    std::printf(
        "allocations per frame: zorvex %s, zorvex-lite %s, themed %s, motion %s, placed %s\n",
        clock.allocs.c_str(), lite.allocs.c_str(), themed.allocs.c_str(), motion.allocs.c_str(),
        placed.allocs.c_str());
    return 0;
}
