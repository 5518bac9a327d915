// The picture the stand-in paints for a frame of the real plug-in: pixels checked at the
// coordinates the frame's own trace gives, at two resolutions, and bad icon files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "sim/picture.h"
#include "tests/harness.h"

using harness::Plugin;
using standin::Raster;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

namespace {

struct Rect {
    int x, y, w, h;
    int centreX() const { return x + w / 2; }
    int centreY() const { return y + h / 2; }
};

// The rectangles of the frame's calls of one kind, in drawing order.
std::vector<Rect> rectsOf(const Lines& lines, const std::string& call) {
    const std::regex pattern(call + R"( (?:tex:\d+ )?(-?\d+) (-?\d+) (-?\d+) (-?\d+) .*)");
    std::vector<Rect> rects;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, pattern)) {
            rects.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
        }
    }
    return rects;
}

struct TextAt {
    std::string text;
    float x, y;
};

std::vector<TextAt> printsOf(const Lines& lines) {
    const std::regex pattern(R"re(Print font:1 "(.*)" 0x[0-9A-F]{8} (\S+) (\S+) .*)re");
    std::vector<TextAt> prints;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, pattern)) {
            prints.push_back({m[1], std::stof(m[2]), std::stof(m[3])});
        }
    }
    return prints;
}

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// The backdrop at row y under a box of alpha 0x96 and colour black.
void expectDarkened(uint32_t pixel, int y, int height) {
    const uint32_t under = Raster::backdrop(y, height);
    for (int shift : {16, 8, 0}) {
        const double expected = channel(under, shift) * (1.0 - 0x96 / 255.0);
        EXPECT_NEAR(channel(pixel, shift), expected, 1.0) << "row " << y << " shift " << shift;
    }
}

bool isDarkenedBackdrop(uint32_t pixel, int y, int height) {
    const uint32_t under = Raster::backdrop(y, height);
    for (int shift : {16, 8, 0}) {
        const double expected = channel(under, shift) * (1.0 - 0x96 / 255.0);
        if (std::abs(channel(pixel, shift) - expected) > 1.0) return false;
    }
    return true;
}

// A frame of the plug-in with pictures on; the picture stays until pictures are turned off.
struct PaintedFrame {
    Lines lines;
    const Raster* picture;
};

PaintedFrame paint(const Scene& scene) {
    Plugin plugin(scene, TraceLevel::effects);
    standin::drawPictures(true);
    plugin.start();
    PaintedFrame painted{plugin.frame(), nullptr};
    painted.picture = standin::lastPicture();
    return painted;
}

class PictureAtResolution : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void TearDown() override { standin::drawPictures(false); }
};

