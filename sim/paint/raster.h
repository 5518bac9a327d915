// The stand-in host's picture: an image the size of the screen that the host's drawing calls
// paint into, and the textures those calls draw from. One interface, three painters: Cairo on
// Linux (sim/paint/raster_cairo.cpp), GDI+ on Windows (sim/paint/raster_gdiplus.cpp) and the
// browser's canvas on the web (sim/paint/raster_canvas.cpp), each following the rules written
// here; what they may paint differently is text, whose fonts differ.
//
// Colours are 0xAARRGGBB (alpha in the top byte), as the game's Direct3D colours.
//
// Backdrop: the screen starts as a neutral sky-like vertical gradient, opaque, the same in every
// column. For row y of a screen H rows high (d = H - 1, or 1 when H is 1; integer division):
//     R = 70  + 110 * y / d     (70 at the top,  180 at the bottom)
//     G = 96  + 100 * y / d     (96 at the top,  196 at the bottom)
//     B = 128 +  90 * y / d     (128 at the top, 218 at the bottom)
// Raster::backdrop(y, H) returns that colour. A box of 0x96000000 over it leaves each channel at
// backdrop * (1 - 0x96 / 255), rounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace standin {

// The painter's own picture behind an Image or a Raster: a Cairo image surface, or a GDI+ bitmap
// over a buffer of premultiplied pixels. Only the painter looks inside, and frees it.
struct Canvas;
struct BorderRing;
struct CanvasDeleter {
    CanvasDeleter() = default;
    // So that a painter's std::unique_ptr<Canvas> becomes a CanvasPointer.
    CanvasDeleter(std::default_delete<Canvas>) {}
    void operator()(Canvas* canvas) const;
};
using CanvasPointer = std::unique_ptr<Canvas, CanvasDeleter>;

// An RGBA picture, owned. Always holds a valid image of at least 1 x 1 unless moved from.
class Image {
public:
    explicit Image(CanvasPointer canvas);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A picture from rows of un-premultiplied 0xAARRGGBB pixels (width * height of them).
    // Null for a size outside 1..16384 on a side or a null pointer.
    static std::unique_ptr<Image> fromArgb(int width, int height, const uint32_t* pixels);

    int width() const;
    int height() const;
    uint32_t pixel(int x, int y) const;  // un-premultiplied 0xAARRGGBB; 0 outside the picture
    const Canvas* canvas() const { return canvas_.get(); }

private:
    CanvasPointer canvas_;
};

// Largest texture side and file loadPng accepts; larger files are refused before they are
// decoded.
constexpr int maxTextureSide = 8192;
constexpr size_t maxPngBytes = size_t{64} << 20;

// Null for a missing, unreadable, zero-byte, truncated, corrupt or oversized PNG: the file must
// be whole (every chunk complete with a right checksum, the end chunk present) and decode.
std::unique_ptr<Image> loadPng(const std::string& path);

// A font as CreateNewFont made it. flags bit 4: a 1-pixel black outline around the glyphs.
struct FontStyle {
    std::string face;
    int height;  // character height in pixels; 0 or less draws nothing, above 4096 counts as 4096
    unsigned long flags;
};
constexpr unsigned long fontFlagOutline = 4;

struct CropRect {
    int x, y, w, h;
};

// A rectangle of pixels, half-open: columns [left, right), rows [top, bottom). 64-bit, so an
// int position plus an int size never overflows.
struct PixelBox {
    int64_t left, top, right, bottom;
};

// Largest screen side the raster accepts.
constexpr int maxScreenSide = 16384;

class Raster {
public:
    // An opaque image painted with the backdrop. Throws std::invalid_argument for a side outside
    // 1..maxScreenSide, std::runtime_error if the painter cannot make the image.
    Raster(int width, int height);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the whole image with the backdrop again.
    void clear();

    // Backdrop colour of row y on a screen `height` rows high (formula above).
    static uint32_t backdrop(int y, int height);

    // Filled rectangle, blended over what is there. Zero or negative width or height: nothing.
    void drawBox(int x, int y, int w, int h, uint32_t argb);

    // The fill over the whole rectangle, then a border ring borderWidth pixels wide inside its
    // edge, blended over the fill. A border of 0 or less draws no ring; one of half the smaller
    // side or more makes the whole rectangle border. Zero or negative width or height: nothing.
    void drawBorderedBox(int x, int y, int w, int h, uint32_t fill, int borderWidth,
                         uint32_t borderArgb);

    // The texture scaled to w x h (bilinear), turned by rotationDegrees clockwise about the
    // rectangle's centre, each channel multiplied by the tint's. Zero or negative size, or a
    // rotation that is not finite: nothing.
    void drawTexture(const Image& tex, int x, int y, int w, int h, float rotationDegrees,
                     uint32_t tintArgb);

    // Text with its top-left at (x, y). "{RRGGBB}" switches the colour of what follows, keeping
    // argb's alpha, and is not drawn; '\n' starts a new line; bytes that are not UTF-8 are drawn
    // as U+FFFD. The font is the face at `height` pixels to the em; where the system lacks the
    // face, its monospace face stands in (Cairo: fontconfig's "monospace"; GDI+: the generic
    // monospace family). Flag 4 strokes the glyphs' outlines 2 pixels wide in black, under the
    // fill, so 1 pixel shows outside them. Text placed more than a million pixels off the screen
    // draws nothing.
    void print(const FontStyle& font, const char* text, uint32_t argb, float x, float y);

    // The pixels print would paint for this text at (x, y) on a screen without edges: the union
    // of its glyphs' ink, the outline included, whole pixels. False when print would paint
    // nothing (an empty or blank text, a height of 0 or less, a text out of print's reach).
    bool textInk(const FontStyle& font, const char* text, float x, float y, PixelBox& ink) const;

    // Copies the source's pixels in `from` (clamped to the source) unchanged to (x, y) here, as
    // far as they land on this image.
    void blit(const Raster& source, const CropRect& from, int x, int y);

    // Un-premultiplied 0xAARRGGBB; 0 outside the image.
    uint32_t pixel(int x, int y) const;

    // Writes the image (or its crop, clamped to the image) as PNG, each pixel enlarged scale
    // times (1..4, nearest neighbour). False for a bad scale, an empty crop or a write failure.
    bool writePng(const std::string& path, int scale, const CropRect* crop = nullptr) const;

private:
    // Fills a bordered box's border, cut to the picture: each painter's own part of
    // drawBorderedBox.
    void fillRing(const BorderRing& ring, uint32_t argb);

    int width_;
    int height_;
    CanvasPointer canvas_;
};

// Font faces are looked up once per face name and kept for the whole process. This drops them
// (and Cairo's and fontconfig's caches), so a leak checker sees a clean exit: call it at the end
// of a program, after the last drawing. Printing afterwards works, at the cost of a new lookup.
void releaseFontCaches();

}  // namespace standin
