// zorvex.ini through a loaded plug-in: no file and the canvas layout leave every call as it was,
// the fit layout places the panel by its formula with one font per text height, and a bad file
// is named in one notice.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "settings/config.h"
#include "tests/harness.h"

using harness::Build;
using harness::clockMasked;
using harness::frameWithConfig;
using harness::linesNamed;
using harness::Plugin;
using harness::sizedScene;
using harness::TempFile;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* fitConfig = "layout = fit\n";

// Start-up, two frames, a reload and the game's end: every kind of call the plug-in makes.
Lines wholeRun(const Scene& scene, TraceLevel level, Build build, const std::string& config) {
    Plugin plugin(scene, level, build, config);
    Lines lines = plugin.attach();
    for (const Lines& part : {plugin.tick(), plugin.frame(), plugin.reload("x"), plugin.frame(),
                              plugin.destroy(), plugin.tick()}) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return clockMasked(lines);
}

Lines startUpWithConfig(const std::string& configText) {
    const TempFile config(configText);
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.attach();
    return plugin.tick();
}

TEST(ConfigFile, NoFileAndCanvasLayoutChangeNoCall) {
    const TempFile canvas("[zorvex]\nlayout = canvas\n");
    const TempFile empty("");
    for (Build build : {Build::clock, Build::lite}) {
        for (const Scene& scene : {harness::defaultScene(), sizedScene(800, 600)}) {
            const Lines today = wholeRun(scene, TraceLevel::all, build, "");
            EXPECT_EQ(wholeRun(scene, TraceLevel::all, build, canvas.path()), today);
            EXPECT_EQ(wholeRun(scene, TraceLevel::all, build, empty.path()), today);
        }
    }
}

TEST(FitLayout, At1920x1080IsTheCanvasLayoutLineForLine) {
    const TempFile fit(fitConfig);
    for (Build build : {Build::clock, Build::lite}) {
        EXPECT_EQ(wholeRun(harness::defaultScene(), TraceLevel::effects, build, fit.path()),
                  wholeRun(harness::defaultScene(), TraceLevel::effects, build, ""));
    }
}

// The line with its x (the first number after the texture, font and text) moved right.
std::string movedRight(const std::string& line, int pixels) {
    static const std::regex drawing(
        R"(^((?:DrawBox|DrawBorderedBox|DrawTexture \S+|Print \S+ "[^"]*" \S+) )(-?\d+)( .*)$)");
    std::smatch parts;
    if (!std::regex_match(line, parts, drawing)) return line;
    return parts[1].str() + std::to_string(std::stoi(parts[2].str()) + pixels) + parts[3].str();
}

TEST(FitLayout, At2560x1080IsThe1920PanelMoved640Right) {
    const Lines canvas = frameWithConfig(harness::defaultScene(), "");
    const Lines fit = frameWithConfig(sizedScene(2560, 1080), fitConfig);
    ASSERT_EQ(fit.size(), canvas.size());
    for (std::size_t i = 0; i < fit.size(); ++i) EXPECT_EQ(fit[i], movedRight(canvas[i], 640));
    EXPECT_EQ(fit[2], "DrawBox 2140 12 405 217 0x96000000");
}

struct FitCase {
    const char* name;
    int width;
    int height;
    const char* config;
    int fontHeight;
    const char* box;
    const char* orangeBar;
    const char* weaponIcon;
    const char* orangeNumber;
};

void PrintTo(const FitCase& row, std::ostream* out) { *out << row.name; }

class FitFormula : public testing::TestWithParam<FitCase> {};

