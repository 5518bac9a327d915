// The layout report on painted calls made by hand, the sheet's screen sizes and their labels.
#include "tools/preview/layout_report.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/preview/sheet.h"
#include "tools/preview/sheet_sizes.h"

using preview::ScreenSize;
using standin::PaintedCall;
using Kind = standin::PaintedCall::Kind;

namespace {

// The four numbers are the left, top, right and bottom edges, not a width and height, and right
// and bottom are the first pixels outside. So bar(688, 16, 769, 32) is 81 wide and 16 high.
PaintedCall box(int64_t l, int64_t t, int64_t r, int64_t b) { return {Kind::box, {l, t, r, b}}; }
PaintedCall bar(int64_t l, int64_t t, int64_t r, int64_t b) {
    return {Kind::borderedBox, {l, t, r, b}};
}
// The string is passed raw. The quotes and escapes in the expected lines are added by the report.
PaintedCall text(const std::string& s, int64_t l, int64_t t, int64_t r, int64_t b) {
    return {Kind::text, {l, t, r, b}, s};
}
// The empty braces hold the place of the text, so that the path lands in the fourth member.
PaintedCall texture(const std::string& path, int64_t l, int64_t t, int64_t r, int64_t b) {
    return {Kind::texture, {l, t, r, b}, {}, path};
}

// The report tells the two textures apart by path: this one is named "star" with a number, the
// other "weapon icon".
const char* const star = "SAMPFUNCS\\weapons_icons\\star.png";
const char* const m4 = "SAMPFUNCS\\weapons_icons\\M4icon.png";

// The calls stand in drawing order, which matters: it numbers the bars and stars, orders the
// overlaps and ties a shadow to the text right after it. The name becomes the test's name, so it
// must be unique and made of letters, digits or underscores.
struct ReportCase {
    const char* name;
    std::vector<PaintedCall> calls;
    const char* line;  // at 800x600
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, LineAt800x600) {
    const ReportCase& c = GetParam();
    const ScreenSize screen{800, 600};
    // The true says that the frame drew a panel; with false the line would end in "no panel".
    EXPECT_EQ(preview::reportLine(screen, true, preview::findLayoutProblems(c.calls, screen)),
              c.line);
}

// An overhang is measured from the screen's edge to the element's far edge, even when it lies
// wholly outside: the star ending at 833 is 833 - 800 = 33 pixels off, though only 13 wide. An
// overlap is the smaller side of the shared rectangle: star 2 and the clock text share 12 columns
// and 6 rows, so 6. A shadow widens its text's extent: the text ends at 801, its shadow at 802,
// hence 2 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, Report,
    testing::Values(
        ReportCase{"Clean", {box(625, 7, 794, 128), bar(688, 16, 769, 32)}, "800x600: ok"},
        // Half-open extents: a rectangle ending where the next begins shares no pixel.
        ReportCase{"Touching", {bar(688, 16, 769, 32), bar(688, 32, 728, 48)}, "800x600: ok"},
        ReportCase{"TextPastTheRight",
                   {text("07:37:33", 749, 109, 815, 121)},
                   "800x600: \"07:37:33\" leaves the screen on the right by 15 pixels"},
        ReportCase{"EverySide",
                   {box(-3, -2, 801, 610)},
                   "800x600: background box leaves the screen on the left by 3 pixels and on the "
                   "right by 1 pixel and at the top by 2 pixels and at the bottom by 10 pixels"},
        ReportCase{"WhollyOff",
                   {texture(star, 820, 83, 833, 96)},
                   "800x600: star 1 leaves the screen on the right by 33 pixels"},
        // The rows 29 to 31 are shared, 40 columns wide: they overlap by 3.
        ReportCase{"BarsByTheSmallerSide",
                   {bar(688, 16, 769, 32), bar(688, 29, 728, 45)},
                   "800x600: bar 1 overlaps bar 2 by 3 pixels"},
        ReportCase{
            "BackgroundOverlapsNothing",
            {box(625, 7, 794, 128), texture(m4, 629, 25, 682, 78), text("1", 630, 30, 640, 40)},
            "800x600: weapon icon overlaps \"1\" by 10 pixels"},
        ReportCase{"LeavingsFirstThenOverlapsInDrawingOrder",
                   {texture(star, 688, 83, 701, 96), texture(star, 700, 83, 713, 96),
                    text("07:37:33", 701, 90, 815, 102)},
                   "800x600: \"07:37:33\" leaves the screen on the right by 15 pixels; star 1 "
                   "overlaps star 2 by 1 pixel; star 2 overlaps \"07:37:33\" by 6 pixels"},
        // A text's shadow, drawn right before it 1 pixel right and down, is the text's.
        ReportCase{"ShadowIsItsTexts",
                   {text("07:37:33", 750, 110, 802, 122), text("07:37:33", 749, 109, 801, 121),
                    bar(700, 121, 760, 130)},
                   "800x600: \"07:37:33\" leaves the screen on the right by 2 pixels; \"07:37:33\" "
                   "overlaps bar 1 by 1 pixel"},
        // The same text elsewhere, or drawn after, is another element.
        ReportCase{"SameTextElsewhere",
                   {text("100", 700, 10, 720, 22), text("100", 700, 20, 720, 32),
                    text("100", 701, 21, 721, 33)},
                   "800x600: \"100\" overlaps \"100\" by 2 pixels; \"100\" overlaps \"100\" by 1 "
                   "pixel; \"100\" overlaps \"100\" by 11 pixels"},
        ReportCase{"TextQuotedAsInTheTrace",
                   {text("a\"b\\c\n\xE9", 900, 0, 910, 10)},
                   "800x600: \"a\\\"b\\\\c\\x0A\\xE9\" leaves the screen on the right by 110 "
                   "pixels"}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Nearly all the rectangles are the same, so only kind, path and order can decide the names. Bars
// and stars are counted separately, each from 1.
TEST(Report, NamesBarsStarsAndTheWeaponIconInDrawingOrder) {
    const std::vector<PaintedCall> calls = {box(0, 0, 1, 1),           bar(0, 0, 1, 1),
                                            bar(0, 0, 1, 1),           texture(m4, 0, 0, 1, 1),
                                            texture(star, 0, 0, 1, 1), texture(star, 0, 0, 1, 1),
                                            text("$1500", 0, 0, 1, 1)};
    EXPECT_EQ(preview::elementNames(calls),
              (std::vector<std::string>{"background box", "bar 1", "bar 2", "weapon icon", "star 1",
                                        "star 2", "\"$1500\""}));
}

TEST(Report, AFrameWithoutAPanelSaysSo) {
    EXPECT_EQ(preview::reportLine({1280, 720}, false, {}), "1280x720: no panel");
}

// The labels use the customary names, not just the reduced fraction: 1440x900 reduces to 8:5 but
// reads 16:10, and 1366x768 is only close to 16:9.
TEST(SheetSizes, TheDefaultSixteenAndTheirLabels) {
    std::vector<std::string> labels;
    for (const ScreenSize& size : preview::defaultSheetSizes)
        labels.push_back(preview::tileLabel(size));
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "640x480 4:3", "800x600 4:3", "1024x768 4:3", "1280x720 16:9",
                          "1280x1024 5:4", "1366x768 16:9", "1440x900 16:10", "1600x900 16:9",
                          "1680x1050 16:10", "1920x1080 16:9", "1920x1200 16:10", "2560x1080 21:9",
                          "2560x1440 16:9", "3440x1440 21:9", "3840x2160 16:9", "5120x1440 32:9"}));
}

