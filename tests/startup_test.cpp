// Loading, the wait for a ready game, the one-time start-up, the chat command and the game's
// destruction, each through a freshly loaded plug-in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "hud/icon_table.h"
#include "tests/harness.h"

using harness::Plugin;
using harness::callsOnly;
using harness::linesNamed;
using standin::TraceLevel;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// The elements stand in the order the plug-in switches them, not in numeric order, because the
// tests compare whole lists. Start-up is expected with 0 and the game's destruction with 1.
Lines stockHudLines(int shown) {
    Lines lines;
    for (int element : {2, 4, 3, 0, 5, 1, 11}) {
        lines.push_back("setStockHudElement " + std::to_string(element) + " " +
                        std::to_string(shown));
    }
    return lines;
}

// Builds the lines for one full round of loads: the table's rows in order, then the star. The
// round is 45 loads long, so from 1 the star gets tex:45, and from 46 it gets tex:90.
Lines iconLoads(int firstTexture) {
    Lines lines;
    int texture = firstTexture;
    auto load = [&](const char* path) {
        std::string line = "LoadTextureFromFile \"";
        // Doubles each backslash as the trace's quoting does. Other characters are copied
        // unchanged, so a path with a quote or a control character would not match its traced
        // line.
        for (const char* p = path; *p; ++p)
            line += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
        lines.push_back(line + "\" -> tex:" + std::to_string(texture++));
    };
    for (const IconRow& row : iconTable) load(row.path);
    load(starIconPath);
    return lines;
}

TEST(Entry, AttachHandsTheMainLoopToTheHost) {
    Plugin plugin;
    EXPECT_EQ(plugin.attach(), (Lines{"> DllMain 1", "initPlugin", "< DllMain 1"}));
}

// A new plug-in for each reason keeps one entry from affecting the next. Level all would show even
// a mere reading, and the empty tick, without so much as \"> onMainLoop\", shows that the host was
// given no loop to run.
TEST(Entry, OtherReasonsMakeNoHostCallAndSucceed) {
    for (unsigned long reason : {0ul, 2ul, 3ul}) {
        Plugin plugin(harness::defaultScene(), TraceLevel::all);
        const Lines lines = plugin.entry(reason);
        EXPECT_EQ(callsOnly(lines), Lines{}) << "reason " << reason;
        EXPECT_EQ(plugin.lastEntryResult(), 1) << "reason " << reason;
        EXPECT_EQ(plugin.tick(), Lines{}) << "no main loop was handed over, reason " << reason;
    }
}

// The entry gives 1 even when initPlugin gives false: on Windows a zero from DllMain at attach
// makes the loading of the DLL fail.
TEST(Entry, AttachSucceedsWhenTheHostRefuses) {
    standin::Scene scene = harness::defaultScene();
    scene.initPluginResult = false;
    Plugin plugin(scene);
    plugin.attach();
    EXPECT_EQ(plugin.lastEntryResult(), 1);
}

// Compares the whole pass, so a call that is added, dropped or moved fails here: icons, font, chat
// command, greeting, the two callbacks, then the stock HUD switched off.
TEST(StartUp, FirstReadyPassMakesTheCallsInOrder) {
    Plugin plugin;
    plugin.attach();
    Lines expected = iconLoads(1);
    for (const char* line :
         {"CreateNewFont \"Consolas\" 14 4 -> font:1", "registerChatCommand \"hudreload\"",
          "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex Loaded: {3399ff}c0d3d by Tavrin\"",
          "registerGameDestructorCallback", "registerD3DCallback 17"}) {
        expected.push_back(line);
    }
    for (const std::string& line : stockHudLines(0)) expected.push_back(line);
    // The opening mark goes in front last, once the list of calls is built; the closing one is
    // simply appended.
    expected.insert(expected.begin(), "> onMainLoop");
    expected.push_back("< onMainLoop");
    EXPECT_EQ(plugin.tick(), expected);
}

// At level all even a reading of the game's state would leave a line, so the two bare marks prove
// that a finished start-up asks the host nothing more.
TEST(StartUp, LaterPassesMakeNoHostCallAtAll) {
    Plugin plugin(harness::defaultScene(), TraceLevel::all);
    plugin.start();
    EXPECT_EQ(plugin.tick(), (Lines{"> onMainLoop", "< onMainLoop"}));
}

// One condition that holds start-up back. close edits a ready scene so that this condition alone
// fails; it is a function pointer, so the lambdas given for it cannot capture.
struct Gate {
    const char* name;
    void (*close)(standin::Scene&);
    Lines callsAtAllLevel;  // what the closed gate still asks, at trace level all
};

class Gates : public testing::TestWithParam<Gate> {};

