// The picture the stand-in paints for a frame of the real plug-in: pixels checked at the
// coordinates the frame's own trace gives, at two resolutions, and bad icon files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/host/picture.h"
#include "tests/frame_picture.h"
#include "tests/harness.h"

using harness::Plugin;
using standin::Raster;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

namespace {

using frame_picture::Rect;
using frame_picture::rectsOf;

// A frame of the plug-in with pictures on; the picture stays until pictures are turned off.
struct PaintedFrame {
    Lines lines;
    const Raster* picture;
};

// Pictures are turned on before the plug-in starts. The frame runs while painted is being
// initialised, and only then is the picture fetched, so the lines and the pixels belong to the
// same frame. The plug-in itself is gone when this returns.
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
    // Runs even when an ASSERT ends the test early, so the global picture switch does not stay on
    // for later tests.
    void TearDown() override { standin::drawPictures(false); }
};

TEST_P(PictureAtResolution, PixelsLieWhereTheTraceDrewThem) {
    Scene scene = harness::defaultScene();
    std::tie(scene.width, scene.height) = GetParam();
    const PaintedFrame frame = paint(scene);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(frame.picture, nullptr);
    const Raster& picture = *frame.picture;
    ASSERT_EQ(picture.width(), scene.width);
    ASSERT_EQ(picture.height(), scene.height);

    // The checks read pixels through a function, which lets picture_check.cpp hold a loaded PNG to
    // the same ones.
    const std::vector<std::string> faults = frame_picture::faults(
        frame.lines, scene.height, [&picture](int x, int y) { return picture.pixel(x, y); });
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    // A texture that fails to load leaves no DrawTexture line, as the bad icon test shows, so the
    // count catches an icon that was never drawn.
    EXPECT_EQ(rectsOf(frame.lines, "DrawTexture").size(), 4u);  // the weapon and three stars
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
                  ("zorvex-bad-icons-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Clears anything left under this name first, because fs::copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(folder_);
        // The tests damage a copy, so the game folder that other tests read is left as it was.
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
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the plug-in loads the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
    fs::path icons_;
};

TEST_F(BadIconFiles, GiveNullTexturesAndThePictureIsStillPainted) {
    const std::string star = bytesOf(icons_ / "star.png");
    // bytesOf gives an empty string for a file it cannot open. This check stops the test there,
    // and makes sure that the loop below, which starts at byte 40, has something to damage.
    ASSERT_GT(star.size(), 100u);
    write(icons_ / "fist.png", "");                                              // zero bytes
    // A PNG's signature and header chunk take 33 bytes, so the cut at 60 leaves the header whole
    // and loses the image data.
    write(icons_ / "m4icon.png", bytesOf(icons_ / "m4icon.png").substr(0, 60));  // truncated
    std::string corrupt = star;
    // Starts past the 33 bytes of signature and header, then overwrites bytes 40, 47, 54 and so
    // on, so the loader meets the damage only after accepting the header.
    for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(i);
    write(icons_ / "star.png", corrupt);  // a good header over garbage

    Scene scene = harness::defaultScene();
    scene.iconsDir = folder_.string();
    Plugin plugin(scene, TraceLevel::effects);
    standin::drawPictures(true);
    // Attaches and ticks in separate steps to keep the lines of the first tick, where the icons
    // are loaded.
    plugin.attach();
    const Lines start = plugin.tick();
    for (const char* file : {"fist.png", "m4icon.png", "star.png"}) {
        // Four backslashes in the source are two in the string, because the trace prints each
        // backslash of the path escaped.
        const std::string loaded =
            std::string("LoadTextureFromFile \"SAMPFUNCS\\\\weapons_icons\\\\") + file +
            "\" -> null";
        // Exactly one line per file: a load that is missing and one that is repeated within the
        // tick both fail.
        EXPECT_EQ(std::count(start.begin(), start.end(), loaded), 1) << loaded;
    }
    const Lines frame = plugin.frame();
    EXPECT_TRUE(rectsOf(frame, "DrawTexture").empty());  // the m4 icon and the stars are gone
    ASSERT_NE(standin::lastPicture(), nullptr);
    // at(0) throws when the frame has no such box, which gtest reports as a failure, where
    // operator[] would read past the end.
    const Rect bar = rectsOf(frame, "DrawBorderedBox").at(0);
    // The bar's colour at its centre shows that the rest of the panel is painted although the
    // icons are gone.
    EXPECT_EQ(standin::lastPicture()->pixel(bar.centreX(), bar.centreY()), 0xFFFF8000u);
}

TEST(PictureBounds, CoverThePanelAndNothingWithoutOne) {
    Scene scene = harness::defaultScene();
    {
        const PaintedFrame frame = paint(scene);
        standin::CropRect bounds{};
        ASSERT_TRUE(standin::lastPictureBounds(bounds));
        // The panel's background is the first DrawBox of the frame, so the bounds are held to what
        // this frame drew and not to fixed numbers.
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
        // The earlier frame had bounds, so this also shows that they are not carried over to a
        // frame without a panel.
        EXPECT_FALSE(standin::lastPictureBounds(bounds));
        ASSERT_NE(frame.picture, nullptr);
        // The backdrop's colour depends on the row and the picture's height, not on the column, so
        // the row passed here must match the pixel's y.
        EXPECT_EQ(frame.picture->pixel(1700, 100), Raster::backdrop(100, scene.height));
    }
    // There is no fixture to do this here. It comes after the last read of a picture, which
    // turning pictures off discards.
    standin::drawPictures(false);
}

}  // namespace