// Worked by hand from the 1920 x 1080 frame: box (1500, 12, 405, 217), orange bar
// (1650, 29, 195, 16), weapon icon (1509, 46, 128, 128), orange number at (1851, 24).
TEST_P(FitFormula, PlacesTheFramePartsAndSizesTheFont) {
    const FitCase& row = GetParam();
    const TempFile config(row.config);
    Plugin plugin(sizedScene(row.width, row.height), TraceLevel::effects, Build::clock,
                  config.path());
    plugin.attach();
    EXPECT_EQ(
        linesNamed(plugin.tick(), "CreateNewFont"),
        Lines{"CreateNewFont \"Consolas\" " + std::to_string(row.fontHeight) + " 4 -> font:1"});
    const Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "DrawBox"), Lines{row.box});
    EXPECT_EQ(linesNamed(frame, "DrawBorderedBox").at(0), row.orangeBar);
    EXPECT_EQ(linesNamed(frame, "DrawTexture").at(0), row.weaponIcon);
    EXPECT_EQ(linesNamed(frame, "Print").at(0), row.orangeNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FitFormula,
    testing::Values(
        // k = 2.
        FitCase{"UltraHd", 3840, 2160, fitConfig, 28, "DrawBox 3000 24 810 434 0x96000000",
                "DrawBorderedBox 3300 58 390 32 0xFFFF8000 1 0xFF000000",
                "DrawTexture tex:29 3018 92 256 256 0 0xFFFFFFFF",
                "Print font:1 \"100\" 0xFFFFFFFF 3702 48 false false 0 0 0 0"},
        // 768 / 1080 is below 10 / 14: k = 10 / 14, the 10-pixel font.
        FitCase{"Wide768", 1366, 768, fitConfig, 10, "DrawBox 1066 9 289 155 0x96000000",
                "DrawBorderedBox 1173 21 139 11 0xFFFF8000 1 0xFF000000",
                "DrawTexture tex:29 1072 33 91 91 0 0xFFFFFFFF",
                "Print font:1 \"100\" 0xFFFFFFFF 1317 17 false false 0 0 0 0"},
        // k = 1024 / 1080, a 5:4 screen.
        FitCase{"FiveByFour", 1280, 1024, fitConfig, 13, "DrawBox 882 11 384 206 0x96000000",
                "DrawBorderedBox 1024 27 185 15 0xFFFF8000 1 0xFF000000",
                "DrawTexture tex:29 890 44 121 121 0 0xFFFFFFFF",
                "Print font:1 \"100\" 0xFFFFFFFF 1215 23 false false 0 0 0 0"},
        // k = 1.5: halves round away from zero (607.5 to 608, 43.5 to 44).
        FitCase{"ScaledByOneAndAHalf", 1920, 1080, "layout = fit\nscale = 1.5\n", 21,
                "DrawBox 1290 18 608 326 0x96000000",
                "DrawBorderedBox 1515 44 293 24 0xFFFF8000 1 0xFF000000",
                "DrawTexture tex:29 1303 69 192 192 0 0xFFFFFFFF",
                "Print font:1 \"100\" 0xFFFFFFFF 1816 36 false false 0 0 0 0"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Screens no game has: every pixel value stays defined; one outside the 32-bit range is the
// minimum, as in the canvas layout (here the box's width, 405 k with k near 6 million).
TEST(FitLayout, ScreensOfAnySizeGiveDefinedPixels) {
    const Lines huge =
        frameWithConfig(sizedScene(2147483647, 2147483647), "layout = fit\nscale = 3\n");
    EXPECT_EQ(linesNamed(huge, "DrawBox"),
              Lines{"DrawBox -357913941 71582788 -2147483648 1294455421 0x96000000"});
    const Lines empty = frameWithConfig(sizedScene(0, 0), fitConfig);
    EXPECT_EQ(linesNamed(empty, "DrawBox"), Lines{"DrawBox -300 9 289 155 0x96000000"});
    const Lines negative = frameWithConfig(sizedScene(-1920, -1080), fitConfig);
    EXPECT_EQ(linesNamed(negative, "DrawBox"), Lines{"DrawBox -2220 9 289 155 0x96000000"});
}

TEST(FitLayout, ScaleChangesNothingInTheCanvasLayout) {
    EXPECT_EQ(frameWithConfig(sizedScene(1366, 768), "scale = 2\n"),
              frameWithConfig(sizedScene(1366, 768), ""));
}

TEST(FitLayout, MakesAFontOnceForEachNewTextHeight) {
    const TempFile config(fitConfig);
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    auto frameAt = [&](int width, int height) {
        standin::scene().width = width;
        standin::scene().height = height;
        return plugin.frame();
    };
    auto fontsUsed = [](const Lines& frame) {
        std::set<std::string> fonts;
        for (const std::string& line : linesNamed(frame, "Print")) fonts.insert(line.substr(6, 6));
        return fonts;
    };
    Lines frame = frameAt(1920, 1080);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(fontsUsed(frame), std::set<std::string>{"font:1"});

    frame = frameAt(1366, 768);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"),
              Lines{"CreateNewFont \"Consolas\" 10 4 -> font:2"});
    EXPECT_EQ(fontsUsed(frame), std::set<std::string>{"font:2"});
    // The same height on another width: the same font.
    frame = frameAt(1024, 768);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(fontsUsed(frame), std::set<std::string>{"font:2"});
    // A height whose font is kept: no new one.
    frame = frameAt(1920, 1080);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(fontsUsed(frame), std::set<std::string>{"font:1"});
    // Below 756 lines the font stays at 10 pixels.
    frame = frameAt(640, 480);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(fontsUsed(frame), std::set<std::string>{"font:2"});
    frame = frameAt(2560, 1440);
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"),
              Lines{"CreateNewFont \"Consolas\" 19 4 -> font:3"});
}

TEST(FitLayout, CanvasLayoutKeepsItsOneFontOnEveryScreen) {
    Plugin plugin;
    plugin.start();
    for (auto [width, height] : {std::pair{1366, 768}, {3840, 2160}, {640, 480}}) {
        standin::scene().width = width;
        standin::scene().height = height;
        const Lines frame = plugin.frame();
        EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
        EXPECT_EQ(linesNamed(frame, "Print").at(0).substr(0, 12), "Print font:1");
    }
}

TEST(FitLayout, FontsStopAtSixtyFourHeightsAndTheNearestServes) {
    const TempFile config(fitConfig);
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    int fontsMade = 1;
    for (int height = 1080; height <= 1080 * 8; height += 108) {
        standin::scene().height = height;
        fontsMade += static_cast<int>(linesNamed(plugin.frame(), "CreateNewFont").size());
    }
    EXPECT_EQ(fontsMade, 64);
    // Those made are 14 pixels and up; a screen that asks for 10 gets 14, the nearest.
    standin::scene().height = 480;
    const Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
    EXPECT_EQ(linesNamed(frame, "Print").at(0).substr(0, 12), "Print font:1");
}

TEST(FitLayout, NoFontFromTheHostIsNotAskedForAgain) {
    Scene scene = harness::defaultScene();
    scene.missing = standin::missingFont;
    const TempFile config(fitConfig);
    Plugin plugin(scene, TraceLevel::effects, Build::clock, config.path());
    plugin.start();
    for (int frames = 0; frames < 3; ++frames) {
        const Lines frame = plugin.frame();
        EXPECT_EQ(linesNamed(frame, "CreateNewFont"), Lines{});
        EXPECT_EQ(linesNamed(frame, "Print"), Lines{});
        EXPECT_EQ(linesNamed(frame, "DrawBox").size(), 1u);
    }
}

struct BadFile {
    const char* name;
    std::string bytes;
    bool fit;            // the layout the file still gives
    const char* notice;  // what the one notice says after "Zorvex: ", or nothing
};

void PrintTo(const BadFile& row, std::ostream* out) { *out << row.name; }

// The notice's trace line: the text in double quotes, its own double quotes escaped.
std::string noticeLine(const std::string& detail) {
    std::string line = "AddChatMessage 0xFFFFFFFF \"{ff9933}Zorvex: ";
    for (char c : detail) line += c == '"' ? std::string("\\\"") : std::string(1, c);
    return line + "\"";
}

class BadFiles : public testing::TestWithParam<BadFile> {};

// Every kind of outside input: each keeps or drops what it must, and is named, safely, once.
TEST_P(BadFiles, KeepTheirGoodLinesAndAreNamedInOneNotice) {
    const BadFile& row = GetParam();
    const Lines startUp = startUpWithConfig(row.bytes);
    Lines expected;
    if (*row.notice != '\0') expected.push_back(noticeLine(row.notice));
    expected.push_back(
        "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex Loaded: {3399ff}c0d3d by Tavrin\"");
    EXPECT_EQ(linesNamed(startUp, "AddChatMessage"), expected);
    // Read before the icons are loaded.
    if (*row.notice != '\0') EXPECT_EQ(startUp.at(1), noticeLine(row.notice));
    const Scene wide = sizedScene(2560, 1080);
    EXPECT_EQ(frameWithConfig(wide, row.bytes), frameWithConfig(wide, row.fit ? fitConfig : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, BadFiles,
    testing::Values(
        BadFile{"Empty", "", false, ""}, BadFile{"Crlf", "[zorvex]\r\nlayout = fit\r\n", true, ""},
        BadFile{"OneByteTooLarge", "layout = fit\n" + std::string(maxConfigBytes - 12, ';'), false,
                "zorvex.ini is over 64 KiB; ignored"},
        BadFile{"NulBytes", std::string("layout = fit\n\0\0", 15), false,
                "zorvex.ini is not text (byte 0x00 on line 2); ignored"},
        BadFile{"NoEquals", "layout fit\n", false,
                "zorvex.ini line 1: expected key = value, not \"layout fit\""},
        BadFile{"UnknownKey", "layout = fit\nsclae = 2\n", true,
                "zorvex.ini line 2: unknown key \"sclae\""},
        BadFile{"BadValue", "layout = fit\nscale = 4\n", true,
                "zorvex.ini line 2: bad value \"4\" for scale (0.5 to 3)"},
        // Passed as an argument, never as the format: the text arrives as written.
        BadFile{"FormatInValue", "layout = %n%s%s%n\n", false,
                "zorvex.ini line 1: bad value \"%n%s%s%n\" for layout (canvas or fit)"},
        BadFile{"ManyBadLines", "a\nb\nc\nlayout = fit\n", true,
                "zorvex.ini line 1: expected key = value, not \"a\" (and 2 more bad lines)"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Read at start-up and again by each reload, and named each time it is read.
TEST(ConfigFile, IsReadAtStartUpAndByEachReload) {
    const TempFile config("sclae = 2\n");
    Plugin plugin(harness::defaultScene(), TraceLevel::all, Build::clock, config.path());
    EXPECT_EQ(linesNamed(plugin.attach(), "AddChatMessage"), Lines{});
    EXPECT_EQ(linesNamed(plugin.tick(), "AddChatMessage").size(), 2u);
    Lines later = plugin.frame();
    for (const Lines& part : {plugin.tick(), plugin.destroy(), plugin.tick()}) {
        later.insert(later.end(), part.begin(), part.end());
    }
    EXPECT_EQ(linesNamed(later, "AddChatMessage"), Lines{});
    EXPECT_EQ(linesNamed(plugin.reload(""), "AddChatMessage"),
              (Lines{noticeLine("zorvex.ini line 1: unknown key \"sclae\""),
                     "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD Reloaded\""}));
}

}  // namespace
