// The frame: the render bracket, its gates, the background box and the four bars.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "tests/harness.h"

using harness::Plugin;
using harness::frameOf;
using harness::callsOnly;
using harness::linesNamed;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

// Each call changes a fresh default scene, so cases cannot affect one another. The plain function
// pointer accepts only lambdas without captures.
Scene sceneWith(void (*change)(Scene&)) {
    Scene scene = harness::defaultScene();
    change(scene);
    return scene;
}

TEST(Frame, DefaultSceneLinesInOrder) {
    Lines lines = frameOf(harness::defaultScene());
    ASSERT_EQ(lines.size(), 21u);
    // The clock's text differs from run to run, so it is replaced before the comparison; its
    // position and colour are still checked.
    lines[18] = std::regex_replace(lines[18], std::regex(R"("\d\d:\d\d:\d\d")"), "\"clock\"");
    EXPECT_EQ(lines, (Lines{
                         "> onPresent",
                         "BeginRender -> 0",
                         "DrawBox 1500 12 405 217 0x96000000",
                         "Print font:1 \"100\" 0xFFFFFFFF 1851 24 false false 0 0 0 0",
                         "DrawBorderedBox 1650 29 195 16 0xFFFF8000 1 0xFF000000",
                         "Print font:1 \"50\" 0xFFFFFFFF 1851 48 false false 0 0 0 0",
                         "DrawBorderedBox 1650 53 96 16 0xFF3399FF 1 0xFF000000",
                         "Print font:1 \"57\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                         "DrawBorderedBox 1650 77 111 16 0xFFFF0000 1 0xFF000000",
                         "Print font:1 \"100\" 0xFFFFFFFF 1851 96 false false 0 0 0 0",
                         "DrawBorderedBox 1650 101 195 16 0xFFFFFFFF 1 0xFF000000",
                         "DrawTexture tex:29 1509 46 128 128 0 0xFFFFFFFF",
                         "Print font:1 \"120-30\" 0xFFFFFFFF 1515 171 false false 0 0 0 0",
                         "Print font:1 \"$1500\" 0xFF00CC00 1650 123 false false 0 0 0 0",
                         "DrawTexture tex:45 1650 149 32 32 0 0xFFFFFFFF",
                         "DrawTexture tex:45 1689 149 32 32 0 0xFFFFFFFF",
                         "DrawTexture tex:45 1728 149 32 32 0 0xFFFFFFFF",
                         "Print font:1 \"Pilot[12]\" 0xFFFFFFFF 1515 193 false false 0 0 0 0",
                         "Print font:1 \"clock\" 0xFFFFFFFF 1800 193 false false 0 0 0 0",
                         "EndRender",
                         "< onPresent true",
                     }));
}

// No EndRender is expected here: a bracket that failed to open must not be closed, yet the
// callback still returns true.
TEST(Frame, NegativeBeginRenderEndsTheFrameAtOnce) {
    Scene scene = harness::defaultScene();
    scene.beginRender = -1;
    EXPECT_EQ(frameOf(scene), (Lines{"> onPresent", "BeginRender -> -1", "< onPresent true"}));
}

