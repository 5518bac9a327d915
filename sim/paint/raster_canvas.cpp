// Canvas painter of the stand-in host's picture (the web build), following the rules of
// sim/paint/raster.h as the Cairo and GDI+ painters do.
//
// The browser's 2D context paints (sim/paint/raster_canvas.js holds the JavaScript side). A Raster
// there is the list of what was drawn on it, painted only over the rectangle something reads,
// so a 4K frame of which only the panel is wanted costs the panel. An Image is a canvas made
// from its premultiplied pixels the first time it is drawn in a tint; an Image from a PNG file
// shares its canvases with the page's later runs that load the same bytes while the page keeps
// the file (sim/paint/raster_canvas.js keeps its latest few tints). Rectangles
// are clipped to the image in 64-bit arithmetic before the browser sees them, and PNG files are
// checked whole before they are decoded, as for the other painters. The browser decodes PNG
// files only asynchronously, so the page decodes them before a run and hands them over through
// Module.zorvexDecodedPng; a file it has not decoded loads no texture.

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "sim/paint/raster.h"
#include "sim/paint/raster_shared.h"
#include "sim/paint/text_runs.h"

// The JavaScript side: sim/paint/raster_canvas.js. Entries are numbered from 1; 0 is none.
extern "C" {
int zorvex_canvas_create(int width, int height);
void zorvex_canvas_release(int canvas);
void zorvex_canvas_backdrop(int canvas, const int* tops, const uint32_t* colours, int count);
void zorvex_canvas_fill(int canvas, int x, int y, int w, int h, uint32_t argb);
void zorvex_canvas_ring(int canvas, int ox, int oy, int ow, int oh, int ix, int iy, int iw, int ih,
                        uint32_t argb);
int zorvex_image_create(int width, int height);
int zorvex_png_decode(const unsigned char* bytes, size_t size, int* width, int* height);
void zorvex_image_pixels(int image, uint32_t* argb);
int zorvex_image_has_canvas(int image, uint32_t tint);
int zorvex_image_make_canvas(int image, uint32_t tint, const uint32_t* argb);
void zorvex_canvas_texture(int canvas, int image, uint32_t tint, const double* placement);
double zorvex_canvas_font(int canvas, const char* face, int height, double* descent);
double zorvex_canvas_text(int canvas, const uint32_t* codepoints, int count, double x,
                          double baseline, uint32_t argb, int outline);
int zorvex_canvas_ink(int canvas, const uint32_t* codepoints, int count, double x, double baseline,
                      double* box);
int zorvex_canvas_blit(int target, int source, int sx, int sy, int w, int h, int tx, int ty);
uint32_t zorvex_canvas_pixel(int canvas, int x, int y);
int zorvex_canvas_write_png(int canvas, const char* path, int sx, int sy, int w, int h, int scale);
}

