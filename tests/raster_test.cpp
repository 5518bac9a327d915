// Pixel tests of the stand-in host's raster.

#include "sim/paint/raster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using standin::CropRect;
using standin::FontStyle;
using standin::Image;
using standin::Raster;

namespace {

// One 8-bit field of a 0xAARRGGBB colour: shift 24 is alpha, 16 red, 8 green and 0 blue. It
// returns a signed int so that callers can subtract two channels and get a negative difference.
int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Backdrop of row y darkened by a black box of the given alpha.
uint32_t darkened(int y, int height, int alpha) {
    // Black adds nothing to a blend, so only the backdrop's share is left: channel * (255 - alpha)
    // / 255. For row 0 and alpha 0x96 (150), red 70 becomes 70 * 105 / 255 = 28.8, rounded to 29.
    uint32_t b = Raster::backdrop(y, height);
    auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::lround(channel(b, shift) * (255 - alpha) / 255.0));
    };
    // The backdrop is opaque and stays so under a translucent box, hence the fixed alpha of 0xFF.
    return 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

::testing::AssertionResult closeTo(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Alpha is compared as well as the colours. The tolerance absorbs rounding in translucent
    // blends; where a test expects an opaque colour to land unchanged, it compares with EXPECT_EQ
    // instead.
    for (int shift : {24, 16, 8, 0}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not within " << std::dec << tolerance
                   << " of " << std::hex << "0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The sizes must match first: pixel() gives 0 outside an image, so the loops below are meaningful
// only when their range is valid in both rasters.
bool samePixels(const Raster& a, const Raster& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// A new raster of the same size holds just the backdrop, so equality means that no drawing left a
// trace. Drawing in exactly the backdrop's colour would go unnoticed.
bool untouched(const Raster& r) {
    Raster fresh(r.width(), r.height());
    return samePixels(r, fresh);
}

// Both ends are inclusive, so the width is x1 - x0 + 1. This differs from standin::PixelBox, whose
// right and bottom lie one past the last pixel.
struct Box {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 when empty
    bool empty() const { return x1 < x0; }
};

// Bounding box of the pixels that differ from the backdrop.
Box changedBox(const Raster& r) {
    // Starting inside out lets the first differing pixel set all four sides through min and max.
    // If none differs, x1 stays INT_MIN below x0 at INT_MAX and empty() is true; check that before
    // subtracting the sides, as the difference would overflow.
    Box b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.pixel(x, y) != Raster::backdrop(y, r.height())) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

// One colour throughout, so scaling and filtering inside the texture can't alter the expected
// pixel.
std::unique_ptr<Image> solid(int w, int h, uint32_t argb) {
    // The width is widened before multiplying, so the product is not computed in int. The vector
    // dies on return, which means the image is usable afterwards only if fromArgb keeps its own
    // copy.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
    return Image::fromArgb(w, h, px.data());
}

const FontStyle hudFontStyle{"Consolas", 14, standin::fontFlagOutline};
// Large and without the outline, so strokes are thick enough to hold pixels of the full text
// colour, which the thresholds of the colour code tests depend on.
const FontStyle bigFontStyle{"monospace", 40, 0};

// Gives each test a directory of its own under the system's temporary one and removes it with its
// contents afterwards, so tests can reuse file names without meeting each other's files.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The loop ends at the first directory made, or after 100 tries if names keep colliding.
        for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("raster-test-" + std::to_string(seed()));
            // create_directory returns true only when it made the directory. One that already
            // exists is therefore never adopted, and TearDown can't delete what another run owns.
            if (fs::create_directory(candidate)) dir = candidate;
        }
        // A fatal failure here keeps the test body from running. With dir empty, file() would
        // return bare names and the tests would write into the working directory.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that can't
// be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are flushed before
    // the caller loads the file. An existing file is replaced, which lets loops write the same
    // name again.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// ---- construction and backdrop ----

TEST(RasterTest, BackdropIsTheDocumentedGradient) {
    // The gradient's ends sit on row 0 and row height - 1, so the last colour belongs to row 1079
    // and not to 1080.
    EXPECT_EQ(Raster::backdrop(0, 1080), 0xFF466080u);     // 70, 96, 128
    EXPECT_EQ(Raster::backdrop(1079, 1080), 0xFFB4C4DAu);  // 180, 196, 218
    Raster r(64, 100);
    for (int y : {0, 1, 50, 99})
        for (int x : {0, 31, 63})
            EXPECT_EQ(r.pixel(x, y), Raster::backdrop(y, 100)) << x << "," << y;
    // With a single row, height - 1 is 0, so a gradient dividing by it needs this case handled;
    // the expected result is the top colour.
    Raster one(1, 1);
    EXPECT_EQ(one.pixel(0, 0), 0xFF466080u);
}

TEST(RasterTest, RefusesSizesOutsideOneTo16384) {
    // The limit holds for each side and not for the area: 16385 x 1 is small but refused. The last
    // pair would overflow an int if the sides were multiplied before being checked.
    const std::pair<int, int> bad[] = {
        {0, 10}, {10, 0}, {-1, 5}, {16385, 1}, {1, 16385}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
    for (auto [w, h] : bad) EXPECT_THROW(Raster(w, h), std::invalid_argument) << w << "x" << h;
    // Just one side is taken to the limit, because 16384 x 16384 would mean 268 million pixels.
    EXPECT_NO_THROW(Raster(16384, 1));
}

TEST(RasterTest, PixelOutsideTheImageIsZero) {
    // Zero can't be confused with a real pixel here, since the backdrop has an alpha of 0xFF.
    Raster r(4, 4);
    EXPECT_EQ(r.pixel(-1, 0), 0u);
    EXPECT_EQ(r.pixel(4, 0), 0u);
    EXPECT_EQ(r.pixel(0, INT_MAX), 0u);
}

// ---- boxes ----

TEST(RasterTest, TranslucentBoxDarkensTheBackdropInsideItsExactExtent) {
    Raster r(1920, 1080);
    // The last column is 1500 + 405 - 1 = 1904 and the last row 12 + 217 - 1 = 228. The points
    // below are the four corners and the middle, then the neighbours one pixel beyond each side.
    r.drawBox(1500, 12, 405, 217, 0x96000000);
    const std::pair<int, int> inside[] = {
        {1500, 12}, {1904, 12}, {1500, 228}, {1904, 228}, {1700, 120}};
    for (auto [x, y] : inside)
        EXPECT_TRUE(closeTo(r.pixel(x, y), darkened(y, 1080, 0x96))) << x << "," << y;
    const std::pair<int, int> outside[] = {{1499, 12}, {1905, 12}, {1500, 11}, {1500, 229}, {0, 0}};
    for (auto [x, y] : outside)
        EXPECT_EQ(r.pixel(x, y), Raster::backdrop(y, 1080)) << x << "," << y;
}

TEST(RasterTest, BoxesBlendOverEachOther) {
    Raster r(20, 20);
    r.drawBox(0, 0, 20, 20, 0xFFFF0000);
    r.drawBox(5, 5, 10, 10, 0x800000FF);
    // Alpha 0x80 is 128: red keeps 255 * 127 / 255 = 127 (0x7F) and blue gains 128 (0x80).
    EXPECT_TRUE(closeTo(r.pixel(10, 10), 0xFF7F0080u));
    EXPECT_EQ(r.pixel(4, 4), 0xFFFF0000u);
}

TEST(RasterTest, BorderedBoxHasBorderRingAndFillInteriorWithCrispEdges) {
    Raster r(1920, 1080);
    // The border lies inside the given rectangle: columns 1650 to 1650 + 111 - 1 = 1760 and rows
    // 77 to 77 + 16 - 1 = 92. With a border of 1, the fill runs from 1651 to 1759 and from 78 to
    // 91. Exact comparison rules out antialiased edges.
    r.drawBorderedBox(1650, 77, 111, 16, 0xFFFF8000, 1, 0xFF000000);
    const std::pair<int, int> ring[] = {{1650, 77}, {1760, 77}, {1650, 92}, {1760, 92},
                                        {1650, 85}, {1760, 85}, {1700, 77}, {1700, 92}};
    for (auto [x, y] : ring) EXPECT_EQ(r.pixel(x, y), 0xFF000000u) << x << "," << y;
    const std::pair<int, int> fill[] = {{1651, 78}, {1759, 78}, {1651, 91}, {1759, 91}, {1700, 85}};
    for (auto [x, y] : fill) EXPECT_EQ(r.pixel(x, y), 0xFFFF8000u) << x << "," << y;
    const std::pair<int, int> outside[] = {
        {1649, 85}, {1761, 85}, {1700, 76}, {1700, 93}, {1649, 76}};
    for (auto [x, y] : outside)
        EXPECT_EQ(r.pixel(x, y), Raster::backdrop(y, 1080)) << x << "," << y;
    // The sampled points could miss a stray pixel elsewhere; the bounding box covers the whole
    // raster.
    Box b = changedBox(r);
    EXPECT_EQ(b.x0, 1650);
    EXPECT_EQ(b.y0, 77);
    EXPECT_EQ(b.x1, 1760);
    EXPECT_EQ(b.y1, 92);
}

TEST(RasterTest, TranslucentBorderIsBlendedOnceEvenAtTheCorners) {
    Raster r(40, 40);
    // The fill is fully transparent, so only the ring of columns and rows 5 to 7, and its opposite
    // sides, may change. Strips overlapping at a corner would darken it twice, leaving about a
    // quarter of the backdrop instead of half.
    r.drawBorderedBox(5, 5, 20, 20, 0x00000000, 3, 0x80000000);
    EXPECT_TRUE(closeTo(r.pixel(5, 5), darkened(5, 40, 0x80)));
    EXPECT_EQ(r.pixel(5, 5), r.pixel(15, 5));  // corner as the middle of the top edge
    EXPECT_TRUE(closeTo(r.pixel(7, 15), darkened(15, 40, 0x80)));  // third ring pixel
    EXPECT_EQ(r.pixel(8, 15), Raster::backdrop(15, 40));           // first interior pixel
}

TEST(RasterTest, BorderWidthZeroIsAllFillAndAWideBorderIsAllBorder) {
    Raster none(30, 30);
    none.drawBorderedBox(5, 5, 10, 10, 0xFF00FF00, 0, 0xFF000000);
    EXPECT_EQ(none.pixel(5, 5), 0xFF00FF00u);
    // A negative border width counts as zero, so even the corner pixel shows the fill.
    Raster negative(30, 30);
    negative.drawBorderedBox(5, 5, 10, 10, 0xFF00FF00, -3, 0xFF000000);
    EXPECT_EQ(negative.pixel(5, 5), 0xFF00FF00u);
    Raster wide(30, 30);
    // Borders of 3 from above and below use up the height of 6, so no interior row is left for the
    // fill.
    wide.drawBorderedBox(5, 5, 10, 6, 0xFF00FF00, 3, 0xFF000000);
    for (int y = 5; y < 11; ++y)
        for (int x = 5; x < 15; ++x) ASSERT_EQ(wide.pixel(x, y), 0xFF000000u) << x << "," << y;
}

TEST(RasterTest, ZeroOrNegativeSizesDrawNothing) {
    auto tex = solid(4, 4, 0xFFFF0000);
    const std::pair<int, int> sizes[] = {{0, 10},  {10, 0}, {-5, 10},
                                         {10, -5}, {0, 0},  {INT_MIN, INT_MIN}};
    // Both sides must be positive for anything to be drawn. A new raster for each size keeps one
    // failure from marking the sizes that follow.
    for (auto [w, h] : sizes) {
        Raster r(32, 32);
        r.drawBox(2, 2, w, h, 0xFF000000);
        r.drawBorderedBox(2, 2, w, h, 0xFF000000, 1, 0xFFFFFFFF);
        r.drawTexture(*tex, 2, 2, w, h, 0.0f, 0xFFFFFFFF);
        EXPECT_TRUE(untouched(r)) << w << "x" << h;
    }
}

TEST(RasterTest, HugeAndOffscreenRectanglesAreClippedWithoutWrapping) {
    Raster r(32, 24);
    r.drawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFF000000);  // ends at -1, -1
    // Here x + w exceeds INT_MAX. Computed in 32 bits it could wrap to a negative end, so clipping
    // has to work in a wider type or avoid the sum.
    r.drawBox(INT_MAX, 0, INT_MAX, 10, 0xFF000000);
    r.drawBox(-100, 0, 50, 10, 0xFF000000);
    EXPECT_TRUE(untouched(r));

    // The far edge, INT_MAX - 10, still fits an int, and the rectangle covers the raster from its
    // first pixel to its last, (31, 23).
    r.drawBox(-10, -10, INT_MAX, INT_MAX, 0xFF000000);
    EXPECT_EQ(r.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(r.pixel(31, 23), 0xFF000000u);

    Raster b(32, 24);
    // Twice this border width overflows an int. The centre pixel must still be border, as for any
    // border wider than half the box.
    b.drawBorderedBox(-10, -10, INT_MAX, INT_MAX, 0xFF00FF00, INT_MAX, 0xFFFF0000);
    EXPECT_EQ(b.pixel(16, 12), 0xFFFF0000u);
    // INT_MIN can't be negated in an int; it is to act like any other negative width, as no
    // border.
    b.drawBorderedBox(2, 2, 10, 10, 0xFF0000FF, INT_MIN, 0xFFFFFFFF);
    EXPECT_EQ(b.pixel(2, 2), 0xFF0000FFu);
    // No pixel is checked after these two calls: they pass by returning, whatever the extreme
    // coordinates do to the arithmetic.
    b.drawBorderedBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFF0000FF, INT_MAX, 0xFFFFFFFF);
    b.drawBorderedBox(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0xFF0000FF, 1, 0xFFFFFFFF);
}

// ---- textures ----

TEST(RasterTest, TextureFillsExactlyItsRectangle) {
    Raster r(64, 64);
    // The last column is 10 + 30 - 1 = 39 and the last row 20 + 17 - 1 = 36. Exact green at the
    // corners also shows that filtering doesn't mix in transparency from beyond the texture's
    // edge.
    r.drawTexture(*solid(4, 4, 0xFF00FF00), 10, 20, 30, 17, 0.0f, 0xFFFFFFFF);
    Box b = changedBox(r);
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.y0, 20);
    EXPECT_EQ(b.x1, 39);
    EXPECT_EQ(b.y1, 36);
    EXPECT_EQ(r.pixel(10, 20), 0xFF00FF00u);
    EXPECT_EQ(r.pixel(39, 36), 0xFF00FF00u);
}

TEST(RasterTest, TextureIsScaledWithBilinearFiltering) {
    const uint32_t px[] = {0xFF000000, 0xFFFFFFFF};  // black | white
    auto tex = Image::fromArgb(2, 1, px);
    Raster r(120, 10);
    // Each texel spans 50 pixels, so their centres fall at x = 35 and x = 85. Outside those the
    // colour is flat, which is why pixels 10 and 109 are exact. Pixel 60 is about (60.5 - 35) / 50
    // = 0.51 of the way, a grey near 130.
    r.drawTexture(*tex, 10, 2, 100, 4, 0.0f, 0xFFFFFFFF);
    EXPECT_EQ(r.pixel(10, 3), 0xFF000000u);
    EXPECT_EQ(r.pixel(109, 3), 0xFFFFFFFFu);
    // Between the two texel centres the colour ramps instead of stepping.
    int g = channel(r.pixel(60, 3), 8);
    EXPECT_GT(g, 90);
    EXPECT_LT(g, 165);
    EXPECT_LT(channel(r.pixel(45, 3), 8), g);
    EXPECT_GT(channel(r.pixel(75, 3), 8), g);
}

TEST(RasterTest, TintMultipliesEachChannel) {
    // The texel is multiplied by the tint, alpha included, and then blended over white.
    // Half-transparent red keeps red at 255, while green and blue are the white showing through:
    // 255 * 127 / 255 = 127, or 0x7F.
    struct Case {
        uint32_t texel, tint, expectedOverWhite;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00},
        {0xFF808080, 0xFFFF0000, 0xFF800000},
        {0xFFFF0000, 0x80FFFFFF, 0xFFFF7F7F},  // half-transparent red over white
        {0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},  // the texture's own alpha blends
        {0xFFFF0000, 0x00FFFFFF, 0xFFFFFFFF},  // transparent tint: nothing
    };
    for (const Case& c : cases) {
        Raster r(16, 16);
        r.drawBox(0, 0, 16, 16, 0xFFFFFFFF);
        r.drawTexture(*solid(3, 3, c.texel), 4, 4, 8, 8, 0.0f, c.tint);
        EXPECT_TRUE(closeTo(r.pixel(8, 8), c.expectedOverWhite))
            << std::hex << c.texel << " tint " << c.tint;
        // This pixel is diagonally next to the rectangle's corner at (4, 4), so the tint must not
        // leak out of the texture.
        EXPECT_EQ(r.pixel(3, 3), 0xFFFFFFFFu);
    }
}

