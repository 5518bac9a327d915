// [place] and [zorvex] area through a loaded plug-in: each element moves alone, by its own key,
// in every corner and at every scale; the background also grows; the corners become those of
// the area, or stay the screen's.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/harness.h"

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

// A drawing line with its x and y (the first two numbers after the texture, or the font, text
// and colour) moved, and its width and height (the next two) grown; any other line as it is.
std::string changed(const std::string& line, int dx, int dy, int dw = 0, int dh = 0) {
    static const std::regex drawing(
        R"(^((?:DrawBox|DrawBorderedBox|DrawTexture \S+|Print \S+ "[^"]*" \S+) )(-?\d+) (-?\d+)( (-?\d+) (-?\d+))?(.*)$)");
    std::smatch parts;
    if (!std::regex_match(line, parts, drawing)) return line;
    std::string out = parts[1].str() + std::to_string(std::stoi(parts[2].str()) + dx) + " " +
                      std::to_string(std::stoi(parts[3].str()) + dy);
    const bool sized = parts[1].str().rfind("Print", 0) != 0;
    if (parts[4].matched && sized) {
        out += " " + std::to_string(std::stoi(parts[5].str()) + dw) + " " +
               std::to_string(std::stoi(parts[6].str()) + dh);
    } else {
        out += parts[4].str();
    }
    return out + parts[7].str();
}

Lines allChanged(Lines lines, int dx, int dy) {
    for (std::string& line : lines) line = changed(line, dx, dy);
    return lines;
}

// The default scene's frame in the fit layout: its lines from the render bracket's opening.
struct ElementCase {
    const char* key;
    std::vector<std::size_t> lines;  // the frame's lines the element draws
};

void PrintTo(const ElementCase& row, std::ostream* out) { *out << row.key; }

const ElementCase elementCases[] = {
    {"background", {2}}, {"numbers", {3, 5, 7, 9}}, {"bars", {4, 6, 8, 10}}, {"icon", {11}},
    {"ammo", {12}},      {"money", {13}},           {"stars", {14, 15, 16}}, {"name", {17}},
    {"clock", {18}},
};

struct Screen {
    int width;
    int height;
    int k;  // the fit layout's factor there
};

const char* const corners[] = {"top-right", "top-left", "bottom-right", "bottom-left"};

class PlacedElement : public testing::TestWithParam<std::tuple<ElementCase, const char*, Screen>> {
};

