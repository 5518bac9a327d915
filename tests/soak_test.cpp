// The soak (tests/soak.h) natively: a million frames through one loaded plug-in of each build,
// with main-loop passes mixed in and a reload every 10,000 frames. Every frame is checked for
// what the fuzz target checks; the resident memory after the first reload and at the end must
// differ by no more than the textures the host keeps. And a thousand reloads of unchanged icons,
// which keep the peak memory where the first reload left it (tests/reload_memory.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reload_memory.h"
#include "tests/soak.h"

// The frames one soak runs; the sanitizer build runs fewer. ZORVEX_SOAK_FRAMES in the
// environment overrides both.
#ifndef ZORVEX_SOAK_FRAMES
#define ZORVEX_SOAK_FRAMES 1000000
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZORVEX_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVEX_SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

long framesToRun() {
    if (const char* text = std::getenv("ZORVEX_SOAK_FRAMES")) {
        const long frames = std::strtol(text, nullptr, 10);
        if (frames > 0) return frames;
    }
    return ZORVEX_SOAK_FRAMES;
}

void soakOf(const char* name, const char* plugin, uint32_t seed) {
    const soak::Result result = soak::run(plugin, seed, framesToRun(), ZORVEX_GAME_DIR);

    std::string report;
    for (const std::string& finding : result.findings) report += "\n  " + finding;
    EXPECT_TRUE(result.findings.empty()) << name << ", seed " << seed << ":" << report;

    std::printf("%s\n", soak::summary(name, result).c_str());
    testing::Test::RecordProperty("seconds", std::to_string(result.seconds));
    testing::Test::RecordProperty("residentGrowthKiB", std::to_string(result.growth() / 1024));
    if (!result.comparable()) return;  // too short a run to compare
#if defined(ZORVEX_SOAK_UNDER_ASAN)
        // AddressSanitizer holds freed memory in quarantine, so the resident size says nothing
        // here; its leak check at exit covers this build.
#else
    EXPECT_LE(result.growth(), result.allowance())
        << "resident memory grew by " << result.growth() << " bytes";
#endif
}

void reloadsOf(const char* name, const char* plugin) {
    const reloads::Result result = reloads::run(plugin, reloads::count, ZORVEX_GAME_DIR);
    std::string report;
    for (const std::string& finding : result.findings) report += "\n  " + finding;
    EXPECT_TRUE(result.findings.empty()) << name << ":" << report;
    std::printf("%s\n", reloads::summary(name, result).c_str());
    testing::Test::RecordProperty("peakGrowthKiB", std::to_string(result.growth() / 1024));
    // The start-up's 45 textures; a reload of unchanged files makes none.
    EXPECT_EQ(result.texturesCreated, 45);
#if !defined(ZORVEX_SOAK_UNDER_ASAN)
    EXPECT_LE(result.growth(), reloads::allowance)
        << "the peak resident memory grew by " << result.growth() << " bytes";
#endif
}

TEST(Reloads, UnchangedIconsKeepThePeakMemoryClockBuild) { reloadsOf("zorvex", ZORVEX_PLUGIN); }

TEST(Reloads, UnchangedIconsKeepThePeakMemoryLiteBuild) {
    reloadsOf("zorvex-lite", ZORVEX_LITE_PLUGIN);
}

TEST(Soak, ClockBuild) { soakOf("zorvex", ZORVEX_PLUGIN, soak::clockSeed); }

TEST(Soak, LiteBuild) { soakOf("zorvex-lite", ZORVEX_LITE_PLUGIN, soak::liteSeed); }

}  // namespace