TEST(RasterTest, RotationTurnsClockwiseAboutTheCentre) {
    const uint32_t px[] = {0xFFFF0000, 0xFF0000FF};  // red | blue
    auto tex = Image::fromArgb(2, 1, px);
    Raster upright(64, 64), turned(64, 64), half(64, 64);
    // The centre of the square is 12 + 40 / 2 = 32 on both axes. With y growing downwards, a
    // clockwise quarter turn carries the left half to the top, and a half turn swaps the sides
    // whichever sign it has.
    upright.drawTexture(*tex, 12, 12, 40, 40, 0.0f, 0xFFFFFFFF);
    turned.drawTexture(*tex, 12, 12, 40, 40, 90.0f, 0xFFFFFFFF);
    half.drawTexture(*tex, 12, 12, 40, 40, -180.0f, 0xFFFFFFFF);
    EXPECT_EQ(upright.pixel(15, 32), 0xFFFF0000u);  // red on the left
    EXPECT_EQ(turned.pixel(32, 15), 0xFFFF0000u);   // red on top
    EXPECT_EQ(turned.pixel(32, 48), 0xFF0000FFu);
    EXPECT_EQ(half.pixel(15, 32), 0xFF0000FFu);  // blue on the left
    // The sine and cosine of a quarter turn aren't exact in floating point, yet no pixel outside
    // columns 12 to 51 may change.
    Box b = changedBox(turned);                  // a square stays in place
    EXPECT_EQ(b.x0, 12);
    EXPECT_EQ(b.x1, 51);
}

