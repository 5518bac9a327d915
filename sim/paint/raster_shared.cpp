// Image's members that do not look inside its canvas, the pixel arithmetic, clipping, the turned
// texture's geometry and the PNG file check of the painters, and the backdrop.
#include "sim/paint/raster_shared.h"

#include "sim/host/regular_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "sim/paint/raster.h"

namespace standin {

// Takes ownership of the canvas and throws on a null one, so an Image starts out with a picture.
// Makers that can fail, such as fromArgb, test the canvas first and return null instead of letting
// this throw.
Image::Image(CanvasPointer canvas) : canvas_(std::move(canvas)) {
    if (!canvas_) throw std::invalid_argument("standin::Image needs a picture");
}

// The canvas is freed through CanvasDeleter, whose body stands with the painter that defines
// Canvas.
Image::~Image() = default;
// The Image moved from is left without a canvas; the painter then reports its sides and pixels as
// 0 and drawTexture draws nothing for it.
Image::Image(Image&& other) noexcept = default;
Image& Image::operator=(Image&& other) noexcept = default;

// Takes straight, not premultiplied, pixels, row after row; canvasFromArgb premultiplies them as
// it copies. That function reads width * height pixels and checks nothing, so the pointer and both
// sides have to be checked here first.
std::unique_ptr<Image> Image::fromArgb(int width, int height, const uint32_t* pixels) {
    if (!pixels || width < 1 || height < 1 || width > maxScreenSide || height > maxScreenSide)
        return nullptr;
    CanvasPointer canvas = canvasFromArgb(width, height, pixels);
    if (!canvas) return nullptr;
    return std::make_unique<Image>(std::move(canvas));
}

Raster::~Raster() = default;

// The fill covers the whole box, the part under the border included, so a translucent border
// blends with the fill and not with what was there before.
void Raster::drawBorderedBox(int x, int y, int w, int h, uint32_t fill, int borderWidth,
                             uint32_t borderArgb) {
    if (w <= 0 || h <= 0) return;
    drawBox(x, y, w, h, fill);
    if (borderWidth <= 0) return;
    if (const std::optional<BorderRing> ring =
            borderRing(x, y, w, h, borderWidth, width_, height_)) {
        fillRing(*ring, borderArgb);
    }
}

// A vertical gradient, from 70, 96, 128 in the top row to 180, 196, 218 in the bottom one. At
// height 101, row 50 gives 125, 146, 173. The result is opaque, so it is the same premultiplied or
// not and clear can store it as it is.
uint32_t Raster::backdrop(int y, int height) {
    // A picture one row high would otherwise divide by zero.
    int64_t d = height > 1 ? height - 1 : 1;
    int64_t yy = std::clamp<int64_t>(y, 0, d);
    uint32_t r = static_cast<uint32_t>(70 + 110 * yy / d);
    uint32_t g = static_cast<uint32_t>(96 + 100 * yy / d);
    uint32_t b = static_cast<uint32_t>(128 + 90 * yy / d);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void checkScreenSize(int width, int height) {
    if (width < 1 || height < 1 || width > maxScreenSide || height > maxScreenSide)
        throw std::invalid_argument("standin::Raster: screen size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." +
                                    std::to_string(maxScreenSide) + " on a side");
}

// Cuts a copy twice, first to the source and then to the target, keeping the offset that ties
// them: target column t reads source column t - dx + sx.lo. With from.x = -2, from.w = 10 and x =
// 20, sx is 0 to 8, dx is 22 and tx is 22 to 30, or 22 to 25 on a target 25 wide.
std::optional<BlitArea> blitArea(const CropRect& from, int x, int y, int sourceWidth,
                                 int sourceHeight, int targetWidth, int targetHeight) {
    if (from.w <= 0 || from.h <= 0) return std::nullopt;
    const Span sx = clipSpan(from.x, from.w, sourceWidth);
    const Span sy = clipSpan(from.y, from.h, sourceHeight);
    if (sx.empty() || sy.empty()) return std::nullopt;
    // Where the source's pixel (sx.lo, sy.lo) lands, then cut to the target.
    const int64_t dx = int64_t{x} + sx.lo - from.x, dy = int64_t{y} + sy.lo - from.y;
    const Span tx = clipSpan(dx, sx.hi - sx.lo, targetWidth);
    const Span ty = clipSpan(dy, sy.hi - sy.lo, targetHeight);
    if (tx.empty() || ty.empty()) return std::nullopt;
    return BlitArea{sx, sy, tx, ty, dx, dy};
}

std::optional<BorderRing> borderRing(int x, int y, int w, int h, int borderWidth, int width,
                                     int height) {
    const Span ox = clipSpan(x, w, width), oy = clipSpan(y, h, height);
    if (ox.empty() || oy.empty()) return std::nullopt;
    // 64-bit, so that doubling a huge border cannot overflow. The inner spans are clipped like the
    // outer ones, which leaves out a border side that is off the screen: x = -5, w = 20, border 2
    // gives outer 0 to 15 and inner 0 to 13. Borders that meet, as 5 does in a width of 10, give
    // an empty inner span.
    const int64_t b = borderWidth;
    return BorderRing{ox, oy, clipSpan(int64_t(x) + b, int64_t(w) - 2 * b, width),
                      clipSpan(int64_t(y) + b, int64_t(h) - 2 * b, height)};
}

// A null crop means the whole picture. A crop reaching past the picture is cut to it, and one
// wholly outside gives no area, so writePng then fails without making a file.
std::optional<PngArea> pngArea(int scale, const CropRect* crop, int width, int height) {
    if (scale < 1 || scale > 4) return std::nullopt;
    if (!crop) return PngArea{{0, width}, {0, height}};
    if (crop->w <= 0 || crop->h <= 0) return std::nullopt;
    const PngArea area{clipSpan(crop->x, crop->w, width), clipSpan(crop->y, crop->h, height)};
    if (area.sx.empty() || area.sy.empty()) return std::nullopt;
    return area;
}

// Both print and textInk ask this first, so they refuse the same positions. The limit itself is
// still accepted; at that distance a float moves in steps of 1/16 pixel.
bool withinTextReach(float x, float y) {
    constexpr double reach = 1e6;
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= reach && std::fabs(y) <= reach;
}

void InkBounds::add(double left, double top, double right, double bottom) {
    // The first box replaces whatever the members held, so no starting value can stretch the
    // bounds.
    if (!any_) left_ = left, top_ = top, right_ = right, bottom_ = bottom;
    left_ = std::min(left_, left), top_ = std::min(top_, top);
    right_ = std::max(right_, right), bottom_ = std::max(bottom_, bottom);
    any_ = true;
}

bool InkBounds::pixels(unsigned long fontFlags, PixelBox& box) const {
    if (!any_) return false;
    // One pixel is half the width of the pen print draws outlines with. Rounding goes outward, so
    // partly covered pixels count: 3.4 to 7.2 becomes 3 to 8, and 2 to 9 with an outline.
    const double pad = (fontFlags & fontFlagOutline) != 0 ? 1.0 : 0.0;
    box = {static_cast<int64_t>(std::floor(left_ - pad)),
           static_cast<int64_t>(std::floor(top_ - pad)),
           static_cast<int64_t>(std::ceil(right_ + pad)),
           static_cast<int64_t>(std::ceil(bottom_ + pad))};
    return true;
}

uint32_t premultiply(uint32_t c) {
    uint32_t a = c >> 24;
    // Adding 127 rounds to nearest: 200 at alpha 128 is 25727 / 255, so 100.
    auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (pm((c >> 16) & 0xFF) << 16) | (pm((c >> 8) & 0xFF) << 8) | pm(c & 0xFF);
}

uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    // The cap stops a channel larger than its alpha from spilling into its neighbour. The way back
    // is not exact at lower alphas: 100 at alpha 128 gives 199, where premultiply may have started
    // from 200.
    auto ch = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
    return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}

uint32_t tint(uint32_t p, uint32_t tintArgb) {
    const uint32_t ta = tintArgb >> 24, tr = (tintArgb >> 16) & 0xFF, tg = (tintArgb >> 8) & 0xFF,
                   tb = tintArgb & 0xFF;
    // Premultiplied: alpha scales by ta, each colour by its tint channel and by ta.
    auto mul = [](uint32_t v, uint32_t k) { return (v * k + 127) / 255; };
    // Scaling the colours by ta as well keeps every channel at or below its alpha, as
    // premultiplied pixels need. Opaque red 0xFFFF0000 under tint 0x80FFFFFF becomes 0x80800000.
    return (mul(p >> 24, ta) << 24) | (mul(mul((p >> 16) & 0xFF, tr), ta) << 16) |
           (mul(mul((p >> 8) & 0xFF, tg), ta) << 8) | mul(mul(p & 0xFF, tb), ta);
}

// Spans are half-open: lo is inside, hi is not. Start -5, length 20, limit 10 gives 0 to 10. A
// zero or negative length, or a stretch wholly outside, gives 0, 0, the form callers test with
// empty().
Span clipSpan(int64_t start, int64_t length, int limit) {
    int64_t lo = std::max<int64_t>(start, 0);
    int64_t hi = std::min<int64_t>(start + length, limit);
    if (hi <= lo) return {0, 0};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

std::optional<TurnedTexture> turnTexture(int texWidth, int texHeight, int x, int y, int w, int h,
                                         float rotationDegrees, int screenWidth, int screenHeight) {
    constexpr double pi = 3.14159265358979323846;
    if (w <= 0 || h <= 0 || !std::isfinite(rotationDegrees)) return std::nullopt;
    const double tw = texWidth, th = texHeight;
    const double dw = w, dh = h;
    const double cx = x + dw / 2, cy = y + dh / 2;
    // Whole turns are dropped before the conversion to radians, so 450 degrees is handled as 90.
    // With y running down, positive angles turn clockwise.
    const double rad = std::fmod(static_cast<double>(rotationDegrees), 360.0) * pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);

    // Whole rectangle off the screen: nothing to do.
    const double ex = std::fabs(c) * dw / 2 + std::fabs(s) * dh / 2;
    // ex and ey are half the sides of the upright box around the turned rectangle: 100x20 at 90
    // degrees gives 10 and 50.
    const double ey = std::fabs(s) * dw / 2 + std::fabs(c) * dh / 2;
    if (cx + ex <= 0 || cx - ex >= screenWidth || cy + ey <= 0 || cy - ey >= screenHeight)
        return std::nullopt;

    // The screen's corners taken back into the texture bound the part that lands on it.
    auto toTexture = [&](double px, double py, double* u, double* v) {
        double dx = px - cx, dy = py - cy;
        double rx = c * dx + s * dy, ry = -s * dx + c * dy;  // rotate back
        *u = (rx + dw / 2) * tw / dw;
        *v = (ry + dh / 2) * th / dh;
    };
    // Starts inside out, so the first corner can move every bound.
    double u0 = tw, v0 = th, u1 = 0, v1 = 0;
    const double corners[4][2] = {{0, 0},
                                  {double(screenWidth), 0},
                                  {0, double(screenHeight)},
                                  {double(screenWidth), double(screenHeight)}};
    // The map back is affine, so the screen becomes a parallelogram in the texture, and its
    // corners alone give the extremes.
    for (const auto& p : corners) {
        double u, v;
        toTexture(p[0], p[1], &u, &v);
        u0 = std::min(u0, u), v0 = std::min(v0, v), u1 = std::max(u1, u), v1 = std::max(v1, v);
    }
    // The margin keeps the cut edges of the part outside the screen. A texture 64 wide drawn 128
    // wide gets one texel on each side.
    const double mu = 2 * tw / dw, mv = 2 * th / dh;  // two screen pixels, in texture units
    u0 = std::max(0.0, u0 - mu), v0 = std::max(0.0, v0 - mv);
    u1 = std::min(tw, u1 + mu), v1 = std::min(th, v1 + mv);
    // Catches a turned rectangle whose upright box meets the screen while the rectangle itself
    // does not.
    if (u1 <= u0 || v1 <= v0) return std::nullopt;
    return TurnedTexture{tw, th, dw, dh, cx, cy, rad, c, s, u0, v0, u1, v1};
}

namespace {

uint32_t be32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// The CRC-32 PNG chunks carry (ISO 3309, reflected polynomial 0xEDB88320).
uint32_t crc32(const unsigned char* data, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight steps, one for each bit of the byte, so that the loop below can take whole
            // bytes.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

namespace {

// The bit depths each colour type takes.
bool takesBitDepth(unsigned colourType, unsigned depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// The length is given because no zero byte ends a chunk's type.
std::string chunkName(const unsigned char* type) {
    return std::string(reinterpret_cast<const char*>(type), 4);
}

}  // namespace

// Returns an empty string for a file it accepts, else a clause saying what is wrong. Each check
// relies on the ones before it, the length checks above all. The image data is checked by checksum
// only, not decompressed.
std::string pngProblem(const std::string& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 || std::memcmp(data, signature, 8) != 0) {
        return "it is no PNG: it does not start with PNG's signature";
    }
    // The header chunk takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of checksum. From
    // here on the fixed offsets up to data[28] can be read.
    if (size < 8 + 25) return "it is cut short in its header";
    if (be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return "it does not start with a header chunk (IHDR)";
    }
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    if (w < 1 || h < 1 || w > uint32_t(maxTextureSide) || h > uint32_t(maxTextureSide)) {
        return "its sides " + std::to_string(w) + "x" + std::to_string(h) +
               " are not within 1 to " + std::to_string(maxTextureSide);
    }
    const unsigned depth = data[24], colourType = data[25];
    if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 &&
        colourType != 6) {
        return "its colour type " + std::to_string(colourType) + " is none PNG has";
    }
    if (!takesBitDepth(colourType, depth)) {
        return "its bit depth " + std::to_string(depth) + " is not one colour type " +
               std::to_string(colourType) + " takes";
    }
    if (data[26] != 0) return "its compression method " + std::to_string(data[26]) + " is not 0";
    if (data[27] != 0) return "its filter method " + std::to_string(data[27]) + " is not 0";
    if (data[28] > 1) {
        return "its interlace method " + std::to_string(data[28]) + " is neither 0 nor 1";
    }
    bool palette = false, imageData = false;
    // Starts at the header chunk again, whose checksum is not yet verified. Each chunk takes 12
    // bytes besides its data, and at never passes size, so the subtraction cannot wrap.
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = be32(data + at);
        const unsigned char* type = data + at + 4;
        // Comparing with what is left, instead of adding length to at, keeps a huge length from
        // wrapping round. The checksum below is read only once this holds.
        if (length > size - at - 12) return "it is cut short in its " + chunkName(type) + " chunk";
        // The checksum covers type and data but not the length field, hence the 4 added.
        if (crc32(type, length + 4) != be32(type + 4 + length)) {
            return "its " + chunkName(type) + " chunk's checksum is wrong";
        }
        if (std::memcmp(type, "PLTE", 4) == 0) palette = true;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (colourType == 3 && !palette) {
                return "it has colour type 3 and no PLTE chunk before its image data";
            }
            imageData = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {  // what follows it is ignored
            return imageData ? std::string() : "it has no image data (IDAT chunk)";
        }
        at += 12 + size_t(length);
    }
    return "it is cut short: it ends before its end chunk (IEND)";
}

bool isWholePng(const std::string& bytes) { return pngProblem(bytes).empty(); }

std::optional<std::string> readWholePng(const std::string& path) {
    std::FILE* f = openRegularFile(path);
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    size_t n;
    bool failed = false;
    try {
        // The size is tested before each read, so a file that is too large is given up at most one
        // buffer past the limit.
        while (bytes.size() <= maxPngBytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
    } catch (const std::bad_alloc&) {
        failed = true;  // a texture the memory cannot hold is no texture
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before the file is closed. An oversized file is refused, not cut.
    failed = failed || std::ferror(f) != 0 || bytes.size() > maxPngBytes;
    std::fclose(f);
    if (failed || !isWholePng(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace standin