TEST(Frame, ZeroOrPositiveBeginRenderDraws) {
    // Zero and the largest int32 are the two ends of the accepted range, so only the sign may
    // decide.
    for (int32_t result : {0, 1, 2147483647}) {
        Scene scene = harness::defaultScene();
        scene.beginRender = result;
        const Lines lines = frameOf(scene);
        EXPECT_EQ(linesNamed(lines, "DrawBox").size(), 1u) << result;
        EXPECT_EQ(linesNamed(lines, "EndRender").size(), 1u) << result;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct HiddenPanel {
    const char* name;
    void (*change)(Scene&);
};

class HiddenPanels : public testing::TestWithParam<HiddenPanel> {};

// Unlike a failed BeginRender, the bracket is open by the time the panel is found hidden, so
// EndRender must still come, once.
TEST_P(HiddenPanels, DrawNothingAndCloseTheBracketOnce) {
    EXPECT_EQ(frameOf(sceneWith(GetParam().change)),
              (Lines{"> onPresent", "BeginRender -> 0", "EndRender", "< onPresent true"}));
}

// The values 0, 2 and -1 all hide the panel, so a plain nonzero test of localActive would not
// pass. The last three cases each take away one object the panel depends on.
INSTANTIATE_TEST_SUITE_P(
    Each, HiddenPanels,
    testing::Values(HiddenPanel{"MenuActive", [](Scene& s) { s.menu = true; }},
                    HiddenPanel{"LocalInactive0", [](Scene& s) { s.localActive = 0; }},
                    HiddenPanel{"LocalInactive2", [](Scene& s) { s.localActive = 2; }},
                    HiddenPanel{"LocalActiveNegative", [](Scene& s) { s.localActive = -1; }},
                    HiddenPanel{"NoPlayerPool", [](Scene& s) { s.missing = standin::missingPool; }},
                    HiddenPanel{"NoLocalPlayer",
                                [](Scene& s) { s.missing = standin::missingLocal; }},
                    HiddenPanel{"NoPed", [](Scene& s) { s.missing = standin::missingPed; }}),
    [](const testing::TestParamInfo<HiddenPanel>& info) { return info.param.name; });

// One bar: its reading, the screen, and the number and bar the frame draws for it.
struct BarCase {
    const char* name;
    void (*change)(Scene&);
    int row;  // 0 orange, 1 blue, 2 red, 3 white
    // The printed text without its quotes.
    const char* number;
    const char* bar;  // "x y width height" of the DrawBorderedBox
};

class Bars : public testing::TestWithParam<BarCase> {};

// One row index serves both lists because the four numbers are printed before any other text, in
// the same order as their bars. White, the one bar that can be left out, is last, so its absence
// does not shift the others.
TEST_P(Bars, NumberAndWidth) {
    const BarCase& c = GetParam();
    const Lines lines = frameOf(sceneWith(c.change));
    const Lines prints = linesNamed(lines, "Print");
    const Lines bars = linesNamed(lines, "DrawBorderedBox");
    // Guards the indexing below when a bar was not drawn.
    ASSERT_GT(bars.size(), static_cast<std::size_t>(c.row));
    EXPECT_EQ(prints[c.row].substr(0, prints[c.row].find(" 0xFFFFFFFF")),
              std::string("Print font:1 \"") + c.number + "\"");
    // The search starts at 16, the length of the call's name and its space, and cuts at the fill
    // colour. This leaves "DrawBorderedBox 1650 29 195 16" to compare.
    EXPECT_EQ(bars[c.row].substr(0, bars[c.row].find(" 0xFF", 16)),
              std::string("DrawBorderedBox ") + c.bar);
}

// Constants at namespace scope can be used in the lambdas below without a capture, which would
// stop them converting to function pointers.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Widths are not clamped to zero: red 0 gives -2, and -50 gives -101. Orange and red print the
// same number for NaN but differ in the bar, -2 against -2147483648. Blue 3997 and 3998 sit on
// either side of the step from 99 to 100 while the bar stays 195 wide. Height is 16 in every row,
// whatever the screen.
INSTANTIATE_TEST_SUITE_P(
    Table, Bars,
    testing::Values(
        BarCase{"OrangeDefault", [](Scene&) {}, 0, "100", "1650 29 195 16"},
        BarCase{"OrangeZero", [](Scene& s) { s.orange = 0; }, 0, "4", "1650 29 3 16"},
        BarCase{"OrangeHugeWrapsToMinimum", [](Scene& s) { s.orange = 1e30f; }, 0, "-2147483648",
                "1650 29 -2 16"},
        BarCase{"OrangeNaN", [](Scene& s) { s.orange = nan; }, 0, "-2147483648", "1650 29 -2 16"},
        BarCase{"Blue3997", [](Scene& s) { s.blue = 3997; }, 1, "99", "1650 53 195 16"},
        BarCase{"Blue3998", [](Scene& s) { s.blue = 3998; }, 1, "100", "1650 53 195 16"},
        BarCase{"RedDefault", [](Scene&) {}, 2, "57", "1650 77 111 16"},
        BarCase{"RedZero", [](Scene& s) { s.red = 0; }, 2, "0", "1650 77 -2 16"},
        BarCase{"RedZeroAt800",
                [](Scene& s) {
                    // The same zero reading gives a width of 0 on this screen and -2 on the
                    // default one, so the width depends on the screen even for an empty bar.
                    s.red = 0;
                    s.width = 800;
                    s.height = 600;
                },
                2, "0", "688 43 0 16"},
        BarCase{"Red176PastThePanel", [](Scene& s) { s.red = 176; }, 2, "176", "1650 77 348 16"},
        BarCase{"RedNegative", [](Scene& s) { s.red = -50; }, 2, "-50", "1650 77 -101 16"},
        BarCase{"RedInfinite", [](Scene& s) { s.red = -inf; }, 2, "-2147483648",
                "1650 77 -2147483648 16"},
        BarCase{"RedNaN", [](Scene& s) { s.red = nan; }, 2, "-2147483648",
                "1650 77 -2147483648 16"},
        BarCase{"WhiteHalf", [](Scene& s) { s.white = 0.5f; }, 3, "0", "1650 101 -2 16"},
        BarCase{"At640x448",
                [](Scene& s) {
                    // Here x and width are a third of the default scene's, 550 and 65 against 1650
                    // and 195.
                    s.width = 640;
                    s.height = 448;
                },
                0, "100", "550 12 65 16"}),
    [](const testing::TestParamInfo<BarCase>& info) { return info.param.name; });

TEST(Frame, NoWhiteBarForZeroNegativeOrNaN) {
    // Negative zero equals zero in comparisons despite its sign bit. NaN fails every ordered
    // comparison, so a test for "zero or less" would let it through, while one for "above zero"
    // hides it.
    for (float white : {0.0f, -0.0f, -1.0f, nan}) {
        Scene scene = harness::defaultScene();
        scene.white = white;
        const Lines lines = frameOf(scene);
        EXPECT_EQ(linesNamed(lines, "DrawBorderedBox").size(), 3u) << white;
        // Three numbers, then the status lines still follow.
        const Lines prints = linesNamed(lines, "Print");
        ASSERT_GE(prints.size(), 4u);
        // The fourth text is now the first status line, which shows that white's number goes away
        // together with its bar.
        EXPECT_NE(prints[3].find("\"120-30\""), std::string::npos) << white;
    }
}

TEST(Frame, At640x448EveryCanvasValueIsItsPixel) {
    Scene scene = harness::defaultScene();
    scene.width = 640;
    scene.height = 448;
    const Lines lines = frameOf(scene);
    // The default scene's box, 1500 wide of the left edge and 405 across, is three times these
    // values horizontally.
    EXPECT_EQ(linesNamed(lines, "DrawBox"), Lines{"DrawBox 500 5 135 90 0x96000000"});
    // Matches the height together with the start of the fill colour, so a 16 in another field
    // cannot satisfy it.
    for (const std::string& bar : linesNamed(lines, "DrawBorderedBox")) {
        EXPECT_NE(bar.find(" 16 0xFF"), std::string::npos) << bar;
    }
}

// Shows that the screen size is read again for each call and not once a frame. The box keeps the
// old size, while the first number lands at 617 10 where the default scene has 1851 24.
TEST(Frame, AResolutionChangeWithinAFrameShowsInTheNextCall) {
    Plugin plugin;
    plugin.start();
    // The screen shrinks right after the background box is drawn.
    standin::observeCalls([](const char* name) {
        // Making a string compares the characters; comparing the two pointers would not.
        if (std::string(name) == "DrawBox") {
            standin::scene().width = 640;
            standin::scene().height = 448;
        }
    });
    const Lines lines = plugin.frame();
    // Taken off right after the frame so that it cannot resize the screen in later ones.
    standin::observeCalls(nullptr);
    EXPECT_EQ(linesNamed(lines, "DrawBox"), Lines{"DrawBox 1500 12 405 217 0x96000000"});
    EXPECT_EQ(linesNamed(lines, "Print")[0],
              "Print font:1 \"100\" 0xFFFFFFFF 617 10 false false 0 0 0 0");
}

// Pins the count of each end of the bracket, so a second EndRender on the normal path would fail
// here.
TEST(Frame, ReturnsTrueAndOneEndRenderInEveryShownCase) {
    const Lines lines = frameOf(harness::defaultScene());
    EXPECT_EQ(lines.back(), "< onPresent true");
    EXPECT_EQ(linesNamed(lines, "BeginRender").size(), 1u);
    EXPECT_EQ(linesNamed(lines, "EndRender").size(), 1u);
}

}  // namespace