TEST(RasterTest, HostileTextureArgumentsDoNotCrash) {
    auto tex = solid(8, 8, 0xFFFF0000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float rotations[] = {0.0f, 45.0f, -720.5f, 1e30f, nan, inf, -inf};
    const int coords[] = {INT_MIN, -1000000, -10, 0, 5, 1000000, INT_MAX};
    const int sizes[] = {1, 3, 100000, INT_MAX};
    Raster r(48, 32);
    // Seven rotations, seven coordinates and four sizes, drawn twice each, make 392 calls. Nothing
    // is compared; the point is that they all return, and in reasonable time for textures scaled
    // to billions of pixels.
    for (float rot : rotations)
        for (int c : coords)
            for (int s : sizes) {
                r.drawTexture(*tex, c, 5, s, s, rot, 0xFFFFFFFF);
                r.drawTexture(*tex, 5, c, s, 7, rot, 0x80FF00FF);
            }
    // Non-finite rotations draw nothing.
    Raster n(16, 16);
    // NaN and infinity have no usable sine or cosine, so the call must leave the raster alone
    // rather than paint with a broken transform.
    n.drawTexture(*tex, 0, 0, 16, 16, nan, 0xFFFFFFFF);
    n.drawTexture(*tex, 0, 0, 16, 16, inf, 0xFFFFFFFF);
    EXPECT_TRUE(untouched(n));
    // A texture far larger than the screen still covers it.
    Raster big(48, 32);
    big.drawTexture(*tex, -10, -10, INT_MAX, INT_MAX, 0.0f, 0xFFFFFFFF);
    EXPECT_EQ(big.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(big.pixel(47, 31), 0xFFFF0000u);
}

TEST(RasterTest, MovedFromImageDrawsNothing) {
    auto tex = solid(4, 4, 0xFFFF0000);
    // Only the Image is moved; the unique_ptr still owns the emptied object, so using it through
    // tex stays valid. Width 0 is its moved-from state, and drawing it does nothing while the new
    // owner draws the pixels.
    Image moved = std::move(*tex);
    EXPECT_EQ(tex->width(), 0);
    EXPECT_EQ(moved.width(), 4);
    Raster r(16, 16);
    r.drawTexture(*tex, 0, 0, 16, 16, 0.0f, 0xFFFFFFFF);
    EXPECT_TRUE(untouched(r));
    r.drawTexture(moved, 0, 0, 16, 16, 0.0f, 0xFFFFFFFF);
    EXPECT_EQ(r.pixel(8, 8), 0xFFFF0000u);
}

// ---- text ----

TEST(RasterTest, TextIsDrawnBelowAndRightOfItsTopLeft) {
    Raster r(320, 200);
    r.print(hudFontStyle, "100", 0xFFFFFFFF, 100.0f, 50.0f);
    Box b = changedBox(r);
    // An empty box must stop the test here: its x0 of INT_MAX and x1 of INT_MIN would satisfy
    // several of the bounds below.
    ASSERT_FALSE(b.empty());
    // The outline may reach one pixel above and left of the glyph box; nothing above y - 1, so
    // y is the top of the line, not its baseline.
    EXPECT_GE(b.x0, 99);
    EXPECT_GE(b.y0, 49);
    // These bounds are loose because glyph shapes depend on the font found. Three characters of at
    // most 14 pixels each end by 100 + 42 = 142, and a line of size 14 ends by 50 + 20 = 70.
    EXPECT_LE(b.x0, 104);
    EXPECT_LE(b.y0, 56);
    EXPECT_LE(b.x1, 100 + 3 * 14);
    EXPECT_LE(b.y1, 50 + 20);
}

TEST(RasterTest, NullEmptyOrUnsizedTextDrawsNothing) {
    Raster r(64, 32);
    // In turn: no string, an empty one, a size of zero, a negative size, a colour with alpha 0,
    // and text that is nothing but a colour code.
    r.print(hudFontStyle, nullptr, 0xFFFFFFFF, 5, 5);
    r.print(hudFontStyle, "", 0xFFFFFFFF, 5, 5);
    r.print(FontStyle{"monospace", 0, 0}, "abc", 0xFFFFFFFF, 5, 5);
    r.print(FontStyle{"monospace", -14, 0}, "abc", 0xFFFFFFFF, 5, 5);
    r.print(hudFontStyle, "abc", 0x00FFFFFF, 5, 5);
    r.print(hudFontStyle, "{FF0000}", 0xFFFFFFFF, 5, 5);
    EXPECT_TRUE(untouched(r));
}

TEST(RasterTest, PrintingAfterReleasingFontCachesDrawsTheSame) {
    Raster before(120, 40), after(120, 40);
    before.print(hudFontStyle, "$1500", 0xFF00CC00, 4, 4);
    // The second print has to load its font again after this. Checking that it painted something
    // matters, since two blank rasters would also be equal.
    standin::releaseFontCaches();
    after.print(hudFontStyle, "$1500", 0xFF00CC00, 4, 4);
    EXPECT_FALSE(untouched(after));
    EXPECT_TRUE(samePixels(before, after));
}

TEST(RasterTest, OutlineFlagDrawsABlackEdgeAroundGlyphs) {
    // White text on a white box is invisible, so the darkest pixel stays at 255 unless an outline
    // is drawn. One channel is enough, as black, white and the greys between have equal channels.
    auto darkest = [](uint32_t flags) {
        Raster r(120, 60);
        r.drawBox(0, 0, 120, 60, 0xFFFFFFFF);
        r.print(FontStyle{"monospace", 30, flags}, "MW", 0xFFFFFFFF, 10, 10);
        int lowest = 255;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) lowest = std::min(lowest, channel(r.pixel(x, y), 16));
        return lowest;
    };
    EXPECT_EQ(darkest(0), 255);
    // The limit is 60 and not 0 because antialiasing may lighten a thin outline.
    EXPECT_LT(darkest(standin::fontFlagOutline), 60);
}

TEST(RasterTest, MissingFaceFallsBackToMonospace) {
    Raster fallback(200, 40), mono(200, 40);
    // Equality alone would also hold if neither face painted, hence the check that the fallback
    // left marks.
    fallback.print(FontStyle{"NoSuchFaceAnywhere", 16, 0}, "Pilot[12]", 0xFFFFFFFF, 4, 4);
    mono.print(FontStyle{"monospace", 16, 0}, "Pilot[12]", 0xFFFFFFFF, 4, 4);
    EXPECT_FALSE(untouched(fallback));
    EXPECT_TRUE(samePixels(fallback, mono));
}

// Each pair draws the same pixels: a colour code acts as the colour argument with the
// argument's alpha, and is not drawn itself.
TEST(RasterTest, ColourCodeSwitchesColourAndKeepsAlpha) {
    // The code supplies red, green and blue, and the argument supplies alpha: {00CC00} with
    // 0x80FFFFFF equals 0x8000CC00. Hex digits may be in either case, the later of two adjacent
    // codes wins, and a trailing code recolours nothing before it.
    struct Case {
        const char* text;
        uint32_t argb;
        const char* sameText;
        uint32_t sameArgb;
    } cases[] = {
        {"{FF0000}M", 0xFFFFFFFF, "M", 0xFFFF0000},
        {"{ff0000}M", 0xFFFFFFFF, "M", 0xFFFF0000},
        {"{00CC00}M", 0x80FFFFFF, "M", 0x8000CC00},
        {"M{0000FF}", 0xFFFFFFFF, "M", 0xFFFFFFFF},
        {"{99ff33}{3399ff}M", 0xFFFFFFFF, "M", 0xFF3399FF},
    };
    for (const Case& c : cases) {
        Raster a(160, 60), b(160, 60);
        a.print(bigFontStyle, c.text, c.argb, 10, 5);
        b.print(bigFontStyle, c.sameText, c.sameArgb, 10, 5);
        EXPECT_FALSE(untouched(a)) << c.text;
        EXPECT_TRUE(samePixels(a, b)) << c.text;
    }
}

TEST(RasterTest, MalformedColourCodesAreDrawnAsText) {
    // The faults are five digits instead of six, a letter that isn't a hex digit, no closing
    // brace, and no opening brace.
    for (const char* text : {"{FF000}M", "{GG0000}M", "{FF0000M", "FF0000}M"}) {
        Raster a(400, 60), b(400, 60);
        a.print(bigFontStyle, text, 0xFFFFFFFF, 10, 5);
        b.print(bigFontStyle, "M", 0xFFFFFFFF, 10, 5);
        // Drawn literally, each text has eight or nine characters and runs far to the right of a
        // lone M. If the code were swallowed, both would end in the same column.
        EXPECT_GT(changedBox(a).x1, changedBox(b).x1 + 40) << text;
    }
}

TEST(RasterTest, ColourCodeColoursOnlyTheTextAfterIt) {
    Raster r(400, 60);
    r.print(bigFontStyle, "{FF0000}MM{0000FF}MM", 0xFFFFFFFF, 10, 5);
    // The values -1 and INT_MAX mean that no such pixel was found; the asserts after the loop
    // catch that before the two are compared.
    int rightmostRed = -1, leftmostBlue = INT_MAX, whiteish = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x) {
            uint32_t p = r.pixel(x, y);
            int red = channel(p, 16), green = channel(p, 8), blue = channel(p, 0);
            // The thresholds can't match the backdrop: its red runs from 70 to 180 and its blue
            // from 128 to 218. They also skip the antialiased edges, which mix text and backdrop.
            if (red > 200 && blue < 60) rightmostRed = std::max(rightmostRed, x);
            if (blue > 200 && red < 60) leftmostBlue = std::min(leftmostBlue, x);
            if (red > 230 && green > 230 && blue > 230) ++whiteish;
        }
    ASSERT_GE(rightmostRed, 0);
    ASSERT_LT(leftmostBlue, INT_MAX);
    EXPECT_LT(rightmostRed, leftmostBlue);
    // White is the colour argument, so a white pixel would mean that some text was drawn before
    // the leading code took effect.
    EXPECT_EQ(whiteish, 0);
}