// Two passes with the same result show that a failed pass leaves nothing half done and is tried
// again from the beginning. The frame, reload and destroy that follow would enter a callback if
// one had been registered too early.
TEST_P(Gates, AClosedGateChangesNothingAndIsTriedAgain) {
    standin::Scene scene = harness::defaultScene();
    GetParam().close(scene);
    Plugin plugin(scene, TraceLevel::all);
    plugin.attach();
    EXPECT_EQ(callsOnly(plugin.tick()), GetParam().callsAtAllLevel);
    EXPECT_EQ(callsOnly(plugin.tick()), GetParam().callsAtAllLevel);
    // Nothing was registered: the host has nothing to call.
    EXPECT_EQ(plugin.frame(), Lines{});
    EXPECT_EQ(plugin.reload(""), Lines{});
    EXPECT_EQ(plugin.destroy(), Lines{});

    // Once the game is ready, the next pass starts up.
    standin::scene() = harness::defaultScene();
    // The same plug-in goes on with the new scene, so this shows a start-up that was delayed, not
    // a second load.
    standin::applyScene();
    EXPECT_EQ(linesNamed(plugin.tick(), "registerD3DCallback"), Lines{"registerD3DCallback 17"});
}

// The expected calls show the order of the checks: without a game nothing is asked, a wrong state
// stops before getSAMP, and with state 9 the pass goes on to IsInitialized. 8 and 10 are the
// neighbours of 9, so a test for \"at least\" or \"at most\" would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Each, Gates,
    testing::Values(
        Gate{"NoGame", [](standin::Scene& s) { s.noGame = true; }, {}},
        Gate{"GameState8", [](standin::Scene& s) { s.gameState = 8; }, {"gameState -> 8"}},
        Gate{"GameState10", [](standin::Scene& s) { s.gameState = 10; }, {"gameState -> 10"}},
        Gate{"GameState0", [](standin::Scene& s) { s.gameState = 0; }, {"gameState -> 0"}},
        Gate{"SampNotReady",
             [](standin::Scene& s) { s.sampReady = false; },
             {"gameState -> 9", "getSAMP", "IsInitialized -> false"}}),
    [](const testing::TestParamInfo<Gate>& info) { return info.param.name; });

// The tick after the destruction matters as much as the switching: it must not run start-up a
// second time, which would hide the stock HUD again.
TEST(GameDestroyed, SwitchesTheStockHudBackOnAndStartUpNeverReturns) {
    Plugin plugin(harness::defaultScene(), TraceLevel::effects);
    plugin.start();
    Lines expected = stockHudLines(1);
    expected.insert(expected.begin(), "> onGameDestroy");
    expected.push_back("< onGameDestroy");
    EXPECT_EQ(plugin.destroy(), expected);
    EXPECT_EQ(plugin.tick(), (Lines{"> onMainLoop", "< onMainLoop"}));
}

// The destruction callback is entered, so start-up did run with missingGame; noGame in the gate
// tests holds it back instead. What is left to show is that the callback makes no call without a
// game.
TEST(GameDestroyed, WithoutAGameThereIsNothingToSwitch) {
    standin::Scene scene = harness::defaultScene();
    scene.missing = standin::missingGame;
    Plugin plugin(scene);
    plugin.start();
    EXPECT_EQ(plugin.destroy(), (Lines{"> onGameDestroy", "< onGameDestroy"}));
}

TEST(StockHud, AMissingStockHudObjectSkipsTheElements) {
    standin::Scene scene = harness::defaultScene();
    scene.missing = standin::missingHud;
    Plugin plugin(scene);
    plugin.attach();
    const Lines lines = plugin.tick();
    EXPECT_EQ(linesNamed(lines, "setStockHudElement"), Lines{});
    // Proves that start-up ran, so the empty list above comes from the missing object and not from
    // a pass stopped at a gate.
    EXPECT_EQ(linesNamed(lines, "registerD3DCallback").size(), 1u);
    EXPECT_EQ(linesNamed(plugin.destroy(), "setStockHudElement"), Lines{});
}

// The last line of a reload's calls, and the sole one when no icon has to be loaded.
const std::string reloadNotice =
    "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD Reloaded\"";

// The second text holds format directives and quotes; used as a format or copied into the notice,
// it would change the line.
TEST(ReloadCommand, TheTextPlaysNoPart) {
    Plugin plugin;
    plugin.start();
    const Lines empty = callsOnly(plugin.reload(""));
    const Lines text = callsOnly(plugin.reload("anything at all \"%s%n\""));
    EXPECT_EQ(empty, Lines{reloadNotice});
    EXPECT_EQ(text, empty);
}