// Moved by 7 and -5 design pixels (times k on the screen), with a comma and blanks between; the
// rest of the frame stays where it was.
TEST_P(PlacedElement, MovesAloneByItsKey) {
    const auto& [row, corner, screen] = GetParam();
    const std::string fit = std::string("layout = fit\ncorner = ") + corner + "\n";
    const Scene scene = sizedScene(screen.width, screen.height);
    const Lines still = frameWithConfig(scene, fit);
    const Lines moved = frameWithConfig(scene, fit + "[place]\n" + row.key + " = +7 , -5\n");
    ASSERT_EQ(moved.size(), still.size());
    for (std::size_t i = 0; i < still.size(); ++i) {
        const bool its = std::count(row.lines.begin(), row.lines.end(), i) > 0;
        EXPECT_EQ(moved[i], its ? changed(still[i], 7 * screen.k, -5 * screen.k) : still[i])
            << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryElementAndCorner, PlacedElement,
    testing::Combine(testing::ValuesIn(elementCases), testing::ValuesIn(corners),
                     testing::Values(Screen{1920, 1080, 1}, Screen{3840, 2160, 2})),
    [](const auto& info) {
        std::string name = std::string(std::get<0>(info.param).key) + "_" +
                           std::get<1>(info.param) + "_" +
                           std::to_string(std::get<2>(info.param).width);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// w' = round((405 + DW) k), h' = round((217 + DH) k): grown from its top left corner.
TEST(PlacedBackground, GrowsByItsLastTwoValues) {
    for (const char* corner : corners) {
        const std::string fit = std::string("layout = fit\ncorner = ") + corner + "\n";
        for (const Screen screen : {Screen{1920, 1080, 1}, Screen{3840, 2160, 2}}) {
            const Scene scene = sizedScene(screen.width, screen.height);
            const Lines still = frameWithConfig(scene, fit);
            const Lines grown = frameWithConfig(scene, fit + "[place]\nbackground = 3 4 -100 60\n");
            ASSERT_EQ(grown.size(), still.size());
            EXPECT_EQ(grown[2], changed(still[2], 3 * screen.k, 4 * screen.k, -100 * screen.k,
                                        60 * screen.k));
            for (std::size_t i = 3; i < still.size(); ++i) EXPECT_EQ(grown[i], still[i]);
        }
    }
}

// The bar's trail is drawn where the bar is, and the numbers stay.
TEST(PlacedBars, TakeTheirTrailAlong) {
    const std::string config = "layout = fit\n[motion]\ntrail = on\n";
    auto dropped = [](const std::string& text) {
        const TempFile file(text);
        Plugin plugin(harness::defaultScene(), TraceLevel::effects, harness::Build::clock,
                      file.path());
        plugin.start();
        plugin.frame();
        standin::scene().red = 20;
        return clockMasked(plugin.frame());
    };
    const Lines still = dropped(config);
    const Lines moved = dropped(config + "[place]\nbars = -300 500\n");
    const Lines trails = linesNamed(still, "DrawBox");
    ASSERT_EQ(trails.size(), 2u);  // the background, then the red bar's trail
    EXPECT_EQ(linesNamed(moved, "DrawBox"), (Lines{trails[0], changed(trails[1], -300, 500)}));
    EXPECT_EQ(linesNamed(moved, "Print"), linesNamed(still, "Print"));
}

struct AreaCase {
    const char* name;
    Screen screen;
    int referenceWidth;  // the screen whose panel the area's is
    int moved;           // how far right of it
};

void PrintTo(const AreaCase& row, std::ostream* out) { *out << row.name; }

class AreaOfSixteenByNine : public testing::TestWithParam<AreaCase> {};

// In every corner, the panel stands where it stands on the area's own screen, moved by the
// margin m = (W - Wa) / 2.
TEST_P(AreaOfSixteenByNine, PutsTheCornersInIt) {
    const AreaCase& row = GetParam();
    for (const char* corner : corners) {
        const std::string fit = std::string("layout = fit\ncorner = ") + corner + "\n";
        const Lines reference =
            frameWithConfig(sizedScene(row.referenceWidth, row.screen.height), fit);
        const Lines inArea =
            frameWithConfig(sizedScene(row.screen.width, row.screen.height), fit + "area = 16:9\n");
        EXPECT_EQ(inArea, allChanged(reference, row.moved, 0)) << corner;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AreaOfSixteenByNine,
    testing::Values(AreaCase{"SuperUltraWide", {5120, 1440, 0}, 2560, 1280},
                    AreaCase{"UltraWide", {3440, 1440, 0}, 2560, 440},
                    AreaCase{"SixteenByNine", {1920, 1080, 0}, 1920, 0},
                    // 1024 x 16 / 9 is wider than the screen: the area is the whole screen.
                    AreaCase{"Narrower", {1280, 1024, 0}, 1280, 0}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// Placed elements and the area together, worked by hand at 5120 x 1440: k = 4 / 3, m = 1280.
TEST(PlacedInArea, FollowsTheFormula) {
    const Lines frame =
        frameWithConfig(sizedScene(5120, 1440),
                        "layout = fit\narea = 16:9\n[place]\nbackground = 0 0 30 -17\n"
                        "money = 0 40\n");
    // Box: x' = 1280 + 2560 - round((1920 - 1500) 4 / 3) = 3280, y' = round(12 4 / 3) = 16,
    // w' = round(435 4 / 3) = 580, h' = round(200 4 / 3) = 267.
    EXPECT_EQ(linesNamed(frame, "DrawBox"), Lines{"DrawBox 3280 16 580 267 0x96000000"});
    // Money from (1650, 123): x' = 3840 - round(270 4 / 3) = 3480, y' = round(163 4 / 3) = 217.
    EXPECT_EQ(linesNamed(frame, "Print").at(5),
              "Print font:1 \"$1500\" 0xFF00CC00 3480 217 false false 0 0 0 0");
}

// The canvas layout ignores both, whatever they say.
TEST(PlaceAndArea, ChangeNothingInTheCanvasLayout) {
    EXPECT_EQ(frameWithConfig(sizedScene(3440, 1440),
                              "area = 4:3\n[place]\nmoney = 100 100\nbackground = 1 2 3 4\n"),
              frameWithConfig(sizedScene(3440, 1440), ""));
}

}  // namespace
