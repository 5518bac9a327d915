// The motion keys over a run of frames: the trail's box and width as time passes, the blink's
// phases, the elements shown on change, and the state forgotten by a frame that draws no panel
// and by a reload. The stand-in's clock reads 1000000 at the start and moves only by wait steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness.h"

using harness::Plugin;
using harness::TempFile;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

// A frame's lines, cut down to what a row looks at.
using Summary = std::function<std::string(const Lines& frame)>;

// Steps as in the preview's --run: "frame", "wait:MS", "reload", "FIELD=VALUE" (red, money,
// stars, weapon, clip, menu). Each frame adds its summary.
Lines play(const char* file, const Scene& scene, const std::vector<std::string>& steps,
           const Summary& summary, TraceLevel level = TraceLevel::effects) {
    const TempFile config(file);
    Plugin plugin(scene, level, harness::Build::clock, config.path());
    plugin.start();
    Lines out;
    for (const std::string& step : steps) {
        if (step == "frame") {
            out.push_back(summary(plugin.frame()));
        } else if (step == "reload") {
            plugin.reload("");
        } else if (step.rfind("wait:", 0) == 0) {
            standin::advanceClock(std::stoull(step.substr(5)));
        } else {
            const auto equals = step.find('=');
            const std::string field = step.substr(0, equals);
            const std::string value = step.substr(equals + 1);
            Scene& now = standin::scene();
            if (field == "red") {
                now.red = std::stof(value);
            } else if (field == "money") {
                now.money = std::stoi(value);
            } else if (field == "stars") {
                now.stars = std::stoi(value);
            } else if (field == "weapon") {
                now.weapon = static_cast<uint8_t>(std::stoi(value));
            } else if (field == "clip") {
                now.clip = std::stoi(value);
            } else if (field == "menu") {
                now.menu = value == "1";
            } else {
                ADD_FAILURE() << "no such step: " << step;
            }
            standin::applyScene();
        }
    }
    return out;
}

// The red bar's number and boxes at 1920 x 1080, each frame's joined by " | ".
std::string redBar(const Lines& frame) {
    std::string out;
    for (const std::string& line : frame) {
        if (line.find(" 1650 77 ") == std::string::npos &&
            line.find(" 1851 72 ") == std::string::npos) {
            continue;
        }
        if (!out.empty()) out += " | ";
        out += line;
    }
    return out.empty() ? "nothing" : out;
}

struct MotionCase {
    const char* name;
    const char* file;
    float red;
    std::vector<std::string> steps;
    Lines frames;  // one summary for each frame step
};

void PrintTo(const MotionCase& row, std::ostream* out) { *out << row.name; }

class RedBar : public testing::TestWithParam<MotionCase> {};

TEST_P(RedBar, FollowsItsRulesFrameByFrame) {
    const MotionCase& row = GetParam();
    Scene scene = harness::defaultScene();
    scene.red = row.red;
    EXPECT_EQ(play(row.file, scene, row.steps, redBar), row.frames);
}

const char* const trail = "[motion]\ntrail = on\n";
// At 1920 x 1080 a canvas unit is 3 pixels wide: red 100 is 65 units (195 pixels), 70 is 45, 60
// is 38 and 40 is 25 (75 pixels).
const std::string red100 = "DrawBorderedBox 1650 77 195 16 0xFFFF0000 1 0xFF000000";
const std::string red40 = "DrawBorderedBox 1650 77 75 16 0xFFFF0000 1 0xFF000000";

