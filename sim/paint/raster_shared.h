// What the painters share: Image's members that do not look inside its canvas
// (raster_shared.cpp), premultiplied pixels (each keeps 0xAARRGGBB words with the colour
// multiplied by alpha, the same bytes in memory), spans clipped in 64-bit arithmetic, where a
// turned texture lands, and the check that a PNG file is whole before it is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/paint/raster.h"

namespace standin {

uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultiplied);

// A premultiplied pixel with each channel multiplied by the tint's.
uint32_t tint(uint32_t premultiplied, uint32_t tintArgb);

// Half-open pixel span [lo, hi) of a start and a length, cut to [0, limit).
struct Span {
    int lo, hi;
    bool empty() const { return hi <= lo; }
};
Span clipSpan(int64_t start, int64_t length, int limit);

// Throws std::invalid_argument for a screen side outside 1..maxScreenSide.
void checkScreenSize(int width, int height);

// Where a blit copies: the source's columns and rows, the target's, and where the source's pixel
// (sx.lo, sy.lo) lands. Nothing when no pixel of the crop lands on the target.
struct BlitArea {
    Span sx, sy;     // in the source
    Span tx, ty;     // in the target
    int64_t dx, dy;  // the target pixel of the source's (sx.lo, sy.lo)
};
std::optional<BlitArea> blitArea(const CropRect& from, int x, int y, int sourceWidth,
                                 int sourceHeight, int targetWidth, int targetHeight);

// A bordered box's border, cut to the picture: the outer rectangle less the inner one, which is
// empty where the border covers the whole box. Filled even-odd in one pass, a translucent border
// is blended once everywhere, corners included. Nothing when no pixel of the box is on the
// picture.
struct BorderRing {
    Span ox, oy;  // the outer rectangle
    Span ix, iy;  // the inner one
    bool hollow() const { return !ix.empty() && !iy.empty(); }
};
std::optional<BorderRing> borderRing(int x, int y, int w, int h, int borderWidth, int width,
                                     int height);

// The columns and rows writePng writes: the whole picture, or the crop cut to it. Nothing for a
// scale outside 1..4 or an empty crop.
struct PngArea {
    Span sx, sy;
};
std::optional<PngArea> pngArea(int scale, const CropRect* crop, int width, int height);

// Text placed further off the screen than this reach is not drawn: it keeps the painters'
// coordinates in range.
bool withinTextReach(float x, float y);

// The union of the boxes of the glyphs a text is drawn with.
class InkBounds {
public:
    void add(double left, double top, double right, double bottom);
    // The pixels the ink covers; an outline (fontFlagOutline) is stroked 2 pixels wide on the
    // glyphs' edges, one pixel beyond them. False when no glyph had ink.
    bool pixels(unsigned long fontFlags, PixelBox& box) const;

private:
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// A texture drawn into a screen rectangle turned clockwise about the rectangle's centre. Texture
// space -> screen: T(cx, cy) R T(-dw/2, -dh/2) S(dw/tw, dh/th).
struct TurnedTexture {
    double tw, th;          // the texture's sides
    double dw, dh;          // the rectangle's sides
    double cx, cy;          // the rectangle's centre
    double rad, c, s;       // the turn in radians, its cosine and its sine
    double u0, v0, u1, v1;  // the texture's part that lands on the screen, in texture units
};

// Where the texture of texWidth x texHeight lands drawn at (x, y, w, h) turned by
// rotationDegrees on a screen of screenWidth x screenHeight. Only the texture's part on the
// screen (with a margin of two screen pixels) is to be drawn, so the painters' coordinates stay
// near the screen whatever the rectangle's size. Nothing when the rectangle is empty, the turn
// not finite, or no part of the texture lands on the screen.
std::optional<TurnedTexture> turnTexture(int texWidth, int texHeight, int x, int y, int w, int h,
                                         float rotationDegrees, int screenWidth, int screenHeight);

// The painter's canvas of un-premultiplied 0xAARRGGBB pixels, width * height of them, the sides
// already checked (Image::fromArgb); null when the painter cannot make it.
CanvasPointer canvasFromArgb(int width, int height, const uint32_t* pixels);

// What keeps bytes from being a whole PNG, as readWholePng checks a file's ("its IDAT chunk's
// checksum is wrong"), or empty when they are one: the signature, a header chunk first with
// sides from 1 to maxTextureSide and a bit depth, colour type and methods PNG has, every chunk
// complete with its checksum right, a palette before the image data where the colour type needs
// one, image data, and the end chunk.
std::string pngProblem(const std::string& bytes);
bool isWholePng(const std::string& bytes);

// The file's bytes when it is a whole PNG, at most maxPngBytes long. Nothing otherwise, so a cut
// or damaged file is refused whichever decoder would follow.
std::optional<std::string> readWholePng(const std::string& path);

}  // namespace standin