// Bytes that are not UTF-8 draw as U+FFFD, one per byte that cannot start a sequence.
TEST(RasterTest, InvalidUtf8DrawsReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // In the surrogate case ED may not be followed by A0, so ED is replaced alone, and then A0 and
    // 80, which can't start a sequence, each count too: three in all. The literal "A\xFE" is split
    // from "B" because B is a hex digit and would join the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"\xFF", fffd},
        {"A\xFE"
         "B",
         "A" + fffd + "B"},
        {"\xC3", fffd},                                   // cut short at the end
        {"\xC0\xAF", fffd + fffd},                        // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
    };
    for (const auto& [text, same] : cases) {
        Raster a(400, 60), b(400, 60);
        a.print(bigFontStyle, text.c_str(), 0xFFFFFFFF, 10, 5);
        b.print(bigFontStyle, same.c_str(), 0xFFFFFFFF, 10, 5);
        EXPECT_FALSE(untouched(a));
        EXPECT_TRUE(samePixels(a, b)) << ::testing::PrintToString(text);
    }
    // Well-formed multi-byte text is not replaced.
    Raster e(400, 60), f(400, 60);
    // Without this, a decoder that replaced any non-ASCII text would pass the cases above.
    e.print(bigFontStyle, "\xC3\xA9", 0xFFFFFFFF, 10, 5);
    f.print(bigFontStyle, fffd.c_str(), 0xFFFFFFFF, 10, 5);
    EXPECT_FALSE(samePixels(e, f));
}

