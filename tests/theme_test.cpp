// The theme through a loaded plug-in: a reload applies zorvex.ini anew, whole, with no font of its
// own, and the hide command the file names hides and shows the panel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/harness.h"

using harness::Build;
using harness::clockMasked;
using harness::linesNamed;
using harness::Plugin;
using harness::TempFile;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

const std::string reloaded = "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD Reloaded\"";
const std::string hiddenNotice = "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD hidden\"";
const std::string shownNotice = "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD shown\"";

// A plug-in started with the file's bytes as its zorvex.ini.
struct Started {
    explicit Started(const std::string& bytes, TraceLevel level = TraceLevel::effects,
                     Build build = Build::clock)
        : file(bytes), plugin(harness::defaultScene(), level, build, file.path()) {
        plugin.attach();
        startUp = plugin.tick();
    }
    TempFile file;
    Plugin plugin;
    Lines startUp;
};

Lines frameWithoutFile(TraceLevel level = TraceLevel::effects) {
    Plugin plugin(harness::defaultScene(), level);
    plugin.start();
    return clockMasked(plugin.frame());
}

Lines frameWithFile(const std::string& bytes) {
    Started run(bytes);
    return clockMasked(run.plugin.frame());
}

constexpr const char* themed =
    "layout = fit\ncorner = bottom-left\nopacity = 0.5\n[colours]\ntext = FF00FF00\n"
    "[show]\nmoney = off\n";

TEST(Reload, AppliesTheWholeFileAnew) {
    Started run(themed);
    EXPECT_EQ(clockMasked(run.plugin.frame()), frameWithFile(themed));

    // A key that is gone takes its default: only the text colour is left.
    const char* textOnly = "[colours]\ntext = FF00FF00\n";
    run.plugin.writeConfig(textOnly);
    EXPECT_EQ(linesNamed(run.plugin.reload(""), "AddChatMessage"), Lines{reloaded});
    EXPECT_EQ(clockMasked(run.plugin.frame()), frameWithFile(textOnly));

    // A file that is gone gives all defaults: the frame without a file, line for line.
    run.plugin.writeConfig(nullptr);
    EXPECT_EQ(linesNamed(run.plugin.reload(""), "AddChatMessage"), Lines{reloaded});
    EXPECT_EQ(clockMasked(run.plugin.frame()), frameWithoutFile());
}

// A FIFO named zorvex.ini is no file to read: opened for reading, it would wait for a writer
// and hang the game. The reload reads the defaults and says nothing about the file.
TEST(Reload, AFifoForTheFileIsNoFile) {
    Started run("layout = fit\n");
    run.plugin.writeConfig(nullptr);
    ASSERT_EQ(mkfifo(run.plugin.configPath().c_str(), 0600), 0);
    EXPECT_EQ(run.plugin.reload(""),
              (Lines{"> onHudReloadCommand \"\"", reloaded, "< onHudReloadCommand"}));
    EXPECT_EQ(clockMasked(run.plugin.frame()), frameWithoutFile());
    std::remove(run.plugin.configPath().c_str());
}

// The icons are unchanged, so the reload loads none of them again.
TEST(Reload, NamesTheFileFirstAndThenPostsTheReloadNotice) {
    Started run("");
    run.plugin.writeConfig("layout = fit\n[show]\nmoney = maybe\n");
    const Lines lines = run.plugin.reload("x");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "> onHudReloadCommand \"x\"");
    EXPECT_EQ(lines[1],
              "AddChatMessage 0xFFFFFFFF \"{ff9933}Zorvex: zorvex.ini line 3: bad value "
              "\\\"maybe\\\" for [show] money (on, off or auto)\"");
    EXPECT_EQ(lines[2], reloaded);
    // The good lines of the file still apply.
    EXPECT_EQ(clockMasked(run.plugin.frame()), frameWithFile("layout = fit\n"));
}

