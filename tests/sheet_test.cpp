// The resolution sheet drawn from the real plug-in: the findings at known sizes, a pixel count
// checked by hand, and tiles against the --crop panel picture of a separate run.
#include "tools/preview/sheet.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/host/picture.h"
#include "tests/harness.h"
#include "tools/preview/panel_crop.h"

using harness::Build;
using preview::ScreenSize;
using preview::SheetTile;

namespace {

const char* pluginOf(Build build) {
    return build == Build::clock ? ZORVEX_PLUGIN : ZORVEX_LITE_PLUGIN;
}

std::vector<SheetTile> tilesAt(const std::vector<ScreenSize>& sizes, Build build = Build::clock) {
    return preview::drawTiles(pluginOf(build), "", harness::defaultScene(), sizes);
}

std::string lineOf(const SheetTile& tile) {
    return preview::reportLine(tile.screen, tile.panelDrawn, tile.findings);
}

TEST(Sheet, TheClockLeavesTheScreenOnTheRightAt800x600) {
    const std::vector<SheetTile> tiles = tilesAt({{800, 600}});
    ASSERT_EQ(tiles.size(), 1u);
    // The clock's text changes every second.
    const std::regex clockLeaves(
        R"(^800x600: (.*; )?"\d\d:\d\d:\d\d" leaves the screen on the right by \d+ pixels?(;|$))");
    EXPECT_TRUE(std::regex_search(lineOf(tiles[0]), clockLeaves)) << lineOf(tiles[0]);
}

TEST(Sheet, NothingLeavesTheScreenInTheLiteBuildAt800x600OrInEitherAt1920x1080) {
    for (const auto& [build, size] : {std::pair{Build::lite, ScreenSize{800, 600}},
                                      std::pair{Build::lite, ScreenSize{1920, 1080}},
                                      std::pair{Build::clock, ScreenSize{1920, 1080}}}) {
        const std::vector<SheetTile> tiles = tilesAt({size}, build);
        ASSERT_TRUE(tiles[0].panelDrawn);
        EXPECT_EQ(lineOf(tiles[0]).find("leaves the screen"), std::string::npos)
            << lineOf(tiles[0]);
    }
}

// At 800x600 the orange bar is drawn at y scaleY(12) = 16 and the blue one at scaleY(22) = 29,
// both 16 rows high: they share rows 29, 30 and 31, over the blue bar's 40 columns.
TEST(Sheet, TheBarsOverlapByTheRowsTheyShare) {
    const std::vector<SheetTile> tiles = tilesAt({{800, 600}});
    EXPECT_NE(lineOf(tiles[0]).find("; bar 1 overlaps bar 2 by 3 pixels;"), std::string::npos)
        << lineOf(tiles[0]);
}

TEST(Sheet, ThePlugInIsLoadedOnceAndEachSizeGetsItsOwnFrame) {
    const std::vector<SheetTile> tiles = tilesAt({{800, 600}, {1920, 1080}, {800, 600}});
    EXPECT_EQ(standin::texturesCreated(), 45);  // one start-up's icon set
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[1].screen, (ScreenSize{1920, 1080}));
    EXPECT_GT(tiles[1].crop.w, tiles[0].crop.w);
    EXPECT_EQ(tiles[2].crop.w, tiles[0].crop.w);
}

TEST(Sheet, AHiddenPanelGivesNoTile) {
    standin::Scene scene = harness::defaultScene();
    scene.menu = true;
    std::vector<SheetTile> tiles = preview::drawTiles(ZORVEX_PLUGIN, "", scene, {{800, 600}});
    EXPECT_EQ(lineOf(tiles[0]), "800x600: no panel");
    EXPECT_EQ(tiles[0].picture, nullptr);
    EXPECT_NE(preview::layOutSheet(tiles), nullptr);  // the label alone
}

// The --crop panel picture of a run of its own: the frame's pixels in the panel's rectangle.
struct Crop {
    standin::CropRect rect;
    std::vector<uint32_t> pixels;
};

Crop cropPanelOf(ScreenSize size, Build build) {
    standin::Scene scene = harness::defaultScene();
    scene.width = size.width;
    scene.height = size.height;
    harness::Plugin plugin(scene, standin::TraceLevel::off, build);
    standin::drawPictures(true);
    plugin.start();
    plugin.frame();
    Crop crop{};
    standin::CropRect bounds{};
    const standin::Raster* picture = standin::lastPicture();
    if (picture != nullptr && standin::lastPictureBounds(bounds)) {
        crop.rect = preview::panelCrop(bounds, size);
        for (int y = 0; y < crop.rect.h; ++y)
            for (int x = 0; x < crop.rect.w; ++x)
                crop.pixels.push_back(picture->pixel(crop.rect.x + x, crop.rect.y + y));
    }
    standin::drawPictures(false);
    return crop;
}