TEST_P(PictureAtResolution, PixelsLieWhereTheTraceDrewThem) {
    Scene scene = harness::defaultScene();
    std::tie(scene.width, scene.height) = GetParam();
    const PaintedFrame frame = paint(scene);
    ASSERT_NE(frame.picture, nullptr);
    const Raster& picture = *frame.picture;
    ASSERT_EQ(picture.width(), scene.width);
    ASSERT_EQ(picture.height(), scene.height);

    // The background box: the backdrop darkened by its alpha, just inside its bottom-left corner,
    // where nothing else draws; outside it the backdrop is untouched.
    const std::vector<Rect> boxes = rectsOf(frame.lines, "DrawBox");
    ASSERT_EQ(boxes.size(), 1u);
    const Rect box = boxes[0];
    expectDarkened(picture.pixel(box.x + 1, box.y + box.h - 2), box.y + box.h - 2, scene.height);
    EXPECT_EQ(picture.pixel(box.x - 1, box.y + box.h - 2),
              Raster::backdrop(box.y + box.h - 2, scene.height));

    // The bars: their colour inside, a black 1-pixel border on every side.
    const std::vector<Rect> bars = rectsOf(frame.lines, "DrawBorderedBox");
    ASSERT_EQ(bars.size(), 4u);
    const uint32_t colours[] = {0xFFFF8000, 0xFF3399FF, 0xFFFF0000, 0xFFFFFFFF};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Rect bar = bars[i];
        SCOPED_TRACE("bar " + std::to_string(i));
        EXPECT_EQ(picture.pixel(bar.centreX(), bar.centreY()), colours[i]);
        EXPECT_EQ(picture.pixel(bar.x + 1, bar.y + 1), colours[i]);
        EXPECT_EQ(picture.pixel(bar.x + bar.w - 2, bar.y + bar.h - 2), colours[i]);
        EXPECT_EQ(picture.pixel(bar.x, bar.centreY()), 0xFF000000u);
        EXPECT_EQ(picture.pixel(bar.x + bar.w - 1, bar.centreY()), 0xFF000000u);
        EXPECT_EQ(picture.pixel(bar.centreX(), bar.y), 0xFF000000u);
        EXPECT_EQ(picture.pixel(bar.centreX(), bar.y + bar.h - 1), 0xFF000000u);
    }

    // The weapon tile and the stars: the tile's opaque border on its left edge half-way down,
    // unlike the box around it; the star's gold at its centre.
    const std::vector<Rect> textures = rectsOf(frame.lines, "DrawTexture");
    ASSERT_EQ(textures.size(), 4u);  // the weapon and three stars
    const int edgeX = textures[0].x + textures[0].w / 32, edgeY = textures[0].centreY();
    EXPECT_FALSE(isDarkenedBackdrop(picture.pixel(edgeX, edgeY), edgeY, scene.height));
    EXPECT_TRUE(isDarkenedBackdrop(picture.pixel(textures[0].x - 2, edgeY), edgeY, scene.height));
    for (std::size_t i = 1; i < textures.size(); ++i) {
        const uint32_t gold = picture.pixel(textures[i].centreX(), textures[i].centreY());
        SCOPED_TRACE("star " + std::to_string(i));
        EXPECT_GT(channel(gold, 16), 200);
        EXPECT_GT(channel(gold, 8), 120);
        EXPECT_LT(channel(gold, 0), 100);
    }

    // Text: light pixels in the band below and right of each number's top-left, where the box
    // alone leaves none.
    const std::vector<TextAt> prints = printsOf(frame.lines);
    ASSERT_GE(prints.size(), 7u);
    for (const TextAt& print : prints) {
        SCOPED_TRACE("text \"" + print.text + "\"");
        int lit = 0;
        const int x0 = static_cast<int>(print.x), y0 = static_cast<int>(print.y);
        for (int y = y0; y < y0 + 14; ++y) {
            for (int x = x0; x < x0 + 8 * static_cast<int>(print.text.size()); ++x) {
                const uint32_t p = picture.pixel(x, y);
                if (channel(p, 16) > 150 || channel(p, 8) > 150) ++lit;
            }
        }
        EXPECT_GT(lit, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureAtResolution,
                         testing::Values(std::pair{1920, 1080}, std::pair{1366, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

class BadIconFiles : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zorvex-bad-icons-" + std::to_string(::testing::UnitTest::GetInstance()
                                                            ->random_seed()) +
                   "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder_);
        fs::copy(fs::path(ZORVEX_GAME_DIR), folder_, fs::copy_options::recursive);
        icons_ = folder_ / "SAMPFUNCS" / "weapons_icons";
    }
    void TearDown() override {
        standin::drawPictures(false);
        fs::remove_all(folder_);
    }

    std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
    fs::path icons_;
};

TEST_F(BadIconFiles, GiveNullTexturesAndThePictureIsStillPainted) {
    const std::string star = bytesOf(icons_ / "star.png");
    ASSERT_GT(star.size(), 100u);
    write(icons_ / "fist.png", "");                               // zero bytes
    write(icons_ / "m4icon.png", bytesOf(icons_ / "m4icon.png").substr(0, 60));  // truncated
    std::string corrupt = star;
    for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(i);
    write(icons_ / "star.png", corrupt);  // a good header over garbage

    Scene scene = harness::defaultScene();
    scene.iconsDir = folder_.string();
    Plugin plugin(scene, TraceLevel::effects);
    standin::drawPictures(true);
    plugin.attach();
    const Lines start = plugin.tick();
    for (const char* file : {"fist.png", "m4icon.png", "star.png"}) {
        const std::string loaded = std::string("LoadTextureFromFile \"SAMPFUNCS\\\\weapons_icons\\\\") +
                                   file + "\" -> null";
        EXPECT_EQ(std::count(start.begin(), start.end(), loaded), 1) << loaded;
    }
    const Lines frame = plugin.frame();
    EXPECT_TRUE(rectsOf(frame, "DrawTexture").empty());  // the m4 tile and the stars are gone
    ASSERT_NE(standin::lastPicture(), nullptr);
    const Rect bar = rectsOf(frame, "DrawBorderedBox").at(0);
    EXPECT_EQ(standin::lastPicture()->pixel(bar.centreX(), bar.centreY()), 0xFFFF8000u);
}

TEST(PictureBounds, CoverThePanelAndNothingWithoutOne) {
    Scene scene = harness::defaultScene();
    {
        const PaintedFrame frame = paint(scene);
        standin::CropRect bounds{};
        ASSERT_TRUE(standin::lastPictureBounds(bounds));
        const Rect box = rectsOf(frame.lines, "DrawBox").at(0);
        EXPECT_EQ(bounds.x, box.x);
        EXPECT_EQ(bounds.y, box.y);
        EXPECT_EQ(bounds.w, box.w);
        EXPECT_EQ(bounds.h, box.h);
    }
    scene.menu = true;  // the panel is hidden: the frame paints the bare backdrop
    {
        const PaintedFrame frame = paint(scene);
        standin::CropRect bounds{};
        EXPECT_FALSE(standin::lastPictureBounds(bounds));
        ASSERT_NE(frame.picture, nullptr);
        EXPECT_EQ(frame.picture->pixel(1700, 100), Raster::backdrop(100, scene.height));
    }
    standin::drawPictures(false);
}

}  // namespace