TEST(ReloadCommand, UnchangedIconsKeepTheirTexturesAndTheNoticeIsPosted) {
    Plugin plugin;
    plugin.start();
    EXPECT_EQ(callsOnly(plugin.reload("")), Lines{reloadNotice});
    // The frame is drawn after the reload, so these numbers show that the textures from start-up
    // are still in use: 29 for the weapon and 45, the last one loaded, for the stars.
    const Lines textures = linesNamed(plugin.frame(), "DrawTexture");
    ASSERT_EQ(textures.size(), 4u);  // the weapon and three stars
    EXPECT_EQ(textures[0], "DrawTexture tex:29 1509 46 128 128 0 0xFFFFFFFF");
    EXPECT_EQ(textures[1], "DrawTexture tex:45 1650 149 32 32 0 0xFFFFFFFF");
}

// Start-up got null for each icon, so the reload tries all 45 again and then posts the notice, 46
// lines in all. The frame must leave out the null textures.
TEST(ReloadCommand, AMissingIconFolderStillPostsTheNotice) {
    standin::Scene scene = harness::defaultScene();
    scene.iconsDir = "/nonexistent/zorvex-icons";
    Plugin plugin(scene);
    plugin.start();
    const Lines lines = callsOnly(plugin.reload(""));
    ASSERT_EQ(lines.size(), 46u);
    for (std::size_t i = 0; i < 45; ++i) EXPECT_NE(lines[i].find(" -> null"), std::string::npos);
    EXPECT_EQ(lines.back(), reloadNotice);
    EXPECT_EQ(linesNamed(plugin.frame(), "DrawTexture"), Lines{});
}

// A copy of the icon set the test changes between reloads, as a modder edits theirs.
class ReloadOfChangedIcons : public testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder. The first remove_all clears what a stopped run with the same id may have left, which
    // would otherwise make the copy fail.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zorvex-changed-icons-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::copy(fs::path(ZORVEX_GAME_DIR), folder_, fs::copy_options::recursive);
        icons_ = folder_ / "SAMPFUNCS" / "weapons_icons";
        // The root of the copy, not the icon folder: the plug-in's paths bring
        // SAMPFUNCS\weapons_icons themselves. It must be set before a test builds its plug-in from
        // scene_.
        scene_.iconsDir = folder_.string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A later last-write time, the same bytes.
    void touch(const char* name) {
        const fs::path file = icons_ / name;
        // Adds to the file's own time, since the present time could equal it. A whole second shows
        // even on a file system that keeps no fractions.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    }
    // Four backslashes in this literal are two in the trace and one in the path. result is the
    // part after the arrow, such as \"tex:46\" or \"null\".
    static std::string loadOf(const char* name, const std::string& result) {
        return std::string("LoadTextureFromFile \"SAMPFUNCS\\\\weapons_icons\\\\") + name +
               "\" -> " + result;
    }

    fs::path folder_;
    fs::path icons_;
    standin::Scene scene_ = harness::defaultScene();
};

TEST_F(ReloadOfChangedIcons, EveryChangedFileLoadsAgainInTableOrderThenOneNotice) {
    Plugin plugin(scene_);
    plugin.start();
    for (const auto& entry : fs::directory_iterator(icons_)) {
        // A directory is listed in no fixed order, yet the loads are expected in table order, so
        // the reload must go through its table and not the folder.
        touch(entry.path().filename().c_str());
    }
    Lines expected = iconLoads(46);
    expected.push_back(reloadNotice);
    EXPECT_EQ(callsOnly(plugin.reload("")), expected);
    const Lines textures = linesNamed(plugin.frame(), "DrawTexture");
    // 45 textures were made at start-up, so each number has grown by 45: the weapon's from 29 to
    // 74, the star's from 45 to 90.
    EXPECT_EQ(textures[0], "DrawTexture tex:74 1509 46 128 128 0 0xFFFFFFFF");
    EXPECT_EQ(textures[1], "DrawTexture tex:90 1650 149 32 32 0 0xFFFFFFFF");
}

TEST_F(ReloadOfChangedIcons, TouchingOneFileLoadsExactlyThatOne) {
    Plugin plugin(scene_);
    plugin.start();
    touch("m4icon.png");
    // m4icon.png is the icon of the scene's weapon, so its new number also shows in the frame
    // below, while the star keeps 45.
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("m4icon.png", "tex:46"), reloadNotice}));
    const Lines textures = linesNamed(plugin.frame(), "DrawTexture");
    EXPECT_EQ(textures[0], "DrawTexture tex:46 1509 46 128 128 0 0xFFFFFFFF");
    EXPECT_EQ(textures[1], "DrawTexture tex:45 1650 149 32 32 0 0xFFFFFFFF");
    // The file both ids 44 and 45 name: each load of it is made again.
    touch("nvgogglesicon.png");
    // Each id has a texture of its own, so one changed file gives two loads, and the numbers run
    // on from the 46 given above.
    EXPECT_EQ(callsOnly(plugin.reload("")),
              (Lines{loadOf("nvgogglesicon.png", "tex:47"), loadOf("nvgogglesicon.png", "tex:48"),
                     reloadNotice}));
}