TEST(RasterTest, NewlineStartsALineBelow) {
    Raster r(200, 100);
    r.print(FontStyle{"monospace", 20, 0}, "M\nM", 0xFFFFFFFF, 10, 5);
    Box b = changedBox(r);
    // A single line at size 20 can't span more than 30 rows, so the second M must be lower.
    EXPECT_GT(b.y1 - b.y0, 30);
    // The second line starts again at x = 10; continuing after the first M would push the right
    // edge past 30.
    EXPECT_LT(b.x1, 10 + 20);
}

TEST(RasterTest, LongAndHostileTextIsSafeAndQuick) {
    // The steady clock isn't moved by changes to the system time, so the elapsed time can be
    // relied on.
    const auto start = std::chrono::steady_clock::now();
    Raster r(320, 120);
    const std::string wide(10000, 'W');
    r.print(hudFontStyle, wide.c_str(), 0xFFFFFFFF, 0, 0);
    EXPECT_NE(r.pixel(318, 8), Raster::backdrop(8, 120)) << "the line should run off the screen";

    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(10000, ' ');
    // Values run from 1 to 255: a zero byte would end the C string early and leave the rest
    // untested.
    for (char& c : noise) c = static_cast<char>(1 + rng() % 255);
    const char pieces[] = "{\n}F0";
    // Every thirteenth byte becomes a brace, a newline or a hex digit, so broken colour codes and
    // line breaks are frequent. The modulus of 5 leaves out the literal's terminating zero.
    for (size_t i = 0; i < noise.size(); i += 13) noise[i] = pieces[rng() % 5];
    r.print(hudFontStyle, noise.c_str(), 0xFFFFFFFF, 3, 3);
    r.print(hudFontStyle, noise.c_str(), 0xFFFFFFFF, -5000, 60);
    const std::string lines(10000, '\n');
    // Ten thousand line breaks put the X far below the raster, so the line position must cope with
    // large values.
    r.print(hudFontStyle, (lines + "X").c_str(), 0xFFFFFFFF, 3, 3);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float pos : {nan, std::numeric_limits<float>::infinity(), -1e30f, 1e30f, 2e6f, -2e6f})
        r.print(hudFontStyle, "abc", 0xFFFFFFFF, pos, pos);
    for (int height : {1, 4096, 100000, INT_MAX})
        r.print(FontStyle{"Consolas", height, 4}, "ab", 0xFFFFFFFF, 3, 3);
    // The face name mixes a byte that isn't UTF-8, a control character and punctuation that has a
    // meaning in fontconfig patterns, and the flags have every bit set.
    r.print(FontStyle{std::string("\xFF\x01,:=", 5), 14, ~0ul}, "ab", 0xFFFFFFFF, 3, 3);
    // A generous limit, meant to catch work that grows out of hand with the text or size rather
    // than to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// ---- PNG files ----