INSTANTIATE_TEST_SUITE_P(
    Trail, RedBar,
    testing::Values(
        // 65 to 25: the end is 65 at the drop, 25 + 40 x 0.5 = 45 at 300 ms, and at 600 ms the
        // time is up.
        MotionCase{"DropFrom100To40",
                   "[motion]\ntrail = on\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "red=40", "frame", "wait:300", "frame", "wait:300", "frame"},
                   {red100, "DrawBox 1650 77 195 16 0xB4FFFFFF | " + red40,
                    "DrawBox 1650 77 135 16 0xB4FFFFFF | " + red40, red40}},
        // A second drop at 300 ms restarts the trail at its end then, 45 + 20 x 0.5 = 55 units,
        // not at the first drop's start: 55 at 300 ms, 25 + 30 x 0.5 = 40 at 600, gone at 900.
        MotionCase{"SecondDropDuringATrail",
                   "[motion]\ntrail = on\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "red=70", "frame", "wait:300", "red=40", "frame", "wait:300", "frame",
                    "wait:300", "frame"},
                   {red100,
                    "DrawBox 1650 77 195 16 0xB4FFFFFF | "
                    "DrawBorderedBox 1650 77 135 16 0xFFFF0000 1 0xFF000000",
                    "DrawBox 1650 77 165 16 0xB4FFFFFF | " + red40,
                    "DrawBox 1650 77 120 16 0xB4FFFFFF | " + red40, red40}},
        // A rise to 60 (38 units) at 300 ms: the trail now runs from 65 down to 38 and is at
        // 38 + 27 x 0.5 = 51.5; a rise past the trail's end ends it.
        MotionCase{"RiseDuringATrail",
                   "[motion]\ntrail = on\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "red=40", "frame", "wait:300", "red=60", "frame", "wait:100",
                    "red=100", "frame"},
                   {red100, "DrawBox 1650 77 195 16 0xB4FFFFFF | " + red40,
                    "DrawBox 1650 77 155 16 0xB4FFFFFF | "
                    "DrawBorderedBox 1650 77 114 16 0xFFFF0000 1 0xFF000000",
                    red100}},
        // The trail ends at trail_ms exactly: 1 ms before it is still drawn.
        MotionCase{"EndsAtTrailMs",
                   "[motion]\ntrail = on\ntrail_ms = 50\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "red=40", "frame", "wait:49", "frame", "wait:1", "frame"},
                   {red100, "DrawBox 1650 77 195 16 0xB4FFFFFF | " + red40,
                    "DrawBox 1650 77 77 16 0xB4FFFFFF | " + red40, red40}},
        // A frame with the menu open draws nothing and forgets: the drop behind it is a first
        // frame, without a trail.
        MotionCase{"ForgottenAfterAMenuFrame",
                   "[motion]\ntrail = on\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "menu=1", "frame", "menu=0", "red=40", "frame", "wait:100", "frame"},
                   {red100, "nothing", red40, red40}},
        // A reload forgets too, even with the same file: the running trail is gone.
        MotionCase{"ForgottenAfterAReload",
                   "[motion]\ntrail = on\n[show]\nnumbers = off\n",
                   100,
                   {"frame", "red=40", "frame", "reload", "wait:100", "frame", "red=30", "frame"},
                   {red100, "DrawBox 1650 77 195 16 0xB4FFFFFF | " + red40, red40,
                    "DrawBox 1650 77 75 16 0xB4FFFFFF | "
                    "DrawBorderedBox 1650 77 54 16 0xFFFF0000 1 0xFF000000"}},
        // A bar hidden by auto keeps following its value; its trail shows when the bar does.
        MotionCase{"HiddenByAutoKeepsItsTrail",
                   "[motion]\ntrail = on\nauto_ms = 500\n[show]\nbars = auto\nnumbers = off\n",
                   100,
                   {"frame", "wait:500", "frame", "red=40", "frame", "wait:300", "frame"},
                   {red100, "nothing", "DrawBox 1650 77 195 16 0xB4FFFFFF | " + red40,
                    "DrawBox 1650 77 135 16 0xB4FFFFFF | " + red40}}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

const std::string red40Number = "Print font:1 \"40\" 0xFFFFFFFF 1851 72 false false 0 0 0 0";
const std::string red40Warned = "Print font:1 \"40\" 0xFFFFFF00 1851 72 false false 0 0 0 0";
const std::string red40Fill = "DrawBorderedBox 1650 77 75 16 0xFFFFFF00 1 0xFF000000";

