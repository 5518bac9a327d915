// zorvex.ini's reader on its own: what each kind of line sets, and what the one notice says; and
// the fuzz target's seeds and every failing input it found, through the same checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/config_check.h"
#include "hud/panel_elements.h"
#include "settings/config.h"
#include "tests/fuzz_inputs.h"

namespace {

// One file text and what it must give. The name becomes the last part of the test's name in gtest,
// so within one instantiation it has to be unique and made of letters and digits.
struct ConfigCase {
    const char* name;
    // A std::string rather than a literal pointer, because some rows hold zero bytes. Those rows
    // pass an explicit length, since building from the literal alone would stop at the first zero:
    // "layout = fit\n" is 13 bytes, "scale = 2" is 9, then the zero and the line end make 24.
    std::string text;
    // Stays canvas, the default, when no line sets it, when the value is bad, and when the file is
    // ignored whole even though a good "layout = fit" stands in it.
    Layout layout;
    // Compared with EXPECT_EQ, so exactly. The rows keep to values that a double holds without
    // rounding, such as 0.75 and 1.5; a value like 1.1 would rest on how the reader rounds.
    double scale;
    // The whole notice, including the "(and 2 more bad lines)" at its end; an empty string means
    // that nothing was wrong.
    const char* notice;
};

// gtest finds this overload by the row's type and prints the name in its messages. Without it a
// row would be shown as a dump of the struct's raw bytes.
void PrintTo(const ConfigCase& row, std::ostream* out) { *out << row.name; }

// Carries no state of its own. Its one test body runs over three groups of rows: Rows, Editors and
// Utf16.
class ConfigLines : public testing::TestWithParam<ConfigCase> {};

// A Config as text that names the settings differing from the defaults, so an untouched Config
// gives "". The tests compare Configs through it, which means that a difference it does not show
// goes unnoticed here.
std::string changesOf(const Config& config) {
    // describeChanges cuts its text to the buffer. A row whose list ran past 511 characters would
    // be compared by its first 511 alone, so longer rows need a larger buffer.
    char text[512];
    describeChanges(config, text, sizeof text);
    return text;
}

// Read with a sink, the file gives the same settings and notice; the notice names the first line
// the sink heard, and counts the others.
void expectTheSinkAgrees(const std::string& text, const Config& config, const char* notice) {
    // Holds copies of the texts, so they stay valid once the parse has returned.
    std::vector<std::string> heard;
    auto keep = [&](const BadLine& line) { heard.emplace_back(line.text); };
    // A fresh problem for the second parse, so that its notice cannot be one left over from the
    // caller's parse.
    ConfigProblem told;
    const Config read = parseConfig(text.data(), text.size(), told, badLinesTo(keep));
    EXPECT_STREQ(told.text, notice);
    EXPECT_EQ(changesOf(read), changesOf(config));
    // No line heard has to mean no notice. The early return is also needed because front() below
    // is undefined on an empty vector.
    if (heard.empty()) {
        EXPECT_STREQ(notice, "");
        return;
    }
    // Rebuilds the notice from what the sink heard. One line gives its text alone, two add " (and
    // 1 more bad line)", and three add " (and 2 more bad lines)", so the count is one less than
    // the lines heard and the plural begins at three heard.
    std::string expected = heard.front();
    if (heard.size() > 1) {
        expected += " (and " + std::to_string(heard.size() - 1) + " more bad line" +
                    (heard.size() == 2 ? ")" : "s)");
    }
    // One side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(notice, expected);
}

// Parses twice: first without a sink, checked against the row, then with one inside
// expectTheSinkAgrees, checked against the first result. A failure in the second half alone
// therefore points at the sink's path and not at the row.
TEST_P(ConfigLines, SetWhatTheyNameAndReportTheFirstBadLine) {
    const ConfigCase& row = GetParam();
    ConfigProblem problem;
    const Config config = parseConfig(row.text.data(), row.text.size(), problem);
    EXPECT_EQ(config.layout, row.layout);
    EXPECT_EQ(config.scale, row.scale);
    EXPECT_STREQ(problem.text, row.notice);
    expectTheSinkAgrees(row.text, config, problem.text);
}

// The parentheses matter: with braces std::string would take the two values as a list of
// characters instead of a count and a fill.
std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// Short names for the table's columns. Canvas is what a row expects when its text never sets a
// layout.
const Layout canvas = Layout::canvas;
const Layout fit = Layout::fit;

INSTANTIATE_TEST_SUITE_P(
    Rows, ConfigLines,
    testing::Values(
        ConfigCase{"Empty", "", canvas, 1, ""},
        ConfigCase{"OnlyComments", "; a comment\n# another\n\n   \n", canvas, 1, ""},
        ConfigCase{"Fit", "layout = fit\n", fit, 1, ""},
        ConfigCase{"SectionCommentsAndScale",
                   "; mine\n[zorvex]\nlayout=fit\n# bigger\nscale = 1.5\n", fit, 1.5, ""},
        ConfigCase{"Crlf", "[zorvex]\r\nlayout = fit\r\nscale = 2\r\n", fit, 2, ""},
        ConfigCase{"TabsAndNoFinalNewline", "\t layout\t=\tfit \t\n  scale=0.75", fit, 0.75, ""},
        ConfigCase{"AnyCase", "[ZorVex]\nLAYOUT = Fit\n", fit, 1, ""},
        ConfigCase{"ByteOrderMark", "\xEF\xBB\xBFlayout = fit\n", fit, 1, ""},
        ConfigCase{"LastLineWins", "layout = fit\nlayout = canvas\n", canvas, 1, ""},
        ConfigCase{"ScaleEdges", "scale = 0.5\nscale = 3\n", canvas, 3, ""},
        ConfigCase{"NoEquals", "layout = fit\nwide screen please\n", fit, 1,
                   "zorvex.ini line 2: expected key = value, not \"wide screen please\""},
        ConfigCase{"NoKey", " = fit\n", canvas, 1,
                   "zorvex.ini line 1: expected key = value, not \"= fit\""},
        ConfigCase{"UnknownKey", "layout = fit\n\nsclae = 2\n", fit, 1,
                   "zorvex.ini line 3: unknown key \"sclae\""},
        ConfigCase{"BadLayout", "layout = wide\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"wide\" for layout (canvas or fit)"},
        ConfigCase{"EmptyValue", "layout =\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"\" for layout (canvas or fit)"},
        ConfigCase{"ScaleTooLarge", "layout = fit\nscale = 3.01\n", fit, 1,
                   "zorvex.ini line 2: bad value \"3.01\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleTooSmall", "scale = 0.49", canvas, 1,
                   "zorvex.ini line 1: bad value \"0.49\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleNotANumber", "scale = nan", canvas, 1,
                   "zorvex.ini line 1: bad value \"nan\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleInfinite", "scale = inf", canvas, 1,
                   "zorvex.ini line 1: bad value \"inf\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleWithExponent", "scale = 1e0", canvas, 1,
                   "zorvex.ini line 1: bad value \"1e0\" for scale (0.5 to 3)"},
        ConfigCase{"ScaleWithUnit", "scale = 2x", canvas, 1,
                   "zorvex.ini line 1: bad value \"2x\" for scale (0.5 to 3)"},
        ConfigCase{"FormatInValue", "layout = %n%n%s%x\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"%n%n%s%x\" for layout (canvas or fit)"},
        ConfigCase{"FormatInKey", "%n%s = 1\n", canvas, 1,
                   "zorvex.ini line 1: unknown key \"%n%s\""},
        ConfigCase{"QuotedSafely", "layout = say \"caf\xC3\xA9\"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"say 'caf?\?'\" for layout (canvas or fit)"},
        ConfigCase{
            "LongTextCut", "layout = " + repeated('w', 100), canvas, 1,
            "zorvex.ini line 1: bad value \"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...\" for layout "
            "(canvas or fit)"},
        ConfigCase{"SeveralBadLines", "sclae = 2\nlayout = fit\nwide\nscale = 9\n", fit, 1,
                   "zorvex.ini line 1: unknown key \"sclae\" (and 2 more bad lines)"},
        ConfigCase{"TwoBadLines", "a = 1\nb = 2\n", canvas, 1,
                   "zorvex.ini line 1: unknown key \"a\" (and 1 more bad line)"},
        ConfigCase{"OtherSectionIsNotOurs", "[other]\nlayout = fit\n[zorvex]\nscale = 2\n", canvas,
                   2, "zorvex.ini line 1: unknown section \"[other]\""},
        ConfigCase{"BrokenSection", "[zorvex\nlayout = fit\n", canvas, 1,
                   "zorvex.ini line 1: section \"[zorvex\" lacks its closing ]; its 1 key is "
                   "ignored"},
        ConfigCase{"LargestFile", "layout = fit\n" + repeated(';', maxConfigBytes - 13), fit, 1,
                   ""},
        ConfigCase{"OneByteTooLarge", "layout = fit\n" + repeated(';', maxConfigBytes - 12), canvas,
                   1, "zorvex.ini is over 64 KiB; ignored"},
        ConfigCase{"NulByte", std::string("layout = fit\nscale = 2\0\n", 24), canvas, 1,
                   "zorvex.ini is not text (byte 0x00 on line 2); ignored"},
        ConfigCase{"ControlByte", "layout = fit\x1b\n", canvas, 1,
                   "zorvex.ini is not text (byte 0x1B on line 1); ignored"}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// Like ConfigCase, but the expected settings are one text instead of a column for each field, so a
// row can cover any key and also shows that no other listed setting moved.
struct KeyCase {
    const char* name;
    // A key before the first header counts as one of [zorvex], which is why many rows start
    // without a header.
    std::string text;
    const char* changes;  // describeChanges of what the file set
    // Line numbers in it count from 1 and include headers, blank lines and comments.
    const char* notice;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

// The TEST_P cases run under the names Rows/Keys and PlaceAndArea/Keys. The plain TEST(Keys, ...)
// cases further down merely share the suite's name; they take no parameter and do not use this
// class.
class Keys : public testing::TestWithParam<KeyCase> {};

// Each key's good values land, as describeChanges writes them back; each bad one keeps the default
// and is named.
TEST_P(Keys, SetTheirValueOrNameTheLine) {
    const KeyCase& row = GetParam();
    ConfigProblem problem;
    const Config config = parseConfig(row.text.data(), row.text.size(), problem);
    // An empty expected text is a check too: it shows that a refused value left its default in
    // place, or that a value was set back to the default.
    EXPECT_EQ(changesOf(config), row.changes);
    EXPECT_STREQ(problem.text, row.notice);
    expectTheSinkAgrees(row.text, config, problem.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Keys,
    testing::Values(
        KeyCase{"Nothing", "", "", ""},
        KeyCase{"EveryDefault",
                "layout = canvas\nscale = 1\ncorner = top-right\noffset_x = 0\noffset_y = 0\n"
                "opacity = 1\n[colours]\nbackground = 96000000\norange = FFFF8000\n"
                "blue = FF3399FF\nred = FFFF0000\nwhite = FFFFFFFF\nborder = FF000000\n"
                "text = FFFFFFFF\nmoney = FF00CC00\nicon = FFFFFFFF\nstar = FFFFFFFF\n[show]\n"
                "background = on\nbars = on\nnumbers = on\nicon = on\nammo = on\nmoney = on\n"
                "stars = on\nname = on\nclock = on\n[clock]\nhours = 24\nseconds = on\n"
                "[colours]\ntrail = B4FFFFFF\nwarn = FFFFFFFF\n[motion]\ntrail = off\n"
                "trail_ms = 600\nauto_ms = 4000\n[warn]\norange = off\nblue = off\nred = off\n"
                "white = off\nblink = on\nblink_ms = 800\n",
                "", ""},
        KeyCase{"LayoutAndScale", "layout = fit\nscale = 1.5\n", "layout = fit, scale = 1.5", ""},
        KeyCase{"Corners", "layout = fit\ncorner = Bottom-Left\n",
                "layout = fit, corner = bottom-left", ""},
        KeyCase{"EveryCorner",
                "layout = fit\ncorner = bottom-left\ncorner = top-left\ncorner = BOTTOM-RIGHT\n",
                "layout = fit, corner = bottom-right", ""},
        KeyCase{"BadCorner", "layout = fit\ncorner = left\n", "layout = fit",
                "zorvex.ini line 2: bad value \"left\" for corner (top-right, top-left, "
                "bottom-right or bottom-left)"},
        KeyCase{"OffsetsAtTheirEnds", "layout = fit\noffset_x = -1920\noffset_y = +1080\n",
                "layout = fit, offset_x = -1920, offset_y = 1080", ""},
        KeyCase{"OffsetZeroWithSign", "layout = fit\noffset_x = -0\noffset_y = +7\n",
                "layout = fit, offset_y = 7", ""},
        KeyCase{"OffsetXPastItsEnd", "layout = fit\noffset_x = 1921\n", "layout = fit",
                "zorvex.ini line 2: bad value \"1921\" for offset_x (-1920 to 1920)"},
        KeyCase{"OffsetYPastItsEnd", "layout = fit\noffset_y = -1081\n", "layout = fit",
                "zorvex.ini line 2: bad value \"-1081\" for offset_y (-1080 to 1080)"},
        KeyCase{"OffsetHuge", "layout = fit\noffset_y = 99999999999999999999999\n", "layout = fit",
                "zorvex.ini line 2: bad value \"99999999999999999999999\" for offset_y (-1080 to "
                "1080)"},
        KeyCase{"OffsetForms", "layout = fit\noffset_x = 1.5\noffset_x = --3\noffset_x = -\n",
                "layout = fit",
                "zorvex.ini line 2: bad value \"1.5\" for offset_x (-1920 to 1920) (and 2 more "
                "bad lines)"},
        KeyCase{"OffsetWithSpaceAfterSign", "layout = fit\noffset_x = - 3\n", "layout = fit",
                "zorvex.ini line 2: bad value \"- 3\" for offset_x (-1920 to 1920)"},
        // Needs-fit keys in the canvas layout, named once the whole file is read.
        KeyCase{"CornerInCanvas", "corner = bottom-left\n", "",
                "zorvex.ini line 1: \"corner\" needs layout = fit"},
        KeyCase{"OffsetInCanvas", "layout = canvas\noffset_y = 40\noffset_x = 3\n", "",
                "zorvex.ini line 2: \"offset_y\" needs layout = fit"},
        KeyCase{"FirstFitOnlyLineOfTheFile", "offset_x = 5\ncorner = top-left\noffset_x = 9\n", "",
                "zorvex.ini line 1: \"offset_x\" needs layout = fit"},
        KeyCase{"FitOnlyLineSetBackLater", "corner = top-left\ncorner = top-right\n", "",
                "zorvex.ini line 1: \"corner\" needs layout = fit"},
        KeyCase{"FitLaterInTheFile", "corner = top-left\nlayout = fit\n",
                "layout = fit, corner = top-left", ""},
        KeyCase{"DefaultCornerInCanvasIsSilent", "corner = top-right\noffset_x = 0\n", "", ""},
        KeyCase{"ScaleInCanvasIsSilent", "scale = 2\n", "scale = 2", ""},
        KeyCase{"NeedsFitAfterAnEarlierBadLine", "bogus = 1\ncorner = top-left\n", "",
                "zorvex.ini line 1: unknown key \"bogus\" (and 1 more bad line)"},
        KeyCase{"NeedsFitBeforeALaterBadLine", "corner = top-left\nbogus = 1\n", "",
                "zorvex.ini line 1: \"corner\" needs layout = fit (and 1 more bad line)"},
        KeyCase{"Opacity", "opacity = 0.41\n", "opacity = 0.41", ""},
        KeyCase{"OpacityForms", "opacity = 0\nopacity = 0.5\nopacity = 1.000\nopacity = 0.050\n",
                "opacity = 0.05", ""},
        KeyCase{"OpacityZero", "opacity = 0.000\n", "opacity = 0", ""},
        KeyCase{"OpacityAboveOne", "opacity = 1.001\n", "",
                "zorvex.ini line 1: bad value \"1.001\" for opacity (0 to 1, at most 3 decimals)"},
        KeyCase{"OpacityFourDecimals", "opacity = 0.1234\n", "",
                "zorvex.ini line 1: bad value \"0.1234\" for opacity (0 to 1, at most 3 "
                "decimals)"},
        KeyCase{"OpacityFormsRefused", "opacity = .5\nopacity = 1.\nopacity = -0\nopacity = 2\n",
                "",
                "zorvex.ini line 1: bad value \".5\" for opacity (0 to 1, at most 3 decimals) "
                "(and 3 more bad lines)"},
        KeyCase{"ToggleCommand", "toggle_command = /HidePanel_2\n", "toggle_command = hidepanel_2",
                ""},
        KeyCase{"ToggleCommandFifteen", "toggle_command = abcdefghijklmno\n",
                "toggle_command = abcdefghijklmno", ""},
        KeyCase{"ToggleCommandSixteen", "toggle_command = abcdefghijklmnop\n", "",
                "zorvex.ini line 1: bad value \"abcdefghijklmnop\" for toggle_command (1 to 15 "
                "of a-z 0-9 _, not hudreload)"},
        KeyCase{"ToggleCommandWithSpace", "toggle_command = hide hud\n", "",
                "zorvex.ini line 1: bad value \"hide hud\" for toggle_command (1 to 15 of a-z "
                "0-9 _, not hudreload)"},
        KeyCase{"ToggleCommandReload", "toggle_command = /HudReload\n", "",
                "zorvex.ini line 1: bad value \"/HudReload\" for toggle_command (1 to 15 of a-z "
                "0-9 _, not hudreload)"},
        KeyCase{"ToggleCommandSlashOnly", "toggle_command = /\ntoggle_command = //x\n", "",
                "zorvex.ini line 1: bad value \"/\" for toggle_command (1 to 15 of a-z 0-9 _, "
                "not hudreload) (and 1 more bad line)"},
        KeyCase{"ColoursBothSpellings",
                "[colours]\ntext = FF00FF00\n[Colors]\nMONEY = 0x80abcdef\n",
                "[colours] text = FF00FF00, [colours] money = 80ABCDEF", ""},
        KeyCase{"ColourForms",
                "[colours]\nbackground = #123456\norange = 0X00ff8000\nblue = aabbcc\n",
                "[colours] background = FF123456, [colours] orange = 00FF8000, [colours] blue = "
                "FFAABBCC",
                ""},
        KeyCase{"EveryColour",
                "[colors]\nbackground=1\nbackground=01020304\norange=02030405\nblue=03040506\n"
                "red=04050607\nwhite=05060708\nborder=06070809\ntext=0708090A\nmoney=08090A0B\n"
                "icon=090A0B0C\nstar=0A0B0C0D\n",
                "[colours] background = 01020304, [colours] orange = 02030405, [colours] blue = "
                "03040506, [colours] red = 04050607, [colours] white = 05060708, [colours] border "
                "= 06070809, [colours] text = 0708090A, [colours] money = 08090A0B, [colours] "
                "icon = 090A0B0C, [colours] star = 0A0B0C0D",
                "zorvex.ini line 2: bad value \"1\" for [colours] background (AARRGGBB or "
                "RRGGBB)"},
        KeyCase{"ColourSevenDigits", "[colours]\nred = FF00000\n", "",
                "zorvex.ini line 2: bad value \"FF00000\" for [colours] red (AARRGGBB or RRGGBB)"},
        KeyCase{"ColourNotHex", "[colours]\nred = GG000000\n", "",
                "zorvex.ini line 2: bad value \"GG000000\" for [colours] red (AARRGGBB or RRGGBB)"},
        KeyCase{"ColourTwoPrefixes", "[colours]\nred = #0xFF0000\n", "",
                "zorvex.ini line 2: bad value \"#0xFF0000\" for [colours] red (AARRGGBB or "
                "RRGGBB)"},
        KeyCase{"UnknownColour", "[colours]\npurple = FF00FF\n", "",
                "zorvex.ini line 2: unknown key \"purple\" in [colours]"},
        KeyCase{"UnknownColourSpelledColors", "[colors]\npurple = FF00FF\n", "",
                "zorvex.ini line 2: unknown key \"purple\" in [colours]"},
        KeyCase{"ShowWords",
                "[show]\nbackground = off\nbars = NO\nnumbers = false\nicon = 0\nammo = Off\n"
                "money = off\nstars = off\nname = off\nclock = off\n",
                "[show] background = off, [show] bars = off, [show] numbers = off, [show] icon = "
                "off, [show] ammo = off, [show] money = off, [show] stars = off, [show] name = "
                "off, [show] clock = off",
                ""},
        KeyCase{"ShowOnAgain",
                "[show]\nmoney = off\nmoney = yes\nstars = 0\nstars = true\n"
                "name = 0\nname = 1\nclock = off\nclock = ON\n",
                "", ""},
        KeyCase{"ShowBadWord", "[show]\nmoney = hidden\n", "",
                "zorvex.ini line 2: bad value \"hidden\" for [show] money (on, off or auto)"},
        KeyCase{"UnknownShowKey", "[show]\nhealth = off\n", "",
                "zorvex.ini line 2: unknown key \"health\" in [show]"},
        KeyCase{"Clock", "[clock]\nhours = 12\nseconds = off\n",
                "[clock] hours = 12, [clock] seconds = off", ""},
        KeyCase{"ClockHoursThirteen", "[clock]\nhours = 13\n", "",
                "zorvex.ini line 2: bad value \"13\" for [clock] hours (24 or 12)"},
        KeyCase{"ClockSecondsBadWord", "[clock]\nseconds = some\n", "",
                "zorvex.ini line 2: bad value \"some\" for [clock] seconds (on or off)"},
        KeyCase{"UnknownClockKey", "[clock]\nformat = %H\n", "",
                "zorvex.ini line 2: unknown key \"format\" in [clock]"},
        KeyCase{"ShowAuto",
                "[show]\nbars = auto\nnumbers = AUTO\nicon = auto\nammo = auto\nmoney = auto\n"
                "stars = auto\n",
                "[show] bars = auto, [show] numbers = auto, [show] icon = auto, [show] ammo = "
                "auto, [show] money = auto, [show] stars = auto",
                ""},
        KeyCase{"ShowAutoOnlyWhereItWatches", "[show]\nname = auto\nclock = auto\n", "",
                "zorvex.ini line 2: bad value \"auto\" for [show] name (on or off) (and 1 more "
                "bad line)"},
        KeyCase{"Motion", "[motion]\ntrail = on\ntrail_ms = 50\nauto_ms = 60000\n",
                "[motion] trail = on, [motion] trail_ms = 50, [motion] auto_ms = 60000", ""},
        KeyCase{"MotionAtTheOtherEnds", "[motion]\ntrail_ms = 5000\nauto_ms = 500\n",
                "[motion] trail_ms = 5000, [motion] auto_ms = 500", ""},
        KeyCase{"TrailBadWord", "[motion]\ntrail = fade\n", "",
                "zorvex.ini line 2: bad value \"fade\" for [motion] trail (on or off)"},
        KeyCase{"TrailMsBelow", "[motion]\ntrail_ms = 49\n", "",
                "zorvex.ini line 2: bad value \"49\" for [motion] trail_ms (50 to 5000)"},
        KeyCase{"TrailMsAbove", "[motion]\ntrail_ms = 5001\n", "",
                "zorvex.ini line 2: bad value \"5001\" for [motion] trail_ms (50 to 5000)"},
        KeyCase{"AutoMsBelow", "[motion]\nauto_ms = 499\n", "",
                "zorvex.ini line 2: bad value \"499\" for [motion] auto_ms (500 to 60000)"},
        KeyCase{"AutoMsAbove", "[motion]\nauto_ms = 60001\n", "",
                "zorvex.ini line 2: bad value \"60001\" for [motion] auto_ms (500 to 60000)"},
        KeyCase{"UnknownMotionKey", "[motion]\nease = on\n", "",
                "zorvex.ini line 2: unknown key \"ease\" in [motion]"},
        KeyCase{"Warnings",
                "[warn]\norange = -100000\nblue = 100000\nred = 25\nwhite = +0\nblink = off\n"
                "blink_ms = 200\n",
                "[warn] orange = -100000, [warn] blue = 100000, [warn] red = 25, [warn] white = "
                "0, [warn] blink = off, [warn] blink_ms = 200",
                ""},
        KeyCase{"WarningsOffAgain", "[warn]\nred = 25\nred = OFF\nblink_ms = 5000\n",
                "[warn] blink_ms = 5000", ""},
        KeyCase{"WarningBelow", "[warn]\nred = -100001\n", "",
                "zorvex.ini line 2: bad value \"-100001\" for [warn] red (-100000 to 100000, or "
                "off)"},
        KeyCase{"WarningAbove", "[warn]\norange = 100001\n", "",
                "zorvex.ini line 2: bad value \"100001\" for [warn] orange (-100000 to 100000, or "
                "off)"},
        KeyCase{"WarningNotANumber", "[warn]\nblue = low\n", "",
                "zorvex.ini line 2: bad value \"low\" for [warn] blue (-100000 to 100000, or off)"},
        KeyCase{"WarningFraction", "[warn]\nwhite = 2.5\n", "",
                "zorvex.ini line 2: bad value \"2.5\" for [warn] white (-100000 to 100000, or "
                "off)"},
        KeyCase{"BlinkBadWord", "[warn]\nblink = fast\n", "",
                "zorvex.ini line 2: bad value \"fast\" for [warn] blink (on or off)"},
        KeyCase{"BlinkMsBelow", "[warn]\nblink_ms = 199\n", "",
                "zorvex.ini line 2: bad value \"199\" for [warn] blink_ms (200 to 5000)"},
        KeyCase{"BlinkMsAbove", "[warn]\nblink_ms = 5001\n", "",
                "zorvex.ini line 2: bad value \"5001\" for [warn] blink_ms (200 to 5000)"},
        KeyCase{"UnknownWarnKey", "[warn]\nmoney = 100\n", "",
                "zorvex.ini line 2: unknown key \"money\" in [warn]"},
        KeyCase{"MotionColours", "[colours]\ntrail = 80FF0000\nwarn = FFFF00\n",
                "[colours] trail = 80FF0000, [colours] warn = FFFFFF00", ""},
        KeyCase{"TrailColourBad", "[colours]\ntrail = fading\n", "",
                "zorvex.ini line 2: bad value \"fading\" for [colours] trail (AARRGGBB or "
                "RRGGBB)"},
        KeyCase{"WarnColourBad", "[colours]\nwarn = FFFF00F\n", "",
                "zorvex.ini line 2: bad value \"FFFF00F\" for [colours] warn (AARRGGBB or "
                "RRGGBB)"},
        // Keys belong to their section: a colour's name in [zorvex] is not one of its keys.
        KeyCase{"KeyOfAnotherSection", "text = FF00FF00\n[show]\nlayout = fit\n", "",
                "zorvex.ini line 1: unknown key \"text\" (and 1 more bad line)"},
        KeyCase{"BackToZorvex", "[clock]\nhours = 12\n[zorvex]\nlayout = fit\n",
                "layout = fit, [clock] hours = 12", ""}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Fields that describeChanges does not show apart: the opaque alpha of six digits, the exact
// thousandths, the lower-case name.
TEST(Keys, LandWhereTheFrameReadsThem) {
    // Each value is spelled unlike the form it is stored in: a leading slash and a capital in the
    // command, six lower-case digits for the colour, "no" for off. The checks below then show the
    // conversion and not just a copy.
    const std::string text =
        "layout = fit\ncorner = bottom-left\noffset_x = -12\nopacity = 0.41\n"
        "toggle_command = /Pics\n[colours]\ntext = 00ff00\n[show]\nstars = no\n[clock]\n"
        "hours = 12\n";
    ConfigProblem problem;
    const Config config = parseConfig(text.data(), text.size(), problem);
    // Checked first, since a refused line would leave its default behind and make the later
    // expectations fail for a less obvious reason.
    EXPECT_STREQ(problem.text, "");
    EXPECT_EQ(config.corner, Corner::bottomLeft);
    EXPECT_EQ(config.offsetX, -12);
    // Held as a whole number of thousandths: 0.41 is 410. That makes an exact comparison possible
    // and fits the limit of 3 decimals that the opacity notice states.
    EXPECT_EQ(config.opacity, 410);
    // Stored without the slash and in lower case, so "/Pics" becomes "pics".
    EXPECT_STREQ(config.toggleCommand, "pics");
    // Six digits are RRGGBB and the missing alpha becomes FF: 00ff00 turns into FF00FF00.
    EXPECT_EQ(config.colours.text, 0xFF00FF00u);
    EXPECT_EQ(config.show.stars, Visibility::off);
    // Not in the text, so it shows that setting stars left its neighbour in [show] at the default.
    EXPECT_EQ(config.show.money, Visibility::on);
    EXPECT_TRUE(config.twelveHour);
}

// The longest form of every bad-value notice, a 32-byte quote on the largest file's last line,
// fits the notice whole.
TEST(Keys, EveryNoticeFitsWithTheLongestQuote) {
    // Pairs of section header and key. An empty header leaves the key in [zorvex]. One key stands
    // for others with the same kind of notice, as background does for the colours.
    const std::pair<const char*, const char*> keys[] = {
        {"", "corner"},           {"", "offset_x"},       {"", "offset_y"},
        {"", "opacity"},          {"", "toggle_command"}, {"[colours]", "background"},
        {"[show]", "background"}, {"[clock]", "hours"},   {"[clock]", "seconds"},
        {"", "layout"},           {"", "scale"}};
    for (const auto& [section, key] : keys) {
        // With no section this is just a blank first line, so both kinds of pair take the same
        // path from here.
        std::string text = std::string(section) + "\n";
        // Brings the text to exactly maxConfigBytes - 200 bytes. Filling with line ends instead of
        // one long comment drives the line number up to five digits, the widest that a file of 64
        // KiB can need here. The 200 bytes left over are ample for the last line: the longest, for
        // toggle_command, takes 14 + 3 + 40 + 1 = 58.
        text += std::string(maxConfigBytes - 200 - text.size(), '\n');
        // Forty bytes are more than the 32 a notice quotes, so the cut mark "..." is added and the
        // quote reaches its full length. The value is also wrong for every key in the list.
        text += std::string(key) + " = " + std::string(40, 'v') + "\n";
        ConfigProblem problem;
        parseConfig(text.data(), text.size(), problem);
        const std::string notice = problem.text;
        // A bad-value notice ends with the allowed values in parentheses, so a missing ")" means
        // that the text was cut. There is a single bad line, so the ")" cannot come from a count
        // of further ones.
        EXPECT_EQ(notice.back(), ')') << notice;
        // Looks for the quote's end as well: 32 v's, the dots and the closing quotation mark have
        // to stand together.
        EXPECT_NE(notice.find(std::string(32, 'v') + "...\""), std::string::npos) << notice;
    }
}

// Expects the sink's calls instead of the notice. The texts here carry no "(and 1 more bad line)",
// because the sink hears each line by itself.
struct BadLineCase {
    const char* name;
    std::string text;
    std::vector<std::pair<unsigned long, std::string>> lines;  // what the sink hears, in order
};

void PrintTo(const BadLineCase& row, std::ostream* out) { *out << row.name; }

// The settings are not checked by this suite; ConfigLines and Keys do that for the same kinds of
// line.
class EveryBadLine : public testing::TestWithParam<BadLineCase> {};

// Each bad line once, in the file's order, as the notice would name it alone.
TEST_P(EveryBadLine, ReachesTheSinkInTheFilesOrder) {
    const BadLineCase& row = GetParam();
    std::vector<std::pair<unsigned long, std::string>> heard;
    // Keeps the number beside the text, so a line reported under the wrong number fails even if
    // its text reads correctly.
    auto keep = [&](const BadLine& line) { heard.emplace_back(line.number, line.text); };
    ConfigProblem problem;
    parseConfig(row.text.data(), row.text.size(), problem, badLinesTo(keep));
    // Compares order, numbers, texts and length at once, so a line heard twice or out of turn
    // fails.
    EXPECT_EQ(heard, row.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EveryBadLine,
    testing::Values(
        BadLineCase{"None", "layout = fit\n[colours]\ntext = 00FF00\n", {}},
        BadLineCase{"Empty", "", {}},
        BadLineCase{"One", "sclae = 2\n", {{1, "zorvex.ini line 1: unknown key \"sclae\""}}},
        BadLineCase{"EachKind",
                    "sclae = 2\nlayout = fit\nwide\nscale = 9\n[other]\nx = 1\n[show]\nhp = 0\n",
                    {{1, "zorvex.ini line 1: unknown key \"sclae\""},
                     {3, "zorvex.ini line 3: expected key = value, not \"wide\""},
                     {4, "zorvex.ini line 4: bad value \"9\" for scale (0.5 to 3)"},
                     {5, "zorvex.ini line 5: unknown section \"[other]\""},
                     {8, "zorvex.ini line 8: unknown key \"hp\" in [show]"}}},
        // Known only once the whole file is read, and still heard in its place.
        BadLineCase{"NeedsFitBetweenOthers",
                    "bogus = 1\ncorner = top-left\nscale = 0\n",
                    {{1, "zorvex.ini line 1: unknown key \"bogus\""},
                     {2, "zorvex.ini line 2: \"corner\" needs layout = fit"},
                     {3, "zorvex.ini line 3: bad value \"0\" for scale (0.5 to 3)"}}},
        BadLineCase{"NeedsFitOnceForItsFirstLine",
                    "offset_x = 5\ncorner = top-left\noffset_x = 9\n",
                    {{1, "zorvex.ini line 1: \"offset_x\" needs layout = fit"}}},
        BadLineCase{"NeedsFitMetLater",
                    "corner = top-left\nlayout = fit\nx = 1\n",
                    {{3, "zorvex.ini line 3: unknown key \"x\""}}},
        // Named once the section is over, in its place all the same.
        BadLineCase{"UnclosedSectionBetweenOthers",
                    "bogus = 1\n[colours\ntext = 00FF00\n[zorvex]\nscale = 0\n",
                    {{1, "zorvex.ini line 1: unknown key \"bogus\""},
                     {2,
                      "zorvex.ini line 2: section \"[colours\" lacks its closing ]; its 1 key is "
                      "ignored"},
                     {5, "zorvex.ini line 5: bad value \"0\" for scale (0.5 to 3)"}}},
        BadLineCase{"TooLarge",
                    repeated(';', maxConfigBytes + 1),
                    {{0, "zorvex.ini is over 64 KiB; ignored"}}},
        BadLineCase{"NotText",
                    std::string("x = 1\nscale = 2\0\ny = 2\n", 22),
                    {{2, "zorvex.ini is not text (byte 0x00 on line 2); ignored"}}}),
    [](const testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

// Valid UTF-8 as Notepad's "Unicode" (little-endian) or "Unicode big endian".
std::string utf16(const std::string& utf8, bool bigEndian) {
    // Receives the two-byte mark and then the text, so "fit" becomes 2 + 3 * 2 = 8 bytes. Callers
    // that join several pieces drop the mark from the later ones with substr(2).
    std::string out;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
    // function that returns a string. After a failure the caller goes on with whatever is in out.
    EXPECT_TRUE(configcheck::utf16From(utf8, bigEndian, out)) << "not UTF-8: " << utf8;
    return out;
}

// What one parse produced, gathered in a value, so that two readings can be compared with a single
// EXPECT_EQ.
struct Reading {
    std::string changes;
    std::string notice;
    std::vector<std::pair<unsigned long, std::string>> lines;
    // EXPECT_EQ needs this operator. A member added to the struct has to be added here too, or a
    // difference in it would pass.
    bool operator==(const Reading& other) const {
        return changes == other.changes && notice == other.notice && lines == other.lines;
    }
};

// Prints how many bad lines there are and not their texts, which keeps a failure message short;
// the notice already shows the first one.
void PrintTo(const Reading& read, std::ostream* out) {
    *out << "changes \"" << read.changes << "\", notice \"" << read.notice << "\", "
         << read.lines.size() << " bad lines";
}

// Always parses with a sink, so the settings, the notice and the lines come from the same pass
// over the text.
Reading readingOf(const std::string& text) {
    Reading read;
    auto keep = [&](const BadLine& line) { read.lines.emplace_back(line.number, line.text); };
    ConfigProblem problem;
    read.changes = changesOf(parseConfig(text.data(), text.size(), problem, badLinesTo(keep)));
    // Has to come after the parse above, which is what fills problem.
    read.notice = problem.text;
    return read;
}

// Has no expected result: the reading of the UTF-8 text serves as the expectation for both UTF-16
// forms.
struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

// Shows only that the encodings agree. What a text should give is left to the suites above, so a
// fault common to all three readings would not appear here.
class Utf16Files : public testing::TestWithParam<TextCase> {};

// The settings, the notice and every bad line, byte for byte those of the file in UTF-8.
TEST_P(Utf16Files, ReadAsTheSameFileInUtf8) {
    const std::string& text = GetParam().text;
    // Computed once and used as the measure for both byte orders.
    const Reading utf8 = readingOf(text);
    EXPECT_EQ(readingOf(utf16(text, false)), utf8);
    EXPECT_EQ(readingOf(utf16(text, true)), utf8);
}

// Texts are valid UTF-8, as utf16 demands, even where the reader refuses them, so the refusals are
// compared too. In FourByteCharacterInAValue the literal is split before "fit" because f is a
// hexadecimal digit and would be read as part of the \xAE escape. NulCharacter gives its length
// for the embedded zero: 13 + 1 + 1 = 15.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf16Files,
    testing::Values(
        TextCase{"Empty", ""},
        TextCase{
            "Theme",
            "; mine\r\n[zorvex]\r\nlayout = fit\r\ncorner = bottom-left\r\nscale = 1.5\r\n"
            "[colours]\r\ntext = 00FF00\r\n[show]\r\nstars = off\r\n[clock]\r\nhours = 12\r\n"},
        TextCase{"BadLines", "sclae = 2\nlayout = fit\nwide\nscale = %n\n[other]\ncorner = top\n"},
        // Outside ASCII where only ASCII is allowed: a bad value, its bytes each shown as "?".
        TextCase{"NonAsciiValueAndKey", "layout = caf\xC3\xA9\n\xE4\xB8\xAD = 1\n"},
        TextCase{"NonAsciiInComments",
                 "; caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xAE\nlayout = fit\n"},
        TextCase{"FourByteCharacterInAValue",
                 "layout = \xF0\x9F\x8E\xAE"
                 "fit\n"},
        TextCase{"ControlCharacter", "layout = fit\nscale = 2\x01\n"},
        TextCase{"NulCharacter", std::string("layout = fit\n\0\n", 15)},
        // U+FEFF after the mark, as a UTF-8 byte-order mark is at the start of UTF-8.
        TextCase{"ByteOrderMarkInTheText", "\xEF\xBB\xBFlayout = fit\n"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Line ends of old editors, quoted values and doubled marks, as a player's editor leaves them.
INSTANTIATE_TEST_SUITE_P(
    Editors, ConfigLines,
    testing::Values(
        ConfigCase{"CrOnly", "[zorvex]\rlayout = fit\rscale = 2\r", fit, 2, ""},
        ConfigCase{"CrOnlyLinesCounted", "layout = fit\r\rsclae = 2\r", fit, 1,
                   "zorvex.ini line 3: unknown key \"sclae\""},
        ConfigCase{"MixedLineEnds", "layout = fit\r\nscale = 2\rscale = 9\n", fit, 2,
                   "zorvex.ini line 3: bad value \"9\" for scale (0.5 to 3)"},
        ConfigCase{"CrOnlyNotText", "layout = fit\rscale = 2\x01\r", canvas, 1,
                   "zorvex.ini is not text (byte 0x01 on line 2); ignored"},
        ConfigCase{"QuotedValue", "layout = \"fit\"\nscale = \"1.5\"\n", fit, 1.5, ""},
        ConfigCase{"QuotedBadValue", "layout = \"wide\"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"wide\" for layout (canvas or fit)"},
        ConfigCase{"QuotedNothing", "layout = \"\"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"\" for layout (canvas or fit)"},
        ConfigCase{"QuotedSpacesKept", "layout = \" fit \"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \" fit \" for layout (canvas or fit)"},
        ConfigCase{"QuoteOnOneSide", "layout = \"fit\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"'fit\" for layout (canvas or fit)"},
        ConfigCase{"QuoteAlone", "layout = \"\n", canvas, 1,
                   "zorvex.ini line 1: bad value \"'\" for layout (canvas or fit)"},
        ConfigCase{"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBFlayout = fit\n", fit, 1, ""},
        ConfigCase{"ThreeByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF\nscale = 2", canvas,
                   2, ""},
        // Only at the start of the file is a mark not text.
        ConfigCase{"ByteOrderMarkOnALaterLine", "layout = fit\n\xEF\xBB\xBFscale = 2\n", fit, 1,
                   "zorvex.ini line 2: unknown key \"???scale\""},
        ConfigCase{"UnclosedSection", "[colours\ntext = 00FF00\n; mine\nstar = FFFFFF\n", canvas, 1,
                   "zorvex.ini line 1: section \"[colours\" lacks its closing ]; its 2 keys are "
                   "ignored"},
        ConfigCase{"UnclosedSectionWithoutKeys", "[colours\n\n[zorvex]\nlayout = fit\n", fit, 1,
                   "zorvex.ini line 1: section \"[colours\" lacks its closing ]"},
        // Its keys end at the next section; a line without "=" is not one of them.
        ConfigCase{"UnclosedSectionEnds",
                   "[show\nstars = off\nnot a key\n[zorvex]\nlayout = fit\nsclae = 2\n", fit, 1,
                   "zorvex.ini line 1: section \"[show\" lacks its closing ]; its 1 key is ignored "
                   "(and 1 more bad line)"},
        ConfigCase{"UnclosedSectionAfterABadLine", "sclae = 2\n[clock\nhours = 12\n", canvas, 1,
                   "zorvex.ini line 1: unknown key \"sclae\" (and 1 more bad line)"},
        ConfigCase{"TwoUnclosedSections", "[show\na = 1\n[clock\nb = 2\nc = 3\n", canvas, 1,
                   "zorvex.ini line 1: section \"[show\" lacks its closing ]; its 1 key is ignored "
                   "(and 1 more bad line)"},
        // A header with its "]" and more after it is another matter: an unknown section.
        ConfigCase{"TextAfterTheBracket", "[colours] ; mine\ntext = 00FF00\n", canvas, 1,
                   "zorvex.ini line 1: unknown section \"[colours] ; mine\""}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// UTF-16 that no UTF-8 file stands for, and the size limit, which counts the file's own bytes.
INSTANTIATE_TEST_SUITE_P(
    Utf16, ConfigLines,
    testing::Values(
        ConfigCase{"LittleEndian", std::string("\xFF\xFEl\0a\0y\0o\0u\0t\0=\0f\0i\0t\0", 22), fit,
                   1, ""},
        ConfigCase{"BigEndian", std::string("\xFE\xFF\0l\0a\0y\0o\0u\0t\0=\0f\0i\0t", 22), fit, 1,
                   ""},
        ConfigCase{"MarkAlone", "\xFF\xFE", canvas, 1, ""},
        ConfigCase{"OddLastByte", utf16("layout = fit\n", false) + "x", fit, 1,
                   "zorvex.ini line 2: expected key = value, not \"???\""},
        ConfigCase{
            "UnpairedSurrogate",
            utf16("layout = ", false) + std::string("\x00\xD8", 2) + utf16("\n", false).substr(2),
            canvas, 1, "zorvex.ini line 1: bad value \"???\" for layout (canvas or fit)"},
        ConfigCase{"LargestFile",
                   utf16("layout = fit\n", false) +
                       utf16(repeated(';', (maxConfigBytes - 28) / 2), false).substr(2),
                   fit, 1, ""},
        ConfigCase{"OneUnitTooLarge",
                   utf16("layout = fit\n", false) +
                       utf16(repeated(';', (maxConfigBytes - 28) / 2 + 1), false).substr(2),
                   canvas, 1, "zorvex.ini is over 64 KiB; ignored"},
        // 40,000 bytes of UTF-8 are 80,002 of UTF-16: too large, although the text is not.
        ConfigCase{"LargeOnlyAsUtf16", utf16("layout = fit\n" + repeated(';', 40000 - 13), true),
                   canvas, 1, "zorvex.ini is over 64 KiB; ignored"},
        // 64 KiB of UTF-16 holding characters of three bytes each in UTF-8: 96 KiB of text, read.
        ConfigCase{"LargestFileOfWideCharacters",
                   utf16("layout = fit\n;", false) +
                       [] {
                           // UTF-16 bytes written directly, without a mark, since they continue
                           // the piece before them.
                           std::string wide;
                           // The piece before takes 30 bytes: the mark is 2 and the 14 characters
                           // up to the semicolon are 28. With two bytes for each further character
                           // the file comes to exactly maxConfigBytes, and the semicolon makes
                           // them all one comment.
                           for (std::size_t i = 0; i < (maxConfigBytes - 30) / 2; ++i) {
                               // Low byte first, to match the little-endian piece that it follows.
                               wide += "\x2D\x4E";  // U+4E2D, three bytes in UTF-8
                           }
                           return wide;
                       }(),
                   fit, 1, ""}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// The longest notice of a section without its "]": a 32-byte quote, on one of the largest file's
// last lines, with a five-digit count of keys.
TEST(Keys, TheUnclosedSectionsNoticeFitsWhole) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "x\n";
    // No closing bracket, and 41 characters long, so the quote in the notice has to be cut.
    text += "[" + std::string(40, 'v') + "\n";
    std::size_t keys = 0;
    // The shortest lines that count as keys, added while three more bytes fit. The lines above use
    // 20,000 + 42 bytes, so a limit of 65,536 leaves room for 15,164 keys.
    for (; text.size() + 3 <= maxConfigBytes; ++keys) text += "k=\n";
    std::vector<std::string> heard;
    auto keep = [&](const BadLine& line) { heard.emplace_back(line.text); };
    ConfigProblem problem;
    parseConfig(text.data(), text.size(), problem, badLinesTo(keep));
    // The 10,000 lines without "=" and one for the section; its keys are counted in that report
    // and not heard separately. An ASSERT, because back() below needs an entry.
    ASSERT_EQ(heard.size(), 10001u);
    // Guards the test itself: with fewer keys the count would have four digits and the notice
    // would no longer be at its longest.
    EXPECT_GE(keys, 10000u);
    // The quote's 32 bytes include the opening bracket, which leaves 31 for the v's. The report
    // comes last because no line outside the section follows the header.
    EXPECT_EQ(heard.back(), "zorvex.ini line 10001: section \"[" + std::string(31, 'v') +
                                "...\" lacks its closing ]; its " + std::to_string(keys) +
                                " keys are ignored");
}

TEST(DescribeChanges, CutsToTheBufferAndHandlesNoRoom) {
    Config config;
    config.layout = Layout::fit;
    config.scale = 1.25;
    // Room for 11 characters and the terminator, one short of "layout = fit", so the cut falls
    // inside the first setting and scale is not reached.
    char text[12];
    describeChanges(config, text, sizeof text);
    EXPECT_STREQ(text, "layout = fi");
    // A size of 1 leaves room for the terminator alone. The buffer still holds the earlier text,
    // so the empty result shows that it was written.
    describeChanges(config, text, 1);
    EXPECT_STREQ(text, "");
    // With a size of 0 nothing may be written, not even a terminator, so a null pointer is
    // allowed. Returning without a crash is the whole check.
    describeChanges(config, nullptr, 0);
}

// What a tool that rewrites the file learns of its lines: each header, and each key's line with
// its value's bytes, whether the value was taken or not; lines of an unknown section name no key.
TEST(KeyLines, NameEachHeaderAndKeyWithItsValue) {
    const std::string text =
        "\xEF\xBB\xBFscale = 2\r\n[Colors]\nred=  FF0000  \n[other]\nscale = 3\n[clock]\n"
        "hours = 13\n";
    std::vector<ConfigLine> lines;
    ConfigProblem problem;
    // The empty braces leave the bad-line sink unset; the last argument is the sink for key lines,
    // a function together with a context pointer.
    parseConfig(text.data(), text.size(), problem, {},
                {[](void* context, const ConfigLine& line) {
                     // The lambda captures nothing and reaches the vector through the context, so
                     // the type in this cast has to match the &lines passed below.
                     static_cast<std::vector<ConfigLine>*>(context)->push_back(line);
                 },
                 &lines});
    // An ASSERT, since the checks below index up to lines[5].
    ASSERT_EQ(lines.size(), 6u);
    const auto value = [&text](const ConfigLine& line) {
        return text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    };
    // A line carries the key's index, the same one that describeKey takes, so this must be called
    // only for lines that name a key and not for headers.
    const auto key = [](const ConfigLine& line) { return describeKey(line.key); };
    EXPECT_EQ(lines[0].number, 1u);
    EXPECT_STREQ(key(lines[0]).name, "scale");
    EXPECT_EQ(value(lines[0]), "2");
    EXPECT_TRUE(lines[0].taken);
    // The file says [Colors], but the line reports the section under its one fixed spelling.
    EXPECT_STREQ(lines[1].section, "colours");
    // Marks a header: it names a section and no key.
    EXPECT_EQ(lines[1].key, -1);
    EXPECT_STREQ(key(lines[2]).name, "red");
    EXPECT_EQ(value(lines[2]), "FF0000");
    // An unknown section is still reported as a header, so a tool can see where the section before
    // it ends, but with a null name.
    EXPECT_EQ(lines[3].section, nullptr);
    EXPECT_STREQ(lines[4].section, "clock");
    // The line's place in the file, not its place in the report: it is the sixth reported and the
    // seventh written.
    EXPECT_EQ(lines[5].number, 7u);
    EXPECT_EQ(value(lines[5]), "13");
    // The value 13 is refused for hours, yet its offsets are given all the same, as the line above
    // shows.
    EXPECT_FALSE(lines[5].taken);
}

// A file ignored whole says so, apart from one whose lines are bad.
TEST(ConfigProblem, MarksAFileIgnoredWhole) {
    ConfigProblem problem;
    // One control byte is enough to have the file refused. The length is passed separately, so the
    // text needs no terminator of its own.
    parseConfig("a\x01", 2, problem);
    EXPECT_TRUE(problem.wholeFile);
    // The same problem is used again on purpose: the file is read and merely has a bad line, so
    // the flag set by the parse before must be cleared.
    parseConfig("nothing\n", 8, problem);
    EXPECT_FALSE(problem.wholeFile);
}

TEST(ConfigFuzzInputs, SeedsHoldTheInvariants) {
    // The path is joined from two adjacent literals, so the build has to define ZORVEX_FUZZ_DIR as
    // a quoted string.
    fuzzinputs::expectNoFindings(ZORVEX_FUZZ_DIR "/config-corpus", true, configcheck::findings);
}

TEST(ConfigFuzzInputs, FoundFailuresStayFixed) {
    // Uses the same findings function as the seeds, so both sets of inputs are held to one list of
    // invariants.
    fuzzinputs::expectNoFindings(ZORVEX_FUZZ_DIR "/config-regressions", false,
                                 configcheck::findings);
}

}  // namespace

// The element table, [show] and [place] name the same elements: each element has its keys, and
// its [show] key takes auto exactly when the element shares a reading that an auto can watch.
TEST(PanelElements, AreTheShowAndPlaceKeys) {
    // Three lists gathered from two tables: the config keys give the first two, and the panel
    // elements give elementKeys below.
    std::vector<std::string> showKeys, placeKeys;
    for (std::size_t i = 0; i < configKeyCount(); ++i) {
        const KeyDescription key = describeKey(i);
        // Made a std::string so that the characters are compared and not the addresses of two
        // literals.
        if (std::string(key.section) == "show") showKeys.push_back(key.name);
        if (std::string(key.section) == "place") placeKeys.push_back(key.name);
    }
    std::vector<std::string> elementKeys;
    for (std::size_t i = 0; i < panelElementCount; ++i) {
        const PanelElementName& element = panelElementNames[i];
        elementKeys.push_back(element.key);
        // Searches for the element's own key in [show]. If there is none the loop checks nothing,
        // and the comparison of the lists at the end reports the gap.
        for (std::size_t k = 0; k < configKeyCount(); ++k) {
            const KeyDescription key = describeKey(k);
            if (std::string(key.section) != "show" || key.name != elementKeys.back()) continue;
            // Tests both directions: a key that takes auto without a reading to watch fails, and
            // so does an element with such a reading whose key is limited to on and off.
            EXPECT_EQ(key.kind == ValueKind::onOffAuto, canBeAuto(static_cast<PanelElement>(i)))
                << element.key;
        }
    }
    // The order of the tables is of no concern here, so the lists are sorted before they are
    // compared. Duplicates stay in, so a key listed twice makes the lengths differ and fails.
    for (std::vector<std::string>* keys : {&showKeys, &placeKeys, &elementKeys}) {
        std::sort(keys->begin(), keys->end());
    }
    // An element added to the table needs a key in both sections; with either one missing, one of
    // these two comparisons fails and prints both lists.
    EXPECT_EQ(showKeys, elementKeys);
    EXPECT_EQ(placeKeys, elementKeys);
}

// [place] and [zorvex] area: read by the same rules as the other keys, fit-only like the corner.
INSTANTIATE_TEST_SUITE_P(
    PlaceAndArea, Keys,
    testing::Values(
        KeyCase{"PlaceForms",
                "layout = fit\n[place]\nmoney = +7 -5\nbars = 1,2\nnumbers = -1920 , 1080\n"
                "icon = 3\t\t4\nstars = \"0, 0\"\n",
                "layout = fit, [place] bars = 1 2, [place] numbers = -1920 1080, "
                "[place] icon = 3 4, [place] money = 7 -5",
                ""},
        KeyCase{"BackgroundGrows", "layout = fit\n[place]\nbackground = 0 0 -405 1080\n",
                "layout = fit, [place] background = 0 0 -405 1080", ""},
        KeyCase{"BackgroundMovedOnly", "layout = fit\n[place]\nbackground = 1 2 0 0\n",
                "layout = fit, [place] background = 1 2", ""},
        KeyCase{"PlacePastItsEnds", "layout = fit\n[place]\nname = 1921 0\nname = 0 -1081\n",
                "layout = fit",
                "zorvex.ini line 3: bad value \"1921 0\" for [place] name (DX DY: -1920 to 1920, "
                "-1080 to 1080) (and 1 more bad line)"},
        KeyCase{"PlaceBadForms",
                "layout = fit\n[place]\nclock = 1 2 3\nclock = 1,,2\nclock = 1,\nclock = 7\n"
                "clock = 1.5 2\nclock = \n",
                "layout = fit",
                "zorvex.ini line 3: bad value \"1 2 3\" for [place] clock (DX DY: -1920 to 1920, "
                "-1080 to 1080) (and 5 more bad lines)"},
        KeyCase{"BackgroundBadGrowth",
                "layout = fit\n[place]\nbackground = 0 0 -406 0\nbackground = 0 0 5\n",
                "layout = fit",
                "zorvex.ini line 3: bad value \"0 0 -406 0\" for [place] background (DX DY "
                "[DW DH]: -1920 to 1920, -1080 to 1080, -405 to 1920, -217 to 1080) (and 1 more "
                "bad line)"},
        KeyCase{"PlaceUnknownKey", "layout = fit\n[place]\ntrail = 1 2\n", "layout = fit",
                "zorvex.ini line 3: unknown key \"trail\" in [place]"},
        KeyCase{"PlaceInCanvas", "[place]\nmoney = 0 40\n", "",
                "zorvex.ini line 2: \"[place] money\" needs layout = fit"},
        KeyCase{"PlaceAtZeroInCanvas", "[place]\nmoney = 0, 0\n", "", ""},
        KeyCase{"Areas", "layout = fit\narea = 21:9\narea = 100:1\narea = 016:09\n",
                "layout = fit, area = 16:9", ""},
        KeyCase{"AreaScreen", "layout = fit\narea = 16:9\narea = Screen\n", "layout = fit", ""},
        KeyCase{"AreaBadForms",
                "layout = fit\narea = 16 : 9\narea = 0:9\narea = 101:1\narea = +16:9\n"
                "area = 16:9:1\narea = 16\narea = :9\narea = wide\n",
                "layout = fit",
                "zorvex.ini line 2: bad value \"16 : 9\" for area (screen or A:B of 1 to 100) "
                "(and 7 more bad lines)"},
        KeyCase{"AreaInCanvas", "area = 16:9\n[place]\nbars = 1 1\n", "",
                "zorvex.ini line 1: \"area\" needs layout = fit"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