// The host opens an icon only when it is a regular file, told without waiting: a FIFO's open
// would wait for a writer. The plug-in takes it for no file, and loads it again each time.
TEST_F(ReloadOfChangedIcons, AFifoForAnIconGivesNoTexture) {
    Plugin plugin(scene_);
    plugin.start();
    const fs::path star = icons_ / "star.png";
    fs::remove(star);
    ASSERT_EQ(mkfifo(star.c_str(), 0600), 0);
    // If the host opened the FIFO, the test would hang here instead of failing.
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "null"), reloadNotice}));
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "null"), reloadNotice}));
    EXPECT_EQ(linesNamed(plugin.frame(), "DrawTexture"),
              Lines{"DrawTexture tex:29 1509 46 128 128 0 0xFFFFFFFF"});
}

TEST_F(ReloadOfChangedIcons, ANewSizeADeletedFileAndOneThatComesBackLoadAgain) {
    Plugin plugin(scene_);
    plugin.start();
    const fs::path star = icons_ / "star.png";
    const fs::path kept = folder_ / "star.png";
    // Kept outside the icon folder, so that the file can come back after it is deleted.
    fs::copy_file(star, kept);
    // Appended bytes after IEND: the same picture, another size, the same time on most systems.
    const auto written = fs::last_write_time(star);
    // The stream is a temporary and closes at the end of this statement. It has to be closed
    // before the old time is put back, as a later write would change the time again. The size is
    // then the one difference left.
    std::ofstream(star, std::ios::binary | std::ios::app) << "x";
    fs::last_write_time(star, written);
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "tex:46"), reloadNotice}));
    fs::remove(star);
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "null"), reloadNotice}));
    // What gave null is loaded again at every reload, until it gives a texture.
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "null"), reloadNotice}));
    fs::copy_file(kept, star);
    // The loads that gave null used up no number, so this one follows 46. It ends the retries too:
    // the next reload posts the notice alone.
    EXPECT_EQ(callsOnly(plugin.reload("")), (Lines{loadOf("star.png", "tex:47"), reloadNotice}));
    EXPECT_EQ(callsOnly(plugin.reload("")), Lines{reloadNotice});
}

// As on Windows, the plug-in's paths are found whatever the case of the folders' and files'
// letters: every icon loads, and a reload, which asks the system about each file, finds each
// unchanged.
TEST_F(ReloadOfChangedIcons, FoldersAndFilesNamedInAnotherCaseServeThePaths) {
    // The inner folder is renamed first, while its parent still has the old name; the star is then
    // reached by the new names of both.
    fs::rename(icons_, folder_ / "SAMPFUNCS" / "Weapons_Icons");
    fs::rename(folder_ / "SAMPFUNCS", folder_ / "sampfuncs");
    fs::rename(folder_ / "sampfuncs" / "Weapons_Icons" / "star.png",
               folder_ / "sampfuncs" / "Weapons_Icons" / "STAR.PNG");
    Plugin plugin(scene_);
    plugin.attach();
    const Lines loads = linesNamed(plugin.tick(), "LoadTextureFromFile");
    // The trace shows the paths as the plug-in asks for them, not as they are spelled on the disk,
    // so the usual list still holds.
    EXPECT_EQ(loads, iconLoads(1));
    EXPECT_EQ(callsOnly(plugin.reload("")), Lines{reloadNotice});
    const Lines textures = linesNamed(plugin.frame(), "DrawTexture");
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[1], "DrawTexture tex:45 1650 149 32 32 0 0xFFFFFFFF");
}

// A failed font must not end the frame early: the box, the four bordered boxes, the weapon and the
// three stars are counted to show that the drawing goes on past the missing text.
TEST(Fonts, WithoutAFontNothingIsPrintedButTheRestIsDrawn) {
    standin::Scene scene = harness::defaultScene();
    scene.missing = standin::missingFont;
    Plugin plugin(scene);
    plugin.attach();
    EXPECT_EQ(linesNamed(plugin.tick(), "CreateNewFont"),
              Lines{"CreateNewFont \"Consolas\" 14 4 -> null"});
    const Lines frame = plugin.frame();
    EXPECT_EQ(linesNamed(frame, "Print"), Lines{});
    EXPECT_EQ(linesNamed(frame, "DrawBox").size(), 1u);
    EXPECT_EQ(linesNamed(frame, "DrawBorderedBox").size(), 4u);
    EXPECT_EQ(linesNamed(frame, "DrawTexture").size(), 4u);
}

}  // namespace
