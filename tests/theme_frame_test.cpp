// What each theme key does to a frame: the corner and offsets move every part alike, opacity
// scales every alpha the panel draws, each colour lands on its own calls, an element switched off
// takes every call it alone needs with it, and the clock's form.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>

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

// The first frame of a plug-in started with these bytes as its zorvex.ini (none when null).
Lines firstFrame(const char* file, TraceLevel level = TraceLevel::effects,
                 const Scene& scene = harness::defaultScene(), Build build = Build::clock) {
    // A null file takes the constructor that gets no config path, so the tests can tell "no
    // zorvex.ini" from "a zorvex.ini with these contents". The frame it gives is the baseline that
    // the opacity and show tests compare with.
    if (file == nullptr) {
        Plugin plugin(scene, level, build);
        plugin.start();
        return clockMasked(plugin.frame());
    }
    // The temporary file is declared before the plug-in and so destroyed after it, which keeps the
    // path valid for as long as the plug-in lives. Keep this order.
    const TempFile config(file);
    Plugin plugin(scene, level, build, config.path());
    plugin.start();
    // The clock's digits depend on when the test runs, so they are masked to HH:MM:SS. Without
    // that, two frames taken a second apart would differ, and no expected text could be written
    // down.
    return clockMasked(plugin.frame());
}

// The panel keeps its margins when it changes corner. The box at 1500 with width 405 leaves 1920 -
// 1905 = 15 on the right, which becomes x = 15 on the left. Its top margin of 12 becomes y = 1080
// - 217 - 12 = 851. The whole frame is compared, so a single part left behind by the shift fails
// the test.
TEST(Corner, BottomLeftMovesEveryPartAlike) {
    // At 1920 x 1080 the factor is 1: x - 1485 and y + 839, the sizes as they were.
    EXPECT_EQ(firstFrame("layout = fit\ncorner = bottom-left\n"),
              (Lines{
                  "> onPresent",
                  "BeginRender -> 0",
                  "DrawBox 15 851 405 217 0x96000000",
                  "Print font:1 \"100\" 0xFFFFFFFF 366 863 false false 0 0 0 0",
                  "DrawBorderedBox 165 868 195 16 0xFFFF8000 1 0xFF000000",
                  "Print font:1 \"50\" 0xFFFFFFFF 366 887 false false 0 0 0 0",
                  "DrawBorderedBox 165 892 96 16 0xFF3399FF 1 0xFF000000",
                  "Print font:1 \"57\" 0xFFFFFFFF 366 911 false false 0 0 0 0",
                  "DrawBorderedBox 165 916 111 16 0xFFFF0000 1 0xFF000000",
                  "Print font:1 \"100\" 0xFFFFFFFF 366 935 false false 0 0 0 0",
                  "DrawBorderedBox 165 940 195 16 0xFFFFFFFF 1 0xFF000000",
                  "DrawTexture tex:29 24 885 128 128 0 0xFFFFFFFF",
                  "Print font:1 \"120-30\" 0xFFFFFFFF 30 1010 false false 0 0 0 0",
                  "Print font:1 \"$1500\" 0xFF00CC00 165 962 false false 0 0 0 0",
                  "DrawTexture tex:45 165 988 32 32 0 0xFFFFFFFF",
                  "DrawTexture tex:45 204 988 32 32 0 0xFFFFFFFF",
                  "DrawTexture tex:45 243 988 32 32 0 0xFFFFFFFF",
                  "Print font:1 \"Pilot[12]\" 0xFFFFFFFF 30 1032 false false 0 0 0 0",
                  "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 315 1032 false false 0 0 0 0",
                  "EndRender",
                  "< onPresent true",
              }));
}