class PngTest : public TempDir {};

TEST_F(PngTest, WrittenImageLoadsBackWithItsPixels) {
    Raster r(30, 20);
    r.drawBox(3, 4, 5, 6, 0xFFFF8000);
    // Writing is asserted, as is the load below, because the later lines would otherwise
    // dereference a null image.
    ASSERT_TRUE(r.writePng(file("out.png"), 1));
    auto img = standin::loadPng(file("out.png"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width(), 30);
    EXPECT_EQ(img->height(), 20);
    EXPECT_EQ(img->pixel(3, 4), 0xFFFF8000u);
    // The last row has the gradient's other end, so an image written upside down would fail here.
    EXPECT_EQ(img->pixel(0, 19), Raster::backdrop(19, 20));
}

TEST_F(PngTest, ScaleEnlargesWithNearestNeighbour) {
    Raster r(30, 20);
    r.drawBox(3, 4, 1, 1, 0xFF00FF00);
    for (int scale : {2, 4}) {
        ASSERT_TRUE(r.writePng(file("big.png"), scale));
        auto img = standin::loadPng(file("big.png"));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width(), 30 * scale);
        EXPECT_EQ(img->height(), 20 * scale);
        // At scale 2, source pixel (3, 4) fills columns 6 and 7 and rows 8 and 9; the loop walks
        // that block's diagonal. The columns on either side, 5 and 8, must be pure backdrop, which
        // smoothing would spoil.
        for (int d = 0; d < scale; ++d)
            EXPECT_EQ(img->pixel(3 * scale + d, 4 * scale + d), 0xFF00FF00u);
        EXPECT_EQ(img->pixel(3 * scale - 1, 4 * scale), Raster::backdrop(4, 20));
        EXPECT_EQ(img->pixel(4 * scale, 4 * scale), Raster::backdrop(4, 20));
    }
    // Scales 0 and 5 are refused before anything is created, so a bad call leaves no file behind.
    EXPECT_FALSE(r.writePng(file("bad.png"), 0));
    EXPECT_FALSE(r.writePng(file("bad.png"), 5));
    EXPECT_FALSE(fs::exists(file("bad.png")));
}