// A ratio that reduces to small numbers is given as that fraction. 1234 and 567 share no divisor,
// so the longer side is divided by the shorter, 1234 / 567 = 2.18, and the 1 stays on the shorter
// side's place.
TEST(SheetSizes, RatiosWithoutACommonName) {
    EXPECT_EQ(preview::aspectName({1080, 1920}), "9:16");
    EXPECT_EQ(preview::aspectName({1000, 700}), "10:7");
    EXPECT_EQ(preview::aspectName({2, 1}), "2:1");
    EXPECT_EQ(preview::aspectName({1234, 567}), "2.18:1");
    EXPECT_EQ(preview::aspectName({567, 1234}), "1:2.18");
}

// Repeated sizes are kept, and 1 and 16384 are the smallest and largest sides accepted.
TEST(SheetSizes, AListIsReadInOrder) {
    EXPECT_EQ(preview::parseSheetSizes("800x600"), (std::vector<ScreenSize>{{800, 600}}));
    EXPECT_EQ(preview::parseSheetSizes("1x1,16384x16384,800x600,800x600"),
              (std::vector<ScreenSize>{{1, 1}, {16384, 16384}, {800, 600}, {800, 600}}));
}

// The first string is the whole list, the second the one entry that the message must quote.
class BadSheetSize : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadSheetSize, IsNamed) {
    const auto [list, named] = GetParam();
    try {
        // This must throw. An exception of another type is not caught below and fails the test
        // too.
        preview::parseSheetSizes(list);
        ADD_FAILURE() << list << " was accepted";
    } catch (const std::invalid_argument& bad) {
        EXPECT_EQ(std::string(bad.what()),
                  "'" + std::string(named) + "' is not a size WxH with sides from 1 to 16384");
    }
}

// One bad entry rejects the whole list, even after a good one. An empty list and a trailing comma
// both give an empty entry, quoted as ''. Signs, spaces and a capital X are refused, and a number
// too large for 32 bits gets the same message as any other bad size.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheetSize,
    testing::Values(std::pair{"", ""}, std::pair{"800x600,0x600", "0x600"},
                    std::pair{"16385x10", "16385x10"}, std::pair{"800x16385", "800x16385"},
                    std::pair{"800x", "800x"}, std::pair{"x600", "x600"},
                    std::pair{"800X600", "800X600"}, std::pair{"-1x5", "-1x5"},
                    std::pair{"+800x600", "+800x600"}, std::pair{"800x600,", ""},
                    std::pair{"800x600x2", "800x600x2"}, std::pair{" 800x600", " 800x600"},
                    std::pair{"99999999999x1", "99999999999x1"}));

}  // namespace