// One row of the corner table: a config file, a screen size, and the two lines that pin the panel
// down. The box gives its origin and scaled size, and the clock shows that the parts inside are
// scaled and shifted with it.
struct CornerCase {
    const char* name;
    const char* file;
    int width, height;
    const char* box;    // the background box
    const char* clock;  // the clock, the text furthest right and down
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a row would appear as the raw bytes of the struct, pointers included.
void PrintTo(const CornerCase& row, std::ostream* out) { *out << row.name; }

// TEST_P needs a fixture type of the suite's name that carries the parameter type. There is no
// shared setup, since each test builds its own plug-in.
class Corners : public testing::TestWithParam<CornerCase> {};

// Offsets are scaled by k too, and positive ones push the panel inward from its corner.
// Bottom-right at k = 4/3: the width is 405 k = 540, the margin 15 k = 20 and the offset 30 k =
// 40, so x = 2560 - 540 - 20 - 40 = 1960. The offset of -12 cancels the margin of 12, so y = 1440
// - 289 = 1151 and the box touches the bottom edge.
TEST_P(Corners, PlaceThePanelByTheirFormula) {
    const CornerCase& row = GetParam();
    const Lines frame =
        firstFrame(row.file, TraceLevel::effects, sizedScene(row.width, row.height));
    // Comparing with a list of one line also demands that the frame draws exactly one background
    // box.
    EXPECT_EQ(linesNamed(frame, "DrawBox"), Lines{row.box});
    // The clock is the last text printed in a frame, so back() picks it out without searching by
    // content.
    EXPECT_EQ(linesNamed(frame, "Print").back(), row.clock);
}

// k = 4/3 at 2560 x 1440, 1024/1080 at 1280 x 1024, and the least, 10/14, at 800 x 600.
INSTANTIATE_TEST_SUITE_P(
    Rows, Corners,
    testing::Values(
        CornerCase{"BottomRightWithOffsets",
                   "layout = fit\ncorner = bottom-right\noffset_x = 30\noffset_y = -12\n", 2560,
                   1440, "DrawBox 1960 1151 540 289 0x96000000",
                   "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 2360 1392 false false 0 0 0 0"},
        CornerCase{"TopLeftAgainstTheEdge",
                   "layout = fit\ncorner = TOP-LEFT\noffset_x = -15\noffset_y = +20\n", 1280, 1024,
                   "DrawBox 0 30 384 206 0x96000000",
                   "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 284 202 false false 0 0 0 0"},
        CornerCase{"BottomLeftAtTheLeastFactor", "layout = fit\ncorner = bottom-left\n", 800, 600,
                   "DrawBox 11 436 289 155 0x96000000",
                   "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 225 566 false false 0 0 0 0"},
        CornerCase{"TopRightWithOffsets", "layout = fit\noffset_x = 100\noffset_y = 50\n", 1920,
                   1080, "DrawBox 1400 62 405 217 0x96000000",
                   "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 1700 243 false false 0 0 0 0"},
        // The canvas layout keeps its place whatever the file says of corners and offsets.
        CornerCase{"IgnoredByTheCanvasLayout", "corner = bottom-left\noffset_x = 300\n", 1920, 1080,
                   "DrawBox 1500 12 405 217 0x96000000",
                   "Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 1800 193 false false 0 0 0 0"}),
    [](const testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

// Every colour of a frame, each 0xAARRGGBB in its lines replaced as the map says.
Lines recoloured(Lines lines, const std::map<std::string, std::string>& colours) {
    // Exactly eight uppercase hex digits are matched, the form in which the trace writes colours.
    // The regex is static so that it is compiled once and not on each call.
    static const std::regex colour("0x[0-9A-F]{8}");
    for (std::string& line : lines) {
        std::string out;
        // Marks the end of the text already copied. It and the regex iterator both point into the
        // line, so the line must stay unmodified until the loop is over; the result is built in a
        // separate string for that reason.
        auto last = line.cbegin();
        for (std::sregex_iterator it(line.begin(), line.end(), colour), end; it != end; ++it) {
            out.append(last, (*it)[0].first);
            const auto found = colours.find(it->str());
            // A colour missing from the map is kept as it is. Replacements go into the output and
            // are not scanned again, so one mapping cannot feed another, even where a new colour
            // equals some other key.
            out += found != colours.end() ? found->second : it->str();
            last = (*it)[0].second;
        }
        // Copies what follows the last colour, or the whole line when it has none.
        out.append(last, line.cend());
        line = out;
    }
    return lines;
}

// One row of the opacity table. The map is applied to the frame drawn with no config file, so its
// keys are default colours even in a row whose file sets a colour of its own.
struct OpacityCase {
    const char* name;
    const char* file;
    std::map<std::string, std::string> colours;  // the default frame's colours, as they become
};

void PrintTo(const OpacityCase& row, std::ostream* out) { *out << row.name; }

class Opacity : public testing::TestWithParam<OpacityCase> {};

// Every colour the panel draws has its alpha a replaced by (a n + 500) / 1000, and nothing
// else in the frame changes.
TEST_P(Opacity, ScalesEveryAlphaThePanelDraws) {
    const OpacityCase& row = GetParam();
    // Both frames are compared line by line, so a position, a text or a call that changed with the
    // opacity fails as surely as a wrong alpha.
    EXPECT_EQ(firstFrame(row.file), recoloured(firstFrame(nullptr), row.colours));
}

// Builds the map from two alphas, each given as two uppercase hex digits: one for the translucent
// background box, one shared by the colours that start at 0xFF. The black border and the black box
// have the same RGB but different keys, because the key includes the alpha. A new opaque colour in
// the default frame must be added to the list, or its expected alpha stays FF.
std::map<std::string, std::string> withAlphas(const char* box, const char* opaque) {
    std::map<std::string, std::string> colours;
    colours["0x96000000"] = std::string("0x") + box + "000000";
    for (const char* rgb : {"FFFFFF", "FF8000", "3399FF", "FF0000", "000000", "00CC00"}) {
        colours[std::string("0xFF") + rgb] = std::string("0x") + opaque + rgb;
    }
    return colours;
}

// Here n is the opacity in thousandths. For 0.41, 0x96 is 150 and gives (150 * 410 + 500) / 1000 =
// 62 = 0x3E, while 255 gives 105 = 0x69. At 0.999 both alphas round back to themselves, so that
// row expects the default frame unchanged, which also holds the fit layout at 1920 x 1080 to the
// same positions.
INSTANTIATE_TEST_SUITE_P(
    Rows, Opacity,
    testing::Values(OpacityCase{"Example", "opacity = 0.41\n", withAlphas("3E", "69")},
                    OpacityCase{"Clear", "opacity = 0\n", withAlphas("00", "00")},
                    // 0x96 at 0.002 is 0.3, 0xFF 0.51: rounded to the nearest.
                    OpacityCase{"Faintest", "opacity = 0.002\n", withAlphas("00", "01")},
                    OpacityCase{"Half", "opacity = 0.5\n", withAlphas("4B", "80")},
                    // 3 at 0.5 is 1.5, which rounds up.
                    OpacityCase{"HalfOfAnOddAlpha",
                                "opacity = 0.5\n[colours]\nbackground = 03000000\n",
                                withAlphas("02", "80")},
                    OpacityCase{"InTheFitLayoutToo", "layout = fit\nopacity = 0.999\n",
                                withAlphas("96", "FF")}),
    [](const testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

// Were the notices scaled as the panel is, 0xFF at 0.2 would become 0x33. They are read from a
// tick after attach, not from a drawn frame.
TEST(Opacity, LeavesTheChatNoticesAlone) {
    const TempFile config("opacity = 0.2\nbogus = 1\n");
    Plugin plugin(harness::defaultScene(), TraceLevel::effects, Build::clock, config.path());
    plugin.attach();
    for (const std::string& notice : linesNamed(plugin.tick(), "AddChatMessage")) {
        // rfind with position 0 tries the match at the start of the line only, so a result of 0
        // means that the notice begins with the opaque white colour.
        EXPECT_EQ(notice.rfind("AddChatMessage 0xFFFFFFFF ", 0), 0u) << notice;
    }
}

// Each colour has its own alpha and its own last byte, so a swapped pair shows up and so does an
// alpha taken from the wrong key. The file sets no opacity, hence the alphas arrive as written.
// The four bars take orange, blue, red and white from top to bottom and share the border colour.
TEST(Colours, EachLandsOnItsOwnCalls) {
    EXPECT_EQ(firstFrame("[colours]\nbackground = 11000001\norange = 22000002\nblue = 33000003\n"
                         "red = 44000004\nwhite = 55000005\nborder = 66000006\ntext = 77000007\n"
                         "money = 88000008\nicon = 99000009\nstar = AA00000A\n"),
              (Lines{
                  "> onPresent",
                  "BeginRender -> 0",
                  "DrawBox 1500 12 405 217 0x11000001",
                  "Print font:1 \"100\" 0x77000007 1851 24 false false 0 0 0 0",
                  "DrawBorderedBox 1650 29 195 16 0x22000002 1 0x66000006",
                  "Print font:1 \"50\" 0x77000007 1851 48 false false 0 0 0 0",
                  "DrawBorderedBox 1650 53 96 16 0x33000003 1 0x66000006",
                  "Print font:1 \"57\" 0x77000007 1851 72 false false 0 0 0 0",
                  "DrawBorderedBox 1650 77 111 16 0x44000004 1 0x66000006",
                  "Print font:1 \"100\" 0x77000007 1851 96 false false 0 0 0 0",
                  "DrawBorderedBox 1650 101 195 16 0x55000005 1 0x66000006",
                  "DrawTexture tex:29 1509 46 128 128 0 0x99000009",
                  "Print font:1 \"120-30\" 0x77000007 1515 171 false false 0 0 0 0",
                  "Print font:1 \"$1500\" 0x88000008 1650 123 false false 0 0 0 0",
                  "DrawTexture tex:45 1650 149 32 32 0 0xAA00000A",
                  "DrawTexture tex:45 1689 149 32 32 0 0xAA00000A",
                  "DrawTexture tex:45 1728 149 32 32 0 0xAA00000A",
                  "Print font:1 \"Pilot[12]\" 0x77000007 1515 193 false false 0 0 0 0",
                  "Print font:1 \"HH:MM:SS\" 0x77000007 1800 193 false false 0 0 0 0",
                  "EndRender",
                  "< onPresent true",
              }));
}

// The lines of `whole` that `part` lacks, with their counts; fails when `part` has a line
// `whole` has not, or has them in another order.
std::map<std::string, int> linesGone(const Lines& whole, const Lines& part) {
    // A single greedy pass that matches each line of the part at its first chance. With whole A B
    // A C and part A C, the first A and the C match, which leaves {A: 1, B: 1}. Which of two equal
    // lines is matched makes no difference to the counts.
    std::map<std::string, int> gone;
    std::size_t next = 0;
    for (const std::string& line : whole) {
        if (next < part.size() && part[next] == line) {
            ++next;
        } else {
            ++gone[line];
        }
    }
    // A line of the part that finds no match stops next there, and the rest of the whole frame
    // then counts as gone. The message indexes part[next] only when the check fails, and next is
    // below the size in that case.
    EXPECT_EQ(next, part.size()) << "the frame has a call the whole frame lacks: " << part[next];
    return gone;
}

const std::string game = "getGame";
// Tied to the size of the default scene, which the show tests use throughout.
const std::string screen = "getScreenResolution -> 1920 1080";
const std::string render = "getRender";

// One row of the show table. The map must be complete and its counts exact: a call that is still
// made for a hidden element fails the row, and so does one dropped that another element needs.
struct ShowCase {
    const char* name;
    const char* file;
    std::map<std::string, int> gone;  // every call of the whole frame that the frame leaves out
};

void PrintTo(const ShowCase& row, std::ostream* out) { *out << row.name; }

class Show : public testing::TestWithParam<ShowCase> {};

// Each position, size and font height the element needs asks for the screen once.
TEST_P(Show, LeavesOutTheElementAndEveryCallItAloneNeeds) {
    const ShowCase& row = GetParam();
    // The baseline has to use the row's own layout, because the fit layout asks for the screen
    // more often than the canvas layout does. The test is a plain substring search, so "fit"
    // anywhere in a row's file selects it.
    const bool fit = std::string(row.file).find("fit") != std::string::npos;
    // The full trace level is needed here: the getters and readings that an element saves are part
    // of what is checked, not just its drawing calls.
    const Lines whole = firstFrame(fit ? "layout = fit\n" : nullptr, TraceLevel::all);
    EXPECT_EQ(linesGone(whole, firstFrame(row.file, TraceLevel::all)), row.gone);
}

// The top bar's number. The fourth bar also prints "100", but at y = 96, so it is a separate key
// in the map.
constexpr const char* number = "Print font:1 \"100\" 0xFFFFFFFF 1851 24 false false 0 0 0 0";

// Each screen query is paired with a getGame, so those two counts match in every row. A box needs
// four queries, for x, y, width and height, and a text in the canvas layout two. Boxes and
// textures fetch the render interface once per draw, while texts do not. Calls shared by two
// elements vanish only when both are off, which is why the combined rows list more than the sum of
// their single rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, Show,
    testing::Values(
        ShowCase{"Background",
                 "[show]\nbackground = off\n",
                 {{game, 4}, {screen, 4}, {render, 1}, {"DrawBox 1500 12 405 217 0x96000000", 1}}},
        ShowCase{"Bars",
                 "[show]\nbars = off\n",
                 {{game, 12},
                  {screen, 12},
                  {render, 4},
                  {"DrawBorderedBox 1650 29 195 16 0xFFFF8000 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 53 96 16 0xFF3399FF 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 77 111 16 0xFFFF0000 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 101 195 16 0xFFFFFFFF 1 0xFF000000", 1}}},
        ShowCase{"Numbers",
                 "[show]\nnumbers = off\n",
                 {{game, 8},
                  {screen, 8},
                  {number, 1},
                  {"Print font:1 \"50\" 0xFFFFFFFF 1851 48 false false 0 0 0 0", 1},
                  {"Print font:1 \"57\" 0xFFFFFFFF 1851 72 false false 0 0 0 0", 1},
                  {"Print font:1 \"100\" 0xFFFFFFFF 1851 96 false false 0 0 0 0", 1}}},
        // Neither bars nor numbers: the bars' readings go too.
        ShowCase{"BarsAndNumbers",
                 "[show]\nbars = off\nnumbers = off\n",
                 {{game, 20},
                  {screen, 20},
                  {render, 4},
                  {"blueValue -> 2000", 1},
                  {"redValue -> 57.5", 1},
                  {"whiteValue -> 100", 1},
                  {"DrawBorderedBox 1650 29 195 16 0xFFFF8000 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 53 96 16 0xFF3399FF 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 77 111 16 0xFFFF0000 1 0xFF000000", 1},
                  {"DrawBorderedBox 1650 101 195 16 0xFFFFFFFF 1 0xFF000000", 1},
                  {number, 1},
                  {"Print font:1 \"50\" 0xFFFFFFFF 1851 48 false false 0 0 0 0", 1},
                  {"Print font:1 \"57\" 0xFFFFFFFF 1851 72 false false 0 0 0 0", 1},
                  {"Print font:1 \"100\" 0xFFFFFFFF 1851 96 false false 0 0 0 0", 1}}},
        ShowCase{"Icon",
                 "[show]\nicon = off\n",
                 {{game, 3},
                  {screen, 3},
                  {render, 1},
                  {"DrawTexture tex:29 1509 46 128 128 0 0xFFFFFFFF", 1}}},
        ShowCase{"Ammo",
                 "[show]\nammo = off\n",
                 {{"currentWeaponSlot -> 5", 2},
                  {"weaponInSlot 5", 2},
                  {"ammoInClip -> 30", 1},
                  {"ammoTotal -> 150", 1},
                  {game, 2},
                  {screen, 2},
                  {"Print font:1 \"120-30\" 0xFFFFFFFF 1515 171 false false 0 0 0 0", 1}}},
        // Neither icon nor ammunition: the weapon id is not read either.
        ShowCase{"IconAndAmmo",
                 "[show]\nicon = off\nammo = off\n",
                 {{"getSAMP", 1},
                  {"getPlayers", 1},
                  {"currentWeaponSlot -> 5", 2},
                  {"weaponInSlot 5", 2},
                  {"ammoInClip -> 30", 1},
                  {"ammoTotal -> 150", 1},
                  {game, 5},
                  {screen, 5},
                  {render, 1},
                  {"DrawTexture tex:29 1509 46 128 128 0 0xFFFFFFFF", 1},
                  {"Print font:1 \"120-30\" 0xFFFFFFFF 1515 171 false false 0 0 0 0", 1}}},
        ShowCase{"Money",
                 "[show]\nmoney = off\n",
                 {{"moneySource", 1},
                  {"money -> 1500", 1},
                  {game, 2},
                  {screen, 2},
                  {"Print font:1 \"$1500\" 0xFF00CC00 1650 123 false false 0 0 0 0", 1}}},
        // The fit layout also asks for the screen for the font's height.
        ShowCase{"MoneyInTheFitLayout",
                 "layout = fit\n[show]\nmoney = off\n",
                 {{"moneySource", 1},
                  {"money -> 1500", 1},
                  {game, 3},
                  {screen, 3},
                  {"Print font:1 \"$1500\" 0xFF00CC00 1650 123 false false 0 0 0 0", 1}}},
        ShowCase{"Stars",
                 "[show]\nstars = off\n",
                 {{game, 7},
                  {screen, 7},
                  {render, 3},
                  {"DrawTexture tex:45 1650 149 32 32 0 0xFFFFFFFF", 1},
                  {"DrawTexture tex:45 1689 149 32 32 0 0xFFFFFFFF", 1},
                  {"DrawTexture tex:45 1728 149 32 32 0 0xFFFFFFFF", 1}}},
        ShowCase{"Name",
                 "[show]\nname = off\n",
                 {{"getSAMP", 1},
                  {"getPlayers", 1},
                  {"GetPlayerName 12 -> \"Pilot\"", 1},
                  {game, 2},
                  {screen, 2},
                  {"Print font:1 \"Pilot[12]\" 0xFFFFFFFF 1515 193 false false 0 0 0 0", 1}}},
        ShowCase{"Clock",
                 "[show]\nclock = off\n",
                 {{game, 2},
                  {screen, 2},
                  {"Print font:1 \"HH:MM:SS\" 0xFFFFFFFF 1800 193 false false 0 0 0 0", 1}}}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

// Everything off: the gates alone are left, and the bracket.
TEST(Show, EverythingOffLeavesTheGates) {
    // The menu check and the lookup of the players are still made with nothing to draw, so they do
    // not belong to any element. getRender appears twice, once for BeginRender and once for
    // EndRender.
    EXPECT_EQ(firstFrame("[show]\nbackground = off\nbars = off\nnumbers = off\nicon = off\n"
                         "ammo = off\nmoney = off\nstars = off\nname = off\nclock = off\n",
                         TraceLevel::all),
              (Lines{"> onPresent", "getRender", "BeginRender -> 0", "getGame",
                     "isGTAMenuActive -> false", "getSAMP", "getPlayers", "getRender", "EndRender",
                     "< onPresent true"}));
}

TEST(Clock, TwelveHoursWithoutSeconds) {
    // This form has no seconds and is not masked, so the real time stays in the line and has to be
    // matched by a pattern.
    const Lines prints = linesNamed(firstFrame("[clock]\nhours = 12\nseconds = off\n"), "Print");
    // Hours run from 01 to 12 with a leading zero, so 00 and 13 are both refused. The raw strings
    // need the "re" delimiter because the pattern itself contains a closing parenthesis followed
    // by a quote, which would end a plain raw string.
    const std::regex twelveHour(R"re(Print font:1 "(0[1-9]|1[0-2]):[0-5]\d (AM|PM)" 0xFFFFFFFF )re"
                                R"re(1800 193 false false 0 0 0 0)re");
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(prints.empty());
    EXPECT_TRUE(std::regex_match(prints.back(), twelveHour)) << prints.back();
}

// One file serves both builds: the lite build reads the clock's keys, names a bad one, and
// draws as without them.
TEST(Clock, TheLiteBuildReadsItsKeysToNoEffect) {
    const Scene scene = harness::defaultScene();
    // The file turns the clock off as well as changing its form, and the full trace must still
    // equal that of a run with no file, so not even a getter may differ.
    EXPECT_EQ(firstFrame("[clock]\nhours = 12\nseconds = off\n[show]\nclock = off\n",
                         TraceLevel::all, scene, Build::lite),
              firstFrame(nullptr, TraceLevel::all, scene, Build::lite));
    const TempFile config("[clock]\nhours = 13\n");
    Plugin plugin(scene, TraceLevel::effects, Build::lite, config.path());
    plugin.attach();
    EXPECT_EQ(linesNamed(plugin.tick(), "AddChatMessage").front(),
              "AddChatMessage 0xFFFFFFFF \"{ff9933}Zorvex: zorvex.ini line 2: bad value "
              "\\\"13\\\" for [clock] hours (24 or 12)\"");
}

}  // namespace