// A warning starts at the first frame that is warned, in the warn colour for half a period
// (400 ms of the default 800), in the bar's own for the next half; the border keeps its colour.
INSTANTIATE_TEST_SUITE_P(
    Warning, RedBar,
    testing::Values(MotionCase{"BlinksByHalfPeriods",
                               "[warn]\nred = 40\n[colours]\nwarn = FFFF00\n",
                               40,
                               {"frame", "wait:399", "frame", "wait:1", "frame", "wait:399",
                                "frame", "wait:1", "frame"},
                               {red40Warned + " | " + red40Fill, red40Warned + " | " + red40Fill,
                                red40Number + " | " + red40, red40Number + " | " + red40,
                                red40Warned + " | " + red40Fill}},
                    MotionCase{"StartsWhenTheBarDropsToIt",
                               "[warn]\nred = 40\nblink_ms = 200\n[colours]\nwarn = FFFF00\n",
                               41,
                               {"frame", "wait:150", "red=40", "frame", "wait:99", "frame",
                                "wait:1", "frame", "red=41", "frame"},
                               {"Print font:1 \"41\" 0xFFFFFFFF 1851 72 false false 0 0 0 0 | "
                                "DrawBorderedBox 1650 77 78 16 0xFFFF0000 1 0xFF000000",
                                red40Warned + " | " + red40Fill, red40Warned + " | " + red40Fill,
                                red40Number + " | " + red40,
                                "Print font:1 \"41\" 0xFFFFFFFF 1851 72 false false 0 0 0 0 | "
                                "DrawBorderedBox 1650 77 78 16 0xFFFF0000 1 0xFF000000"}},
                    MotionCase{"SteadyWithBlinkOff",
                               "[warn]\nred = 40\nblink = off\n[colours]\nwarn = FFFF00\n",
                               40,
                               {"frame", "wait:400", "frame", "wait:400", "frame"},
                               {red40Warned + " | " + red40Fill, red40Warned + " | " + red40Fill,
                                red40Warned + " | " + red40Fill}},
                    // Opacity applies to the warn colour as to every colour.
                    MotionCase{"WithOpacity",
                               "opacity = 0.5\n[warn]\nred = 40\n[colours]\nwarn = FFFF00\n",
                               40,
                               {"frame"},
                               {"Print font:1 \"40\" 0x80FFFF00 1851 72 false false 0 0 0 0 | "
                                "DrawBorderedBox 1650 77 75 16 0x80FFFF00 1 0x80000000"}}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// Which of the elements that take auto a frame draws, by where they are at 1920 x 1080.
std::string elements(const Lines& frame) {
    struct Mark {
        const char* name;
        std::vector<std::string> parts;  // all in one line
    };
    const Mark marks[] = {
        {"numbers", {"Print ", " 1851 "}},
        {"bars", {"DrawBorderedBox "}},
        {"icon", {"DrawTexture ", " 1509 46 "}},
        {"ammo", {"Print ", " 1515 171 "}},
        {"money", {"Print ", "\"$"}},
        {"stars", {"DrawTexture ", " 149 32 32 "}},
    };
    std::string out;
    for (const Mark& mark : marks) {
        const bool drawn =
            std::any_of(frame.begin(), frame.end(), [&mark](const std::string& line) {
                return std::all_of(mark.parts.begin(), mark.parts.end(),
                                   [&line](const std::string& part) {
                                       return line.find(part) != std::string::npos;
                                   });
            });
        if (drawn) out += out.empty() ? mark.name : std::string(" ") + mark.name;
    }
    return out.empty() ? "none" : out;
}

struct AutoCase {
    const char* name;
    const char* file;
    std::vector<std::string> steps;
    Lines frames;
};

void PrintTo(const AutoCase& row, std::ostream* out) { *out << row.name; }

class Auto : public testing::TestWithParam<AutoCase> {};

TEST_P(Auto, ShowsAnElementForAWhileAfterItsChange) {
    const AutoCase& row = GetParam();
    EXPECT_EQ(play(row.file, harness::defaultScene(), row.steps, elements), row.frames);
}

// Each element alone set to auto, beside the others on: shown at the first frame, hidden once
// auto_ms has passed, shown again on a change of what it watches, and not on another's change.
INSTANTIATE_TEST_SUITE_P(
    Rows, Auto,
    testing::Values(
        AutoCase{"Money",
                 "[show]\nmoney = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:499", "frame", "wait:1", "frame", "stars=4", "frame", "money=2000",
                  "frame"},
                 {"numbers bars icon ammo money stars", "numbers bars icon ammo money stars",
                  "numbers bars icon ammo stars", "numbers bars icon ammo stars",
                  "numbers bars icon ammo money stars"}},
        AutoCase{"Stars",
                 "[show]\nstars = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:500", "frame", "money=2000", "frame", "stars=2", "frame"},
                 {"numbers bars icon ammo money stars", "numbers bars icon ammo money",
                  "numbers bars icon ammo money", "numbers bars icon ammo money stars"}},
        // The icon and the ammunition watch the weapon, its clip and its ammunition.
        AutoCase{"IconAndAmmo",
                 "[show]\nicon = auto\nammo = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:500", "frame", "clip=29", "frame", "wait:500", "frame",
                  "weapon=24", "frame"},
                 {"numbers bars icon ammo money stars", "numbers bars money stars",
                  "numbers bars icon ammo money stars", "numbers bars money stars",
                  "numbers bars icon ammo money stars"}},
        // The bars and the numbers watch the four numbers.
        AutoCase{"BarsAndNumbers",
                 "[show]\nbars = auto\nnumbers = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:500", "frame", "money=2000", "frame", "red=40", "frame"},
                 {"numbers bars icon ammo money stars", "icon ammo money stars",
                  "icon ammo money stars", "numbers bars icon ammo money stars"}},
        // A menu frame forgets: the next drawn frame is a first frame, a change.
        AutoCase{"ForgottenAfterAMenuFrame",
                 "[show]\nmoney = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:500", "frame", "menu=1", "frame", "menu=0", "frame"},
                 {"numbers bars icon ammo money stars", "numbers bars icon ammo stars", "none",
                  "numbers bars icon ammo money stars"}},
        AutoCase{"ForgottenAfterAReload",
                 "[show]\nmoney = auto\n[motion]\nauto_ms = 500\n",
                 {"frame", "wait:500", "frame", "reload", "frame"},
                 {"numbers bars icon ammo money stars", "numbers bars icon ammo stars",
                  "numbers bars icon ammo money stars"}}),
    [](const testing::TestParamInfo<AutoCase>& info) { return std::string(info.param.name); });