TEST_F(PngTest, CropIsClampedToTheImage) {
    Raster r(30, 20);
    r.drawBox(10, 5, 1, 1, 0xFF0000FF);
    // The expected size is the part of the crop that overlaps the 30 x 20 image. From -5 with a
    // length of 20 the crop ends at 15, leaving 15; from 25 only 30 - 25 = 5 columns remain.
    struct Case {
        CropRect crop;
        int w, h;
    } cases[] = {
        {{10, 5, 8, 6}, 8, 6},
        {{-5, -5, 20, 20}, 15, 15},
        {{25, 15, 100, 100}, 5, 5},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0},  // ends at -1: empty
        {{0, 0, INT_MAX, INT_MAX}, 30, 20},
        {{40, 0, 5, 5}, 0, 0},
        {{5, 5, 0, 5}, 0, 0},
        {{5, 5, -3, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = file("crop.png");
        // The path is shared by the cases, so the previous file is removed first; otherwise a
        // write that did nothing could be hidden by an old picture.
        fs::remove(path);
        bool ok = r.writePng(path, 1, &c.crop);
        // An empty crop is a failure and not an empty picture, so there is nothing to load for it.
        EXPECT_EQ(ok, c.w > 0) << c.crop.x << "," << c.crop.y << " " << c.crop.w << "x" << c.crop.h;
        if (!ok) continue;
        auto img = standin::loadPng(path);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->width(), c.w);
        EXPECT_EQ(img->height(), c.h);
    }
    const CropRect at{10, 5, 8, 6};
    // Cropping comes before scaling: 8 columns become 16, and source pixel (10, 5) becomes the 2 x
    // 2 block at the origin. Column 2 therefore already shows source column 11, which is backdrop.
    ASSERT_TRUE(r.writePng(file("crop.png"), 2, &at));
    auto img = standin::loadPng(file("crop.png"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width(), 16);
    EXPECT_EQ(img->pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(img->pixel(2, 0), Raster::backdrop(5, 20));
}

TEST_F(PngTest, UnwritablePathReturnsFalse) {
    Raster r(8, 8);
    writeFile(file("plain"), "x");
    fs::create_directory(file("adir"));
    // In turn: a parent that doesn't exist, a parent that is an ordinary file, a path that is
    // itself a directory, and an empty path. Each must be reported by the return value and not by
    // an exception.
    for (const std::string& path :
         {file("missing/dir/out.png"), file("plain/out.png"), file("adir"), std::string()})
        EXPECT_FALSE(r.writePng(path, 1)) << path;
}

TEST_F(PngTest, BadFilesGiveNull) {
    Raster r(64, 48);
    r.drawBox(5, 5, 30, 30, 0x80FF0000);
    ASSERT_TRUE(r.writePng(file("good.png"), 1));
    const std::string good = readFile(file("good.png"));
    ASSERT_GT(good.size(), 60u);
    // The undamaged file has to load, or the refusals below would prove nothing about the damage.
    ASSERT_NE(standin::loadPng(file("good.png")), nullptr);

    std::string corrupt = good;
    const size_t idat = good.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The offset of 6 skips the four letters of the chunk type and the two-byte zlib header, so
    // the damage falls in the compressed data. XOR with a non-zero value is sure to change each of
    // the eight bytes.
    for (size_t i = idat + 6; i < idat + 14; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    // A valid IHDR claiming 100000 x 100000 and nothing after it.
    std::string huge = good.substr(0, 33);
    // Width is stored big-endian at bytes 16 to 19 and height at 20 to 23: 0x000186A0 is 65536 +
    // 134 * 256 + 160 = 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = char(0x86), huge[19] = char(0xA0);
    huge[20] = 0, huge[21] = 1, huge[22] = char(0x86), huge[23] = char(0xA0);

    // The last 12 bytes of a PNG are its IEND chunk: length, type and checksum, four bytes each.
    // Without them the picture data is complete, yet the file must still be refused.
    const std::pair<std::string, std::string> files[] = {
        {"empty.png", ""},
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"no-end.png", good.substr(0, good.size() - 12)},
        {"signature-only.png", good.substr(0, 8)},
        {"corrupt.png", corrupt},
        {"huge.png", huge},
        {"text.png", "this is not a picture\n"},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(file(name), bytes);
        EXPECT_EQ(standin::loadPng(file(name)), nullptr) << name;
    }
    fs::create_directory(file("dir.png"));
    // A directory can be opened on some systems and fail only when read, so it is tried apart from
    // the missing file and the empty path.
    EXPECT_EQ(standin::loadPng(file("dir.png")), nullptr);
    EXPECT_EQ(standin::loadPng(file("missing.png")), nullptr);
    EXPECT_EQ(standin::loadPng(""), nullptr);
}

TEST_F(PngTest, EveryTruncationOfAValidFileIsRefusedWithoutCrashing) {
    Raster r(16, 16);
    r.drawBox(2, 2, 6, 6, 0x80FF0000);
    ASSERT_TRUE(r.writePng(file("good.png"), 1));
    const std::string good = readFile(file("good.png"));
    // The length stops one short of the whole file, so every prefix tried lacks at least its last
    // byte. The small raster keeps the number of files low.
    for (size_t n = 0; n < good.size(); ++n) {
        writeFile(file("cut.png"), good.substr(0, n));
        EXPECT_EQ(standin::loadPng(file("cut.png")), nullptr) << n << " of " << good.size();
    }
}

// Leaves Cairo's and fontconfig's caches empty at exit, so leak checkers see only our leaks.
// ---- text ink and copies ----

struct InkCase {
    FontStyle font;
    const char* text;
};

class TextInk : public ::testing::TestWithParam<InkCase> {};

// The ink holds every pixel print changes and is at most a pixel wider on each side (the
// antialiased edge of a glyph may cover a pixel too little to change it).
TEST_P(TextInk, HoldsWhatPrintPaintsAndNoMore) {
    // The position leaves room around the text; if the raster's edge cut it off, the painted box
    // would be smaller than the ink for no fault of textInk.
    Raster r(400, 200);
    r.print(GetParam().font, GetParam().text, 0xFFFFFFFF, 100.0f, 50.0f);
    const Box painted = changedBox(r);
    ASSERT_FALSE(painted.empty());
    standin::PixelBox ink{};
    ASSERT_TRUE(r.textInk(GetParam().font, GetParam().text, 100.0f, 50.0f, ink));
    EXPECT_LE(ink.left, painted.x0);
    EXPECT_LE(ink.top, painted.y0);
    // The ink's right and bottom are exclusive. If the last painted column is 120, ink.right must
    // be 121 or 122: above 120 here, and at most one pixel wider by the check with - 2 below.
    EXPECT_GT(ink.right, painted.x1);
    EXPECT_GT(ink.bottom, painted.y1);
    EXPECT_GE(ink.left + 1, painted.x0);
    EXPECT_GE(ink.top + 1, painted.y0);
    EXPECT_LE(ink.right - 2, painted.x1);
    EXPECT_LE(ink.bottom - 2, painted.y1);
}

// Between them the cases cover outlined and plain text, a colour code that takes no room, two
// lines, and a byte drawn as a replacement character.
INSTANTIATE_TEST_SUITE_P(Cases, TextInk,
                         ::testing::Values(InkCase{hudFontStyle, "100"},
                                           InkCase{hudFontStyle, "07:44:28"},
                                           InkCase{hudFontStyle, "{FF0000}Pilot[12]"},
                                           InkCase{bigFontStyle, "MW"},
                                           InkCase{FontStyle{"monospace", 20, 0}, "M\nM"},
                                           InkCase{hudFontStyle, "\xFF_"}));

TEST(RasterTest, TextInkReachesPastTheScreenAndIsNoneForWhatPrintDoesNotPaint) {
    // The raster is const because measuring must not paint.
    const Raster r(400, 200);
    standin::PixelBox ink{};
    // The text starts 10 pixels before the right edge and 5 above the top. The ink is not clipped
    // to the raster, so it reaches beyond 450 on the right and below zero at the top.
    ASSERT_TRUE(r.textInk(hudFontStyle, "07:44:28", 390.0f, -5.0f, ink));
    EXPECT_GT(ink.right, 400 + 50);
    EXPECT_LT(ink.top, 0);
    // These match the cases where print paints nothing, with spaces added; a position of 2e6 or
    // NaN counts as unprintable too.
    EXPECT_FALSE(r.textInk(hudFontStyle, "", 10, 10, ink));
    EXPECT_FALSE(r.textInk(hudFontStyle, "   ", 10, 10, ink));
    EXPECT_FALSE(r.textInk(hudFontStyle, nullptr, 10, 10, ink));
    EXPECT_FALSE(r.textInk(FontStyle{"monospace", 0, 0}, "abc", 10, 10, ink));
    EXPECT_FALSE(r.textInk(hudFontStyle, "abc", 2e6f, 10, ink));
    EXPECT_FALSE(r.textInk(hudFontStyle, "abc", 10, std::nanf(""), ink));
}

TEST(RasterTest, BlitCopiesPixelsUnchangedAndClipsBothSides) {
    Raster source(40, 30);
    source.drawBox(5, 5, 10, 10, 0x80FF0000);  // translucent: a copy must not blend it again
    Raster target(20, 20);
    target.drawBox(0, 0, 20, 20, 0xFF000000);
    // From (-5, 0): the columns left of the source are dropped, so the copy starts at x 10 + 5.
    target.blit(source, {-5, 0, 20, 30}, 10, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Target column 15 receives source column 0, so source x is x - 15. The copy would run
            // on to column 29 but is cut at the target's last column, 19.
            const uint32_t expected = x < 15 ? 0xFF000000u : source.pixel(x - 15, y);
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
    }
    Raster untouchedTarget(10, 10);
    // Four ways to copy nothing: a rectangle of zero width, one wholly outside the 40 x 30 source,
    // a destination just past the last column, and a destination at the extremes of int.
    untouchedTarget.blit(source, {0, 0, 0, 10}, 0, 0);
    untouchedTarget.blit(source, {50, 50, 10, 10}, 0, 0);
    untouchedTarget.blit(source, {0, 0, 10, 10}, 10, 0);
    untouchedTarget.blit(source, {0, 0, 10, 10}, INT_MIN, INT_MAX);
    EXPECT_TRUE(untouched(untouchedTarget));
}

// An environment's TearDown runs once after all tests have finished, so no later print can fill
// the caches again.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override { standin::releaseFontCaches(); }
};
// Registering through a static initialiser happens before main, so main needs no change.
// GoogleTest takes ownership of the object and deletes it; the pointer must not be deleted here.
const auto* const releaseAtExit = ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);
