// The fuzz target's scenarios as ordinary tests: every seed input and every input the fuzzer
// ever found failing, played through both builds with the same decoder and checks, so a fault
// once found stays found without clang or libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/scenario.h"

namespace {

const scenario::IconFolders& folders() {
    static const scenario::IconFolders made;
    return made;
}

std::vector<std::string> playThrough(const char* plugin, const std::vector<uint8_t>& bytes) {
    const scenario::Scenario input = scenario::decode(bytes.data(), bytes.size(), folders());
    scenario::prepareHost(input);
    standin::PluginModule module(plugin, {}, scenario::configEdits(input));
    return scenario::play(input, module);
}

void playAll(const std::string& folder, bool mustHaveSome) {
    const std::vector<scenario::Input> inputs = scenario::inputsIn(folder);
    if (mustHaveSome) ASSERT_FALSE(inputs.empty()) << "no inputs in " << folder;
    for (const scenario::Input& input : inputs) {
        for (const char* plugin : {ZORVEX_PLUGIN, ZORVEX_LITE_PLUGIN}) {
            const std::vector<std::string> findings = playThrough(plugin, input.bytes);
            std::string report;
            for (const std::string& finding : findings) report += "\n  " + finding;
            EXPECT_TRUE(findings.empty()) << input.name << " through " << plugin << ":" << report;
        }
    }
}

TEST(Scenarios, SeedCorpusHoldsEveryInvariant) { playAll(ZORVEX_FUZZ_DIR "/corpus", true); }

TEST(Scenarios, FoundFailuresStayFixed) { playAll(ZORVEX_FUZZ_DIR "/regressions", false); }

TEST(Scenarios, EmptyInputIsTheDefaultSceneWithNoSteps) {
    const scenario::Scenario input = scenario::decode(nullptr, 0, folders());
    const standin::Scene usual;
    EXPECT_EQ(input.scene.width, usual.width);
    EXPECT_EQ(input.scene.height, usual.height);
    EXPECT_EQ(input.scene.red, usual.red);
    EXPECT_EQ(input.scene.weapon, usual.weapon);
    EXPECT_EQ(input.scene.name, usual.name);
    EXPECT_EQ(input.scene.missing, 0u);
    EXPECT_TRUE(input.steps.empty());
}

// The checks are only worth something if the seeds reach the panel: the default seed's frames
// draw it, so the per-frame checks have calls to look at.
TEST(Scenarios, DefaultSeedDrawsThePanel) {
    std::ifstream file(ZORVEX_FUZZ_DIR "/corpus/default-scene", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(playThrough(ZORVEX_PLUGIN, bytes).empty());
    const auto& lines = standin::traceLines();
    EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("DrawBox ", 0) == 0; }),
              2);
}

// The seeds that carry a zorvex.ini reach what only a zorvex.ini switches on: the reactive theme's
// fit layout (its first frame's box is not the canvas layout's), its trail and its warning
// colour, once the clock has moved on and the red bar has dropped.
TEST(Scenarios, ConfiguredSeedReachesTheFitLayoutAndTheMotionKeys) {
    std::ifstream file(ZORVEX_FUZZ_DIR "/corpus/theme-reactive", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    const scenario::Scenario input = scenario::decode(bytes.data(), bytes.size(), folders());
    ASSERT_TRUE(input.hasConfig);
    EXPECT_NE(input.config.find("trail = on"), std::string::npos);
    EXPECT_EQ(playThrough(ZORVEX_PLUGIN, bytes), std::vector<std::string>{});
    const auto& lines = standin::traceLines();
    const auto has = [&lines](const char* text) {
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(" 0xB4FFE0A0")) << "no trail drawn";
    EXPECT_TRUE(has(" 0xFFFFE000")) << "no warning drawn";
    EXPECT_TRUE(has("HUD Reloaded"));
}

}  // namespace