// The clock is read once, first thing in a frame, and only when a key needs it.
TEST(Clock, IsReadOnceAtTheFrameStartOnlyWithAMotionKey) {
    const auto clockLines = [](const Lines& frame) {
        Lines out;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (frame[i].rfind("clock ", 0) == 0) out.push_back(std::to_string(i) + " " + frame[i]);
        }
        return out;
    };
    const auto clockOf = [&](const char* file) {
        return play(
            file, harness::defaultScene(), {"frame", "wait:25", "frame"},
            [&](const Lines& frame) {
                const Lines lines = clockLines(frame);
                std::string out;
                for (const std::string& line : lines) out += line + ";";
                return out;
            },
            TraceLevel::all);
    };
    EXPECT_EQ(clockOf(""), (Lines{"", ""}));
    EXPECT_EQ(clockOf("[warn]\nblink = off\nblink_ms = 300\n[motion]\ntrail_ms = 100\n"),
              (Lines{"", ""}));
    EXPECT_EQ(clockOf(trail), (Lines{"1 clock -> 1000000;", "1 clock -> 1000025;"}));
    EXPECT_EQ(clockOf("[warn]\nwhite = -5\n"),
              (Lines{"1 clock -> 1000000;", "1 clock -> 1000025;"}));
    EXPECT_EQ(clockOf("[show]\nstars = auto\n"),
              (Lines{"1 clock -> 1000000;", "1 clock -> 1000025;"}));
}

}  // namespace
