// The keys of legible text and of capped bars through a loaded plug-in: each text over its shadow
// in both layouts, the font's face from start-up on, the font table when it is full, the money's
// colour below zero, the bars held within their box, and each bad value named in the notice.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "tests/harness.h"

using harness::Build;
using harness::clockMasked;
using harness::linesNamed;
using harness::Plugin;
using harness::sizedScene;
using harness::TempFile;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

// The first frame of a plug-in started with these bytes as its zorvex.ini.
Lines firstFrame(const std::string& file, const Scene& scene = harness::defaultScene()) {
    return harness::frameWithConfig(scene, file);
}

// The frame with a shadow Print before each Print: the same font, text and flags, `offset` right
// and down, in `colour`.
Lines shadowed(const Lines& frame, int offset, const std::string& colour) {
    static const std::regex print(
        R"(^(Print \S+ "(?:[^"\\]|\\.)*") (0x[0-9A-F]{8}) (-?\d+) (-?\d+)( .*)$)");
    Lines out;
    for (const std::string& line : frame) {
        std::smatch parts;
        if (std::regex_match(line, parts, print)) {
            out.push_back(parts[1].str() + " " + colour + " " +
                          std::to_string(std::stoi(parts[3].str()) + offset) + " " +
                          std::to_string(std::stoi(parts[4].str()) + offset) + parts[5].str());
        }
        out.push_back(line);
    }
    return out;
}

struct ShadowCase {
    const char* name;
    const char* file;  // the theme without the shadow; the test adds it
    int width, height;
    int offset;
    const char* colour;
};

void PrintTo(const ShadowCase& row, std::ostream* out) { *out << row.name; }

class Shadow : public testing::TestWithParam<ShadowCase> {};

// Everything else in the frame is as it was without the shadow, call for call.
TEST_P(Shadow, PrecedesEachPrintAndChangesNothingElse) {
    const ShadowCase& row = GetParam();
    const Scene scene = sizedScene(row.width, row.height);
    const std::string plain = row.file;
    EXPECT_EQ(firstFrame(plain + "[text]\nshadow = on\n", scene),
              shadowed(firstFrame(plain, scene), row.offset, row.colour));
}

// s is 1 in the canvas layout on any screen, and max(1, round(k)) in the fit layout.
INSTANTIATE_TEST_SUITE_P(
    Rows, Shadow,
    testing::Values(
        ShadowCase{"Canvas", "", 1920, 1080, 1, "0xC8000000"},
        ShadowCase{"CanvasOnA4KScreen", "", 3840, 2160, 1, "0xC8000000"},
        ShadowCase{"FitAtOne", "layout = fit\n", 1920, 1080, 1, "0xC8000000"},
        ShadowCase{"FitAtTwo", "layout = fit\n", 3840, 2160, 2, "0xC8000000"},
        // k = 10/14: round(k) is 1.
        ShadowCase{"FitAtTheLeastFactor", "layout = fit\n", 800, 600, 1, "0xC8000000"},
        // k = 0.5 rounds to 1 (halves away from zero), and 0.4 would round to 0.
        ShadowCase{"FitHalf", "layout = fit\nscale = 0.5\n", 1920, 1080, 1, "0xC8000000"},
        ShadowCase{"FitSmallest", "layout = fit\nscale = 0.5\n", 640, 480, 1, "0xC8000000"},
        // k = 4/3 x 3 = 4.
        ShadowCase{"FitScaled", "layout = fit\nscale = 3\n", 2560, 1440, 4, "0xC8000000"},
        // The shadow's colour takes the opacity as every colour: 0x80 at 0.5 is 0x40.
        ShadowCase{"ItsColourAndOpacity", "opacity = 0.5\n[colours]\nshadow = 80102030\n", 1920,
                   1080, 1, "0x40102030"}),
    [](const testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });

TEST(Shadow, IsLiveOnReload) {
    const TempFile config("");
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    const Lines plain = clockMasked(plugin.frame());
    plugin.writeConfig("[text]\nshadow = on\n");
    plugin.reload("");
    EXPECT_EQ(clockMasked(plugin.frame()), shadowed(plain, 1, "0xC8000000"));
    plugin.writeConfig(nullptr);
    plugin.reload("");
    EXPECT_EQ(clockMasked(plugin.frame()), plain);
}

// The face of the font start-up makes and of every font a frame needs after it.
struct FaceCase {
    const char* name;
    const char* file;
    int width, height;
    const char* startUpFont;
};

void PrintTo(const FaceCase& row, std::ostream* out) { *out << row.name; }

class FontFace : public testing::TestWithParam<FaceCase> {};

TEST_P(FontFace, IsStartUpsFontAndEveryPrintsFont) {
    const FaceCase& row = GetParam();
    const TempFile config(row.file);
    Plugin plugin(sizedScene(row.width, row.height), TraceLevel::effects, Build::clock,
                  config.path());
    plugin.attach();
    EXPECT_EQ(linesNamed(plugin.tick(), "CreateNewFont"), Lines{row.startUpFont});
    const Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    for (const std::string& line : linesNamed(frame, "Print")) {
        EXPECT_EQ(line.substr(0, 12), "Print font:1") << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FontFace,
    testing::Values(
        FaceCase{"Default", "", 1920, 1080, "CreateNewFont \"Consolas\" 14 4 -> font:1"},
        FaceCase{"Canvas", "[text]\nfont = Tahoma\n", 1366, 768,
                 "CreateNewFont \"Tahoma\" 14 4 -> font:1"},
        FaceCase{"FitWithSpacesAndCase", "layout = fit\n[text]\nfont = Lucida Console\n", 1366, 768,
                 "CreateNewFont \"Lucida Console\" 10 4 -> font:1"},
        // A bad face keeps the default, as every bad value.
        FaceCase{"Bad", "[text]\nfont = Comic Sans!\n", 1920, 1080,
                 "CreateNewFont \"Consolas\" 14 4 -> font:1"}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// The fonts each Print of the frame uses.
Lines fontsOf(const Lines& frame) {
    Lines fonts;
    for (const std::string& line : linesNamed(frame, "Print")) {
        const std::string font = line.substr(6, line.find(' ', 6) - 6);
        if (fonts.empty() || fonts.back() != font) fonts.push_back(font);
    }
    return fonts;
}

// Faces are told apart by their case, made by the first frame that needs one after a reload, and
// kept: going back makes none.
TEST(FontFace, IsLiveOnReloadAndComparedWithItsCase) {
    const TempFile config("[text]\nfont = Tahoma\n");
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    plugin.writeConfig("[text]\nfont = tahoma\n");
    plugin.reload("");
    Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{"CreateNewFont \"tahoma\" 14 4 -> font:2"});
    EXPECT_EQ(fontsOf(frame), Lines{"font:2"});
    plugin.writeConfig("[text]\nfont = Tahoma\n");
    plugin.reload("");
    frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(fontsOf(frame), Lines{"font:1"});
}

// The table holds 64 fonts. Start-up's is "Start" (font:1); Consolas at 14 and 16 pixels (font:2
// and font:3) and 61 other faces at 14 fill it. Then a Consolas height not made takes the nearest
// Consolas, the first made of two as near, and a face not made takes start-up's font.
TEST(FontTable, WhenFullTakesTheNearestOfTheFaceElseStartUpsFont) {
    const TempFile config("[text]\nfont = Start\n");
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    auto frameAt = [&](const std::string& face, int screenHeight) {
        plugin.writeConfig(("layout = fit\n[text]\nfont = " + face + "\n").c_str());
        plugin.reload("");
        standin::scene().height = screenHeight;
        return plugin.frame();
    };
    int made = 1;
    // round(14 H / 1080): 14 at 1080 lines, 16 at 1234, 15 at 1157 and 17 at 1311.
    for (int height : {1080, 1234}) {
        made += static_cast<int>(linesNamed(frameAt("Consolas", height), "CreateNewFont").size());
    }
    for (int i = 1; i <= 61; ++i) {
        made += static_cast<int>(
            linesNamed(frameAt("Face " + std::to_string(i), 1080), "CreateNewFont").size());
    }
    ASSERT_EQ(made, 64);
    struct Asked {
        const char* face;
        int screenHeight;
        const char* font;
    };
    for (const Asked& asked :
         {Asked{"Consolas", 1157, "font:2"}, Asked{"Consolas", 1311, "font:3"},
          Asked{"Consolas", 480, "font:2"}, Asked{"Face 7", 2160, "font:10"},
          Asked{"Unmade", 1080, "font:1"}, Asked{"consolas", 1080, "font:1"}}) {
        const Lines frame = frameAt(asked.face, asked.screenHeight);
        EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{}) << asked.face;
        EXPECT_EQ(fontsOf(frame), Lines{asked.font}) << asked.face << " " << asked.screenHeight;
    }
}

struct MoneyCase {
    const char* name;
    const char* file;
    int32_t money;
    const char* line;
};

void PrintTo(const MoneyCase& row, std::ostream* out) { *out << row.name; }

class NegativeMoney : public testing::TestWithParam<MoneyCase> {};

TEST_P(NegativeMoney, TakesItsColourBelowZero) {
    const MoneyCase& row = GetParam();
    Scene scene = harness::defaultScene();
    scene.money = row.money;
    const Lines frame = firstFrame(row.file, scene);
    EXPECT_EQ(linesNamed(frame, "Print").at(5), row.line);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NegativeMoney,
    testing::Values(
        MoneyCase{"DefaultIsTheMoneysColour", "", -5,
                  "Print font:1 \"$-5\" 0xFF00CC00 1650 123 false false 0 0 0 0"},
        MoneyCase{"ThemedMoneyServesBelowZeroToo", "[colours]\nmoney = FF40E0FF\n", -5,
                  "Print font:1 \"$-5\" 0xFF40E0FF 1650 123 false false 0 0 0 0"},
        MoneyCase{"ItsOwn", "[colours]\nmoney_negative = FFFF3030\n", -1,
                  "Print font:1 \"$-1\" 0xFFFF3030 1650 123 false false 0 0 0 0"},
        MoneyCase{"Lowest", "[colours]\nmoney_negative = FFFF3030\n", INT32_MIN,
                  "Print font:1 \"$-2147483648\" 0xFFFF3030 1650 123 false false 0 0 0 0"},
        MoneyCase{"ZeroIsNotBelow", "[colours]\nmoney_negative = FFFF3030\n", 0,
                  "Print font:1 \"$0\" 0xFF00CC00 1650 123 false false 0 0 0 0"},
        MoneyCase{"WithOpacity", "opacity = 0.5\n[colours]\nmoney_negative = FFFF3030\n", -5,
                  "Print font:1 \"$-5\" 0x80FF3030 1650 123 false false 0 0 0 0"},
        MoneyCase{"TheWordUndoesIt",
                  "[colours]\nmoney_negative = FFFF3030\nmoney_negative = money\n", -5,
                  "Print font:1 \"$-5\" 0xFF00CC00 1650 123 false false 0 0 0 0"}),
    [](const testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

struct CapCase {
    const char* name;
    const char* file;
    float red;
    const char* number;  // the red bar's number
    const char* bar;     // and its box
};

void PrintTo(const CapCase& row, std::ostream* out) { *out << row.name; }

class CapBars : public testing::TestWithParam<CapCase> {};

TEST_P(CapBars, HoldTheBarWithinItsBoxAndTheNumberTrue) {
    const CapCase& row = GetParam();
    Scene scene = harness::defaultScene();
    scene.red = row.red;
    const Lines frame = firstFrame(row.file, scene);
    EXPECT_EQ(linesNamed(frame, "Print").at(2), row.number);
    EXPECT_EQ(linesNamed(frame, "DrawBorderedBox").at(2), row.bar);
}

// The red bar's canvas width W is (red - 2) x 2 / 3 in whole numbers: 65 at 100, 195 pixels.
INSTANTIATE_TEST_SUITE_P(
    Rows, CapBars,
    testing::Values(CapCase{"HighUncapped", "", 99999,
                            "Print font:1 \"99999\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 199992 16 0xFFFF0000 1 0xFF000000"},
                    CapCase{"High", "cap_bars = on\n", 99999,
                            "Print font:1 \"99999\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 195 16 0xFFFF0000 1 0xFF000000"},
                    CapCase{"AtOneHundred", "cap_bars = on\n", 100,
                            "Print font:1 \"100\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 195 16 0xFFFF0000 1 0xFF000000"},
                    CapCase{"BelowTheCapUnchanged", "cap_bars = on\n", 57.5f,
                            "Print font:1 \"57\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 111 16 0xFFFF0000 1 0xFF000000"},
                    // 0.5 gives L = -3 and W = -1: a box of negative width, unless capped.
                    CapCase{"HalfUncapped", "", 0.5f,
                            "Print font:1 \"0\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 -2 16 0xFFFF0000 1 0xFF000000"},
                    CapCase{"Half", "cap_bars = on\n", 0.5f,
                            "Print font:1 \"0\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 0 16 0xFFFF0000 1 0xFF000000"},
                    // NaN truncates to INT32_MIN, as the original target's conversion does.
                    CapCase{"NaN", "cap_bars = on\n", std::nanf(""),
                            "Print font:1 \"-2147483648\" 0xFFFFFFFF 1851 72 false false 0 0 0 0",
                            "DrawBorderedBox 1650 77 0 16 0xFFFF0000 1 0xFF000000"}),
    [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

// The trail starts from the capped width and the warned fill is drawn at it; whether the bar is
// warned follows the true number.
TEST(CapBars, TrailAndWarningAtTheCappedWidth) {
    const TempFile config(
        "cap_bars = on\n[motion]\ntrail = on\n[warn]\nred = 0\nblink = off\n"
        "[colours]\nwarn = FFFFFF00\n");
    Scene scene = harness::defaultScene();
    scene.red = 99999;
    Plugin plugin(scene, TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    plugin.frame();
    standin::scene().red = 40;
    Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "DrawBox").at(1), "DrawBox 1650 77 195 16 0xB4FFFFFF");
    EXPECT_EQ(linesNamed(frame, "DrawBorderedBox").at(2),
              "DrawBorderedBox 1650 77 75 16 0xFFFF0000 1 0xFF000000");
    standin::scene().red = 0.5f;
    frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "Print").at(2),
              "Print font:1 \"0\" 0xFFFFFF00 1851 72 false false 0 0 0 0");
    // The trail that runs still starts from the capped 65.
    EXPECT_EQ(linesNamed(frame, "DrawBox").at(1), "DrawBox 1650 77 195 16 0xB4FFFFFF");
    EXPECT_EQ(linesNamed(frame, "DrawBorderedBox").at(2),
              "DrawBorderedBox 1650 77 0 16 0xFFFFFF00 1 0xFF000000");
}

// Each new key's bad value in the one notice, as the player reads it in the chat.
TEST(NewKeys, BadValuesAreNamedInTheNotice) {
    const std::pair<const char*, const char*> rows[] = {
        {"[text]\nshadow = soft\n", "line 2: bad value \\\"soft\\\" for [text] shadow (on or off)"},
        {"[text]\nfont = Segoe.UI\n",
         "line 2: bad value \\\"Segoe.UI\\\" for [text] font (1 to 31 of A-Z a-z 0-9 space - _)"},
        {"[text]\nfont = WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n",
         "line 2: bad value \\\"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\\\" for [text] font (1 to 31 of "
         "A-Z a-z 0-9 space - _)"},
        {"cap_bars = 100\n", "line 1: bad value \\\"100\\\" for cap_bars (on or off)"},
        {"[colours]\nshadow = black\n",
         "line 2: bad value \\\"black\\\" for [colours] shadow (AARRGGBB or RRGGBB)"},
        {"[colours]\nmoney_negative = -\n",
         "line 2: bad value \\\"-\\\" for [colours] money_negative (AARRGGBB, RRGGBB or money)"},
        {"[text]\nsize = 20\n", "line 2: unknown key \\\"size\\\" in [text]"},
    };
    for (const auto& [file, notice] : rows) {
        const TempFile config(file);
        Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
        plugin.attach();
        EXPECT_EQ(
            linesNamed(plugin.tick(), "AddChatMessage").at(0),
            std::string("AddChatMessage 0xFFFFFFFF \"{ff9933}Zorvex: zorvex.ini ") + notice + "\"");
    }
}

}  // namespace