namespace standin {

// A Raster's or an Image's entry on the JavaScript side. An Image decoded from a file gets its
// premultiplied pixels here only when something needs them (a tint, pixel()).
struct Canvas {
    int width = 0, height = 0;
    int handle = 0;
    mutable std::vector<uint32_t> pixels;  // an Image's pixels, premultiplied, once known
    bool decoded = false;                  // the pixels are the page's decoded file's
    Canvas() = default;
    ~Canvas() { zorvex_canvas_release(handle); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

namespace {

constexpr int largestFontHeight = 4096;
constexpr uint32_t untinted = 0xFFFFFFFFu;

const std::vector<uint32_t>& premultipliedPixels(const Canvas& image) {
    if (image.pixels.empty() && image.decoded) {
        image.pixels.resize(size_t(image.width) * image.height);
        zorvex_image_pixels(image.handle, image.pixels.data());
        std::transform(image.pixels.begin(), image.pixels.end(), image.pixels.begin(), premultiply);
    }
    return image.pixels;
}

// The image has its canvas in the tint on the JavaScript side, made from its premultiplied
// pixels as the other painters draw them. False when the browser cannot make it.
bool tintedCanvas(const Canvas& image, uint32_t tintArgb) {
    if (zorvex_image_has_canvas(image.handle, tintArgb)) return true;
    const std::vector<uint32_t>& source = premultipliedPixels(image);
    std::vector<uint32_t> plain(source.size());
    if (tintArgb == untinted) {
        std::transform(source.begin(), source.end(), plain.begin(), unpremultiply);
    } else {
        std::transform(source.begin(), source.end(), plain.begin(),
                       [tintArgb](uint32_t p) { return unpremultiply(tint(p, tintArgb)); });
    }
    return zorvex_image_make_canvas(image.handle, tintArgb, plain.data()) != 0;
}

}  // namespace

// ---- Image ----

void CanvasDeleter::operator()(Canvas* canvas) const { delete canvas; }

CanvasPointer canvasFromArgb(int width, int height, const uint32_t* pixels) {
    auto canvas = std::make_unique<Canvas>();
    canvas->width = width;
    canvas->height = height;
    canvas->pixels.resize(size_t(width) * height);
    std::transform(pixels, pixels + canvas->pixels.size(), canvas->pixels.begin(), premultiply);
    canvas->handle = zorvex_image_create(width, height);
    return canvas;
}

int Image::width() const { return canvas_ ? canvas_->width : 0; }
int Image::height() const { return canvas_ ? canvas_->height : 0; }

uint32_t Image::pixel(int x, int y) const {
    if (!canvas_ || x < 0 || y < 0 || x >= canvas_->width || y >= canvas_->height) return 0;
    return unpremultiply(premultipliedPixels(*canvas_)[size_t(y) * canvas_->width + x]);
}

std::unique_ptr<Image> loadPng(const std::string& path) {
    const std::optional<std::string> bytes = readWholePng(path);
    if (!bytes) return nullptr;
    auto canvas = std::make_unique<Canvas>();
    canvas->handle = zorvex_png_decode(reinterpret_cast<const unsigned char*>(bytes->data()),
                                       bytes->size(), &canvas->width, &canvas->height);
    if (canvas->handle == 0 || canvas->width < 1 || canvas->height < 1 ||
        canvas->width > maxTextureSide || canvas->height > maxTextureSide)
        return nullptr;
    canvas->decoded = true;
    return std::make_unique<Image>(std::move(canvas));
}

// ---- Raster ----

Raster::Raster(int width, int height) : width_(width), height_(height) {
    checkScreenSize(width, height);
    canvas_ = std::make_unique<Canvas>();
    canvas_->width = width;
    canvas_->height = height;
    canvas_->handle = zorvex_canvas_create(width, height);
    if (canvas_->handle == 0)
        throw std::runtime_error("standin::Raster: the browser cannot make a " +
                                 std::to_string(width) + "x" + std::to_string(height) + " canvas");
    clear();
}

void Raster::clear() {
    // The backdrop changes colour every few rows: one opaque band for each run of equal rows.
    std::vector<int> tops;
    std::vector<uint32_t> colours;
    for (int top = 0; top < height_;) {
        const uint32_t colour = backdrop(top, height_);
        int bottom = top + 1;
        while (bottom < height_ && backdrop(bottom, height_) == colour) ++bottom;
        tops.push_back(top);
        colours.push_back(colour);
        top = bottom;
    }
    zorvex_canvas_backdrop(canvas_->handle, tops.data(), colours.data(),
                           static_cast<int>(tops.size()));
}

uint32_t Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return zorvex_canvas_pixel(canvas_->handle, x, y);
}

void Raster::drawBox(int x, int y, int w, int h, uint32_t argb) {
    if (w <= 0 || h <= 0) return;
    Span sx = clipSpan(x, w, width_), sy = clipSpan(y, h, height_);
    if (sx.empty() || sy.empty()) return;
    zorvex_canvas_fill(canvas_->handle, sx.lo, sy.lo, sx.hi - sx.lo, sy.hi - sy.lo, argb);
}

void Raster::fillRing(const BorderRing& ring, uint32_t argb) {
    const Span &ox = ring.ox, &oy = ring.oy, &ix = ring.ix, &iy = ring.iy;
    const bool hollow = ring.hollow();
    zorvex_canvas_ring(canvas_->handle, ox.lo, oy.lo, ox.hi - ox.lo, oy.hi - oy.lo,
                       hollow ? ix.lo : 0, hollow ? iy.lo : 0, hollow ? ix.hi - ix.lo : 0,
                       hollow ? iy.hi - iy.lo : 0, argb);
}

void Raster::drawTexture(const Image& tex, int x, int y, int w, int h, float rotationDegrees,
                         uint32_t tintArgb) {
    if (!tex.canvas() || (tintArgb >> 24) == 0) return;
    const std::optional<TurnedTexture> turned =
        turnTexture(tex.width(), tex.height(), x, y, w, h, rotationDegrees, width_, height_);
    if (!turned) return;
    const TurnedTexture& t = *turned;

    if (!tintedCanvas(*tex.canvas(), tintArgb)) return;
    // The texture's part on the screen, in texture units, filled through the turned map:
    // bilinear, its edge pixels running to the rectangle's edge as with Cairo's pad.
    const double placement[] = {t.cx, t.cy, t.rad, t.dw, t.dh, t.tw, t.th, t.u0, t.v0, t.u1, t.v1};
    zorvex_canvas_texture(canvas_->handle, tex.canvas()->handle, tintArgb, placement);
}

namespace {

// A font set on the canvas; false when it cannot draw. The face is handed over only when it
// is printable ASCII; the browser's monospace face stands behind it.
struct CanvasFont {
    CanvasFont(int canvas, const FontStyle& font) {
        if (font.height <= 0) return;
        const bool printable = std::all_of(font.face.begin(), font.face.end(),
                                           [](char c) { return c >= 0x20 && c < 0x7F; });
        const std::string face = printable ? font.face : std::string();
        ascent = zorvex_canvas_font(canvas, face.c_str(), std::min(font.height, largestFontHeight),
                                    &descent);
        usable = ascent + descent > 0;
    }
    double lineHeight() const { return ascent + descent; }
    bool usable = false;
    double ascent = 0, descent = 0;
};

}  // namespace

void Raster::print(const FontStyle& font, const char* text, uint32_t argb, float x, float y) {
    if (!text || !*text || font.height <= 0 || (argb >> 24) == 0 || !withinTextReach(x, y)) return;
    const CanvasFont canvasFont(canvas_->handle, font);
    if (!canvasFont.usable) return;
    const bool outline = (font.flags & fontFlagOutline) != 0;
    const double pad = outline ? 1.0 : 0.0;
    const std::vector<TextLine> lines = textLines(text, argb);
    for (size_t n = 0; n < lines.size(); ++n) {
        const double top = y + n * canvasFont.lineHeight();
        if (top - pad > height_) break;
        if (top + canvasFont.lineHeight() + pad < 0) continue;
        const double baseline = top + canvasFont.ascent;
        // Outline under the whole line first, so it never covers a neighbouring glyph's fill.
        for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
            double penX = x;
            for (const TextRun& run : lines[n]) {
                if (penX - pad > width_) break;
                penX += zorvex_canvas_text(canvas_->handle, run.codepoints.data(),
                                           static_cast<int>(run.codepoints.size()), penX, baseline,
                                           run.argb, pass == 0);
            }
        }
    }
}

bool Raster::textInk(const FontStyle& font, const char* text, float x, float y,
                     PixelBox& ink) const {
    if (!text || !*text || font.height <= 0 || !withinTextReach(x, y)) return false;
    const CanvasFont canvasFont(canvas_->handle, font);
    if (!canvasFont.usable) return false;
    // The same lines and pen positions as print, without its stops at the screen's edges.
    InkBounds bounds;
    const std::vector<TextLine> lines = textLines(text, 0xFF000000u);
    for (size_t n = 0; n < lines.size(); ++n) {
        const double baseline = y + n * canvasFont.lineHeight() + canvasFont.ascent;
        double penX = x;
        for (const TextRun& run : lines[n]) {
            double box[5];  // left, top, right, bottom, advance
            if (zorvex_canvas_ink(canvas_->handle, run.codepoints.data(),
                                  static_cast<int>(run.codepoints.size()), penX, baseline, box))
                bounds.add(box[0], box[1], box[2], box[3]);
            penX += box[4];
        }
    }
    return bounds.pixels(font.flags, ink);
}

void Raster::blit(const Raster& source, const CropRect& from, int x, int y) {
    const std::optional<BlitArea> area =
        blitArea(from, x, y, source.width_, source.height_, width_, height_);
    if (!area) return;
    const auto& [sx, sy, tx, ty, dx, dy] = *area;
    zorvex_canvas_blit(
        canvas_->handle, source.canvas_->handle, static_cast<int>(sx.lo + (tx.lo - dx)),
        static_cast<int>(sy.lo + (ty.lo - dy)), tx.hi - tx.lo, ty.hi - ty.lo, tx.lo, ty.lo);
}

bool Raster::writePng(const std::string& path, int scale, const CropRect* crop) const {
    const std::optional<PngArea> area = pngArea(scale, crop, width_, height_);
    if (!area) return false;
    const auto& [sx, sy] = *area;
    return zorvex_canvas_write_png(canvas_->handle, path.c_str(), sx.lo, sy.lo, sx.hi - sx.lo,
                                   sy.hi - sy.lo, scale) != 0;
}

// The browser keeps no font state of ours.
void releaseFontCaches() {}

}  // namespace standin