// A reload makes no font; the next frame makes the height it lacks, once: the canvas layout's 14
// after the fit layout's 21 too.
TEST(Reload, MakesNoFontAndTheNextFrameMakesTheOneItLacks) {
    Started run("layout = fit\nscale = 1.5\n");
    EXPECT_EQ(linesNamed(run.startUp, "CreateNewFont"),
              Lines{"CreateNewFont \"Consolas\" 21 4 -> font:1"});
    run.plugin.frame();
    struct Step {
        const char* file;
        const char* font;  // the font every text of the frames after the reload is printed with
        Lines made;        // the fonts the first of those frames makes
    };
    for (const Step& step : {
             Step{"layout = canvas\n", "font:2", {"CreateNewFont \"Consolas\" 14 4 -> font:2"}},
             Step{"layout = fit\nscale = 1.5\n", "font:1", {}},
             Step{"layout = fit\nscale = 2\n",
                  "font:3",
                  {"CreateNewFont \"Consolas\" 28 4 -> font:3"}},
             Step{"", "font:2", {}},
         }) {
        run.plugin.writeConfig(step.file);
        EXPECT_EQ(linesNamed(run.plugin.reload(""), "CreateNewFont"), Lines{}) << step.file;
        const Lines first = run.plugin.frame();
        const Lines second = run.plugin.frame();
        EXPECT_EQ(linesNamed(first, "CreateNewFont"), step.made) << step.file;
        EXPECT_EQ(linesNamed(second, "CreateNewFont"), Lines{}) << step.file;
        for (const Lines& frame : {first, second}) {
            for (const std::string& print : linesNamed(frame, "Print")) {
                EXPECT_EQ(print.substr(6, 6), step.font) << step.file << ": " << print;
            }
        }
    }
}

constexpr const char* withToggle = "toggle_command = /Pics\n";

TEST(ToggleCommand, IsRegisteredRightAfterHudreload) {
    Started run(withToggle);
    const Lines registered = linesNamed(run.startUp, "registerChatCommand");
    EXPECT_EQ(registered,
              (Lines{"registerChatCommand \"hudreload\"", "registerChatCommand \"pics\""}));
    const Lines calls = harness::callsOnly(run.startUp);
    const auto at = std::find(calls.begin(), calls.end(), "registerChatCommand \"hudreload\"");
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(at[1], "registerChatCommand \"pics\"");
    // Without the key, or with a bad name, start-up is as it was.
    for (const char* file : {"", "toggle_command = hudreload\n", "toggle_command = a b\n"}) {
        EXPECT_EQ(linesNamed(Started(file).startUp, "registerChatCommand"),
                  Lines{"registerChatCommand \"hudreload\""})
            << file;
    }
}

TEST(ToggleCommand, HidesAndShowsThePanel) {
    Started run(withToggle, TraceLevel::all);
    const Lines shown = run.plugin.frame();
    EXPECT_EQ(run.plugin.command("pics"), (Lines{"> onHudToggleCommand \"\"", "getSAMP", "getChat",
                                                 hiddenNotice, "< onHudToggleCommand"}));
    // A hidden frame opens and closes the bracket and asks nothing else.
    for (int frames = 0; frames < 2; ++frames) {
        EXPECT_EQ(run.plugin.frame(), (Lines{"> onPresent", "getRender", "BeginRender -> 0",
                                             "getRender", "EndRender", "< onPresent true"}));
    }
    EXPECT_EQ(linesNamed(run.plugin.command("pics"), "AddChatMessage"), Lines{shownNotice});
    EXPECT_EQ(clockMasked(run.plugin.frame()), clockMasked(shown));
}

// Read at start-up only: a reload neither registers nor renames it, and keeps the panel hidden.
TEST(ToggleCommand, HiddenPanelAndNameSurviveAReload) {
    Started run(withToggle);
    run.plugin.command("pics");
    run.plugin.writeConfig("toggle_command = other\n");
    EXPECT_EQ(linesNamed(run.plugin.reload(""), "registerChatCommand"), Lines{});
    EXPECT_EQ(run.plugin.frame(),
              (Lines{"> onPresent", "BeginRender -> 0", "EndRender", "< onPresent true"}));
    EXPECT_EQ(run.plugin.command("other"), Lines{});
    EXPECT_EQ(linesNamed(run.plugin.command("pics"), "AddChatMessage"), Lines{shownNotice});
    EXPECT_EQ(linesNamed(run.plugin.frame(), "DrawBox").size(), 1u);
}

TEST(ToggleCommand, LiteBuildHasItToo) {
    Started run(withToggle, TraceLevel::effects, Build::lite);
    EXPECT_EQ(linesNamed(run.plugin.command("pics"), "AddChatMessage"), Lines{hiddenNotice});
    EXPECT_EQ(run.plugin.frame(),
              (Lines{"> onPresent", "BeginRender -> 0", "EndRender", "< onPresent true"}));
}

}  // namespace