TEST(Sheet, ATileWithoutFindingsIsItsCropPanelPictureAndFindingsAreOutlined) {
    // The lite build: the clock would change between the two runs.
    std::vector<SheetTile> tiles = tilesAt({{800, 600}, {1366, 768}, {1680, 1050}}, Build::lite);
    const auto sheet = preview::layOutSheet(tiles);
    ASSERT_NE(sheet, nullptr);
    int clean = 0;
    for (const SheetTile& tile : tiles) {
        ASSERT_TRUE(tile.panelDrawn);
        if (!tile.findings.empty()) {
            // Each mark's top-left corner is magenta on the sheet.
            for (const preview::Finding& finding : tile.findings) {
                const int x = static_cast<int>(finding.mark.left - tile.crop.x + tile.place.x);
                const int y = static_cast<int>(finding.mark.top - tile.crop.y + tile.place.y);
                EXPECT_EQ(sheet->pixel(x, y), 0xFFFF00FFu) << preview::findingText(finding);
            }
            continue;
        }
        ++clean;
        const Crop crop = cropPanelOf(tile.screen, Build::lite);
        ASSERT_EQ(tile.crop.x, crop.rect.x);
        ASSERT_EQ(tile.crop.y, crop.rect.y);
        ASSERT_EQ(tile.place.w, crop.rect.w);
        ASSERT_EQ(tile.place.h, crop.rect.h);
        int differing = 0;
        for (int y = 0; y < crop.rect.h; ++y)
            for (int x = 0; x < crop.rect.w; ++x)
                differing += sheet->pixel(tile.place.x + x, tile.place.y + y) !=
                             crop.pixels[static_cast<size_t>(y) * crop.rect.w + x];
        EXPECT_EQ(differing, 0) << preview::sizeText(tile.screen);
    }
    EXPECT_EQ(clean, 2);  // 1366x768 and 1680x1050
}

// The fit layout at the 16 default sizes, in both builds: nothing leaves the screen, and the only
// overlaps are those of the 1920x1080 canvas frame, the pair the canvas layout has there.
TEST(Sheet, TheFitLayoutKeepsThePanelOnEveryDefaultScreen) {
    const harness::TempFile fit("layout = fit\n");
    for (Build build : {Build::clock, Build::lite}) {
        std::set<std::pair<std::string, std::string>> canvasOverlaps;
        const std::vector<SheetTile> canvas = tilesAt({{1920, 1080}}, build);
        for (const preview::Finding& finding : canvas[0].findings) {
            canvasOverlaps.insert({finding.element, finding.other});
        }
        const std::vector<SheetTile> tiles = preview::drawTiles(
            pluginOf(build), fit.path(), harness::defaultScene(), preview::defaultSheetSizes);
        ASSERT_EQ(tiles.size(), 16u);
        for (const SheetTile& tile : tiles) {
            ASSERT_TRUE(tile.panelDrawn) << preview::sizeText(tile.screen);
            for (const preview::Finding& finding : tile.findings) {
                EXPECT_EQ(finding.kind, preview::Finding::overlaps) << lineOf(tile);
                EXPECT_EQ(canvasOverlaps.count({finding.element, finding.other}), 1u)
                    << lineOf(tile);
            }
        }
    }
}

// Each corner of the fit layout at the 16 default sizes, in both builds: the whole panel stays on
// the screen, and it lies in the corner asked for.
struct CornerCase {
    const char* name;
    bool left, bottom;
};

void PrintTo(const CornerCase& corner, std::ostream* out) { *out << corner.name; }

class Corners : public testing::TestWithParam<CornerCase> {};

TEST_P(Corners, KeepTheWholePanelOnEveryDefaultScreen) {
    const CornerCase& corner = GetParam();
    const harness::TempFile config(std::string("layout = fit\ncorner = ") + corner.name + "\n");
    for (Build build : {Build::clock, Build::lite}) {
        const std::vector<SheetTile> tiles = preview::drawTiles(
            pluginOf(build), config.path(), harness::defaultScene(), preview::defaultSheetSizes);
        ASSERT_EQ(tiles.size(), 16u);
        for (const SheetTile& tile : tiles) {
            ASSERT_TRUE(tile.panelDrawn) << preview::sizeText(tile.screen);
            for (const preview::Finding& finding : tile.findings) {
                EXPECT_EQ(finding.kind, preview::Finding::overlaps) << lineOf(tile);
            }
            const int64_t middleX = int64_t{tile.crop.x} * 2 + tile.crop.w;
            const int64_t middleY = int64_t{tile.crop.y} * 2 + tile.crop.h;
            EXPECT_EQ(middleX < tile.screen.width, corner.left) << preview::sizeText(tile.screen);
            EXPECT_EQ(middleY > tile.screen.height, corner.bottom)
                << preview::sizeText(tile.screen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fit, Corners,
                         testing::Values(CornerCase{"top-right", false, false},
                                         CornerCase{"top-left", true, false},
                                         CornerCase{"bottom-right", false, true},
                                         CornerCase{"bottom-left", true, true}),
                         [](const testing::TestParamInfo<CornerCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 if (*c != '-') name += *c;
                             }
                             return name;
                         });

}  // namespace
