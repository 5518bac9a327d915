// Cairo painter of the stand-in host's picture (Linux builds).
//
// Every call makes its own cairo_t, so a call that puts Cairo into an error state (a degenerate
// matrix, say) cannot spoil the calls after it. Rectangles are clipped to the image in 64-bit
// arithmetic before Cairo sees them: Cairo keeps coordinates in 24.8 fixed point and would
// wrap on values near the int range.

#include "sim/paint/raster.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "sim/paint/raster_shared.h"
#include "sim/paint/text_runs.h"

namespace standin {

// Paints boxes, rings, textures and text onto ARGB32 Cairo image surfaces, and copies areas
// between them, reads single pixels and writes PNG files. A Canvas owns one surface, and images
// and rasters both hold one, so a texture and a screen reach Cairo in the same form. Shared
// helpers work out the visible part of boxes, textures and copied areas, which a short-lived
// context then paints. Loops that write pixel memory store premultiplied values, flush the surface
// first and mark it dirty afterwards. Font faces are shared by all rasters through one map behind
// a mutex.
struct Canvas {
    cairo_surface_t* surface;  // an ARGB32 image surface in a good state, owned
    explicit Canvas(cairo_surface_t* s) : surface(s) {}
    ~Canvas() { cairo_surface_destroy(surface); }
    // A copied Canvas would destroy the same surface a second time, so ownership moves only
    // through the pointer that holds it.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

namespace {

// fontContext caps taller requests here, so a height of 10000 is drawn as 4096.
constexpr int largestFontHeight = 4096;
// Glyphs handed to Cairo at a time, so a long line stops once it has left the screen.
constexpr size_t chunkCodepoints = 256;

struct Rgba {
    double r, g, b, a;
};

Rgba toRgba(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            (argb >> 24) / 255.0};
}

void setSource(cairo_t* cr, uint32_t argb) {
    Rgba c = toRgba(argb);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

uint32_t readPixel(cairo_surface_t* s, int x, int y) {
    // A null surface, which surfaceOf gives for an image without a canvas, and a position outside
    // the surface both read as 0.
    if (!s || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
        y >= cairo_image_surface_get_height(s))
        return 0;
    // Cairo may still hold drawing back, so it has to be finished before the memory is read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
    uint32_t p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    // The surface stores colour multiplied by alpha, while callers get plain ARGB back.
    return unpremultiply(p);
}

// A fresh context on the surface that paints whole pixels only.
cairo_t* pixelContext(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

// An ARGB32 copy of any image surface (Cairo may decode to RGB24 or another format).
cairo_surface_t* toArgb32(cairo_surface_t* src) {
    int w = cairo_image_surface_get_width(src);
    int h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer, and that error surface is released like any other.
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

// ---- text ----

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits. For 0x20AC they are 0xE0 | 0x2, 0x80 | 0x02 and 0x80
        // | 0x2C, which gives E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Bytes from 0x80 up fail whether char is signed or not: they are negative in the one case and
// above 0x7E in the other. An empty string passes, which is why fontFace tests for that
// separately.
bool printableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

// ---- Image ----

namespace {

// A canvas owning an image surface in a good state, converted to ARGB32; null otherwise.
std::unique_ptr<Canvas> argb32Canvas(cairo_surface_t* surface) {
    // This call takes the surface over. Each way out either destroys it or gives it to the Canvas,
    // so the caller must not use or release it afterwards.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_t* converted = toArgb32(surface);
        // The original goes before the conversion result is tested, so it is released on failure
        // too.
        cairo_surface_destroy(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::make_unique<Canvas>(surface);
}

// The reference is borrowed: the image's canvas keeps ownership. Image::width and Image::height
// turn the null into 0.
cairo_surface_t* surfaceOf(const Image& image) {
    return image.canvas() ? image.canvas()->surface : nullptr;
}

}  // namespace

// Canvas is a complete type here, so the delete runs the destructor that releases the surface.
void CanvasDeleter::operator()(Canvas* canvas) const { delete canvas; }

// Expects width * height plain ARGB values, row after row without padding. The returned canvas
// holds its own copy, so the caller's array may go afterwards.
CanvasPointer canvasFromArgb(int width, int height, const uint32_t* pixels) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = premultiply(pixels[static_cast<size_t>(y) * width + x]);
            // Rows in the surface lie stride bytes apart, which may be more than width * 4, so the
            // byte offset comes from the stride and not from the pixel count.
            std::memcpy(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, &p, 4);
        }
    }
    // Tells Cairo that the memory changed behind its back; without it, later drawing could use
    // stale data.
    cairo_surface_mark_dirty(s);
    return std::make_unique<Canvas>(s);
}

int Image::width() const {
    cairo_surface_t* s = surfaceOf(*this);
    return s ? cairo_image_surface_get_width(s) : 0;
}
int Image::height() const {
    cairo_surface_t* s = surfaceOf(*this);
    return s ? cairo_image_surface_get_height(s) : 0;
}
uint32_t Image::pixel(int x, int y) const { return readPixel(surfaceOf(*this), x, y); }

namespace {

// The string is held by reference and must outlive the decoding. loadPng keeps both the string and
// this position on its stack until Cairo has returned.
struct PngBytes {
    const std::string& bytes;
    size_t at = 0;
};

cairo_status_t readFromBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<PngBytes*>(closure);
    // Cairo needs exactly the length it asks for, so a short rest is an error. With 10 bytes and
    // at 8, a request for 4 finds 2 left and copies nothing. Since at never passes the size, the
    // subtraction cannot wrap.
    if (in->bytes.size() - in->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, in->bytes.data() + in->at, length);
    in->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::unique_ptr<Image> loadPng(const std::string& path) {
    const std::optional<std::string> bytes = readWholePng(path);
    if (!bytes) return nullptr;
    PngBytes in{*bytes};
    // Decoding finishes inside this call. A file Cairo rejects comes back as a surface in an error
    // state, which argb32Canvas turns into null.
    std::unique_ptr<Canvas> canvas =
        argb32Canvas(cairo_image_surface_create_from_png_stream(readFromBytes, &in));
    if (!canvas) return nullptr;
    return std::make_unique<Image>(std::move(canvas));
}

// ---- Raster ----

Raster::Raster(int width, int height) : width_(width), height_(height) {
    checkScreenSize(width, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // No Canvas owns the surface yet, so it has to be released by hand before the throw.
        cairo_surface_destroy(surface);
        throw std::runtime_error("standin::Raster: cannot create a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " image");
    }
    canvas_ = std::make_unique<Canvas>(surface);
    // clear writes through canvas_ and uses both stored sizes, so it can only run once all three
    // are set.
    clear();
}

void Raster::clear() {
    cairo_surface_t* surface = canvas_->surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height_; ++y) {
        uint32_t c = backdrop(y, height_);
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        // Overwrites the row, alpha included, instead of blending. The colour goes in without
        // premultiplying, which makes no difference to an opaque one.
        std::fill(row, row + width_, c);
    }
    cairo_surface_mark_dirty(surface);
}

uint32_t Raster::pixel(int x, int y) const { return readPixel(canvas_->surface, x, y); }

void Raster::drawBox(int x, int y, int w, int h, uint32_t argb) {
    if (w <= 0 || h <= 0) return;
    // The spans are half-open. A box at x -5 with width 20 keeps columns 0 to 14, so Cairo gets x
    // 0 and width 15.
    Span sx = clipSpan(x, w, width_), sy = clipSpan(y, h, height_);
    if (sx.empty() || sy.empty()) return;
    cairo_t* cr = pixelContext(canvas_->surface);
    setSource(cr, argb);
    cairo_rectangle(cr, sx.lo, sy.lo, sx.hi - sx.lo, sy.hi - sy.lo);
    // Cairo's default operator blends, so a translucent colour mixes with what is already there.
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Raster::fillRing(const BorderRing& ring, uint32_t argb) {
    // The spans go to Cairo as they come, so the ring has to be clipped to the screen before this
    // call.
    const Span &ox = ring.ox, &oy = ring.oy, &ix = ring.ix, &iy = ring.iy;
    cairo_t* cr = pixelContext(canvas_->surface);
    setSource(cr, argb);
    // Under the even-odd rule a point inside both rectangles counts twice and stays unpainted,
    // which leaves the hole. Without an inner rectangle the outer one is filled solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, ox.lo, oy.lo, ox.hi - ox.lo, oy.hi - oy.lo);
    if (ring.hollow()) cairo_rectangle(cr, ix.lo, iy.lo, ix.hi - ix.lo, iy.hi - iy.lo);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Raster::drawTexture(const Image& tex, int x, int y, int w, int h, float rotationDegrees,
                         uint32_t tintArgb) {
    if (!tex.canvas() || (tintArgb >> 24) == 0) return;
    const std::optional<TurnedTexture> turned =
        turnTexture(tex.width(), tex.height(), x, y, w, h, rotationDegrees, width_, height_);
    if (!turned) return;
    const TurnedTexture& t = *turned;

    cairo_surface_t* source = tex.canvas()->surface;
    cairo_surface_t* tinted = nullptr;
    // An opaque white tint leaves the pixels as they are, so the texture's own surface is used.
    // Any other tint gets a temporary copy that lasts for this call, and the texture itself is not
    // changed.
    if (tintArgb != 0xFFFFFFFFu) {
        tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
        if (cairo_surface_status(tinted) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(tinted);
            return;
        }
        cairo_surface_flush(source);
        cairo_surface_flush(tinted);
        const unsigned char* in = cairo_image_surface_get_data(source);
        unsigned char* out = cairo_image_surface_get_data(tinted);
        const int inStride = cairo_image_surface_get_stride(source);
        const int outStride = cairo_image_surface_get_stride(tinted);
        for (int row = 0; row < tex.height(); ++row) {
            for (int col = 0; col < tex.width(); ++col) {
                uint32_t p;
                std::memcpy(&p, in + size_t(row) * inStride + size_t(col) * 4, 4);
                // tint takes the premultiplied pixel and its result is stored as it is, so the
                // copy keeps the form Cairo expects.
                const uint32_t q = tint(p, tintArgb);
                std::memcpy(out + size_t(row) * outStride + size_t(col) * 4, &q, 4);
            }
        }
        cairo_surface_mark_dirty(tinted);
        source = tinted;
    }

    // Only the texture's part on the screen is handed to Cairo as a path.
    cairo_t* cr = cairo_create(canvas_->surface);
    // A point passes through these steps from last to first: scaled to the drawn size, centred on
    // the origin, turned, then moved to the centre. A 16x16 texture drawn 64x32 around (100, 50)
    // without rotation sends its corner (16, 0) to (64, 0), then (32, -16), then (132, 34).
    cairo_translate(cr, t.cx, t.cy);
    cairo_rotate(cr, t.rad);
    cairo_translate(cr, -t.dw / 2, -t.dh / 2);
    cairo_scale(cr, t.dw / t.tw, t.dh / t.th);
    // Cairo ties a source to the transformation in force when it is set, so this must follow the
    // four steps above for the texture to turn and stretch with the rectangle.
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    // Pad, not none: the texture's edge pixels run to the rectangle's edge instead of fading.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Under this transformation the rectangle is given in texture units, not in screen pixels.
    cairo_rectangle(cr, t.u0, t.v0, t.u1 - t.u0, t.v1 - t.v0);
    cairo_fill(cr);
    cairo_destroy(cr);
    if (tinted) cairo_surface_destroy(tinted);
}

namespace {

// One face per name for the process: Cairo leaks a little on every face made for a pattern, so
// faces are made once and shared by all rasters.
std::mutex facesMutex;
// The map is never deleted, so no static destructor can remove it under code that runs late at
// exit. Both users, fontFace and releaseFontCaches, hold facesMutex while they touch it.
std::map<std::string, cairo_font_face_t*>& faces() {
    static auto* map = new std::map<std::string, cairo_font_face_t*>;
    return *map;
}

// A new reference to the face for this name, or null.
cairo_font_face_t* fontFace(const std::string& face) {
    // Held through the creation as well as the lookup, so two threads asking for the same new name
    // cannot both make a face.
    std::lock_guard<std::mutex> lock(facesMutex);
    auto found = faces().find(face);
    if (found != faces().end()) return cairo_font_face_reference(found->second);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    // The face first, the system's monospace face behind it when it is not installed.
    if (!face.empty() && printableAscii(face))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // A failed face is not stored, so the next request for the name tries again.
    if (cairo_font_face_status(ff) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(ff);
        return nullptr;
    }
    // The map keeps the reference from creation, and the caller gets a second one that it must
    // release itself.
    faces().emplace(face, ff);
    return cairo_font_face_reference(ff);
}

}  // namespace

void releaseFontCaches() {
    // The order matters: the map's references go first, then Cairo's static data, then fontconfig,
    // which Cairo's font code relies on. Call it only when no raster, image or context is left,
    // because Cairo's reset needs all its objects gone.
    std::lock_guard<std::mutex> lock(facesMutex);
    for (auto& entry : faces()) cairo_font_face_destroy(entry.second);
    faces().clear();
    cairo_debug_reset_static_data();
    FcFini();
}

namespace {

// A fresh context on the surface that draws in this font, and the font's extents; null when
// the font cannot draw.
cairo_t* fontContext(cairo_surface_t* surface, const FontStyle& font, cairo_font_extents_t& fe) {
    cairo_font_face_t* face = fontFace(font.face);
    if (!face) return nullptr;
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_font_face_destroy(face);  // the context holds it now
    cairo_set_font_size(cr, std::min(font.height, largestFontHeight));
    // Measuring also makes Cairo load the font, so a face that cannot be used shows up in the
    // status test below. The negated comparison rejects a NaN height along with zero and negative
    // ones.
    cairo_font_extents(cr, &fe);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || !(fe.height > 0)) {
        cairo_destroy(cr);
        return nullptr;
    }
    return cr;
}

// One run's codepoints from `start`, as many as print hands to Cairo at a time.
std::string chunkAt(const TextRun& run, size_t start) {
    // Counts codepoints and not bytes, so no UTF-8 sequence is split between chunks. A run of 600
    // gives chunks of 256, 256 and 88.
    std::string chunk;
    const size_t end = std::min(run.codepoints.size(), start + chunkCodepoints);
    for (size_t k = start; k < end; ++k) appendUtf8(chunk, run.codepoints[k]);
    return chunk;
}

}  // namespace

void Raster::print(const FontStyle& font, const char* text, uint32_t argb, float x, float y) {
    if (!text || !*text || font.height <= 0 || (argb >> 24) == 0 || !withinTextReach(x, y)) return;
    cairo_font_extents_t fe;
    cairo_t* cr = fontContext(canvas_->surface, font, fe);
    if (!cr) return;
    const bool outline = (font.flags & fontFlagOutline) != 0;
    // The outline is stroked 2 units wide along the glyph's edge, so half of it, 1 pixel, reaches
    // beyond the glyph. The visibility tests allow for that.
    const double pad = outline ? 1.0 : 0.0;
    const std::vector<TextLine> lines = textLines(text, argb);

    // Draws one line's runs chunk by chunk, skipping chunks left of the screen and stopping
    // once the pen is past its right edge.
    auto drawLine = [&](const TextLine& line, double baseline, bool outlinePass) {
        double penX = x;
        for (const TextRun& run : line) {
            for (size_t i = 0; i < run.codepoints.size(); i += chunkCodepoints) {
                // Leaves the whole line and not just this run, since the runs after it start
                // further right still.
                if (penX - pad > width_) return;
                const std::string chunk = chunkAt(run, i);
                cairo_text_extents_t te;
                cairo_text_extents(cr, chunk.c_str(), &te);
                if (penX + te.x_bearing + te.width + pad >= 0 &&
                    penX + std::min(0.0, te.x_bearing) - pad <= width_) {
                    cairo_move_to(cr, penX, baseline);
                    if (outlinePass) {
                        cairo_text_path(cr, chunk.c_str());
                        // The outline is black with the alpha of the call's colour, whatever
                        // colour the run itself has.
                        cairo_set_source_rgba(cr, 0, 0, 0, (argb >> 24) / 255.0);
                        cairo_set_line_width(cr, 2.0);
                        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                        cairo_stroke(cr);
                    } else {
                        setSource(cr, run.argb);
                        cairo_show_text(cr, chunk.c_str());
                    }
                }
                // Advances for skipped chunks too; otherwise text that starts left of the screen
                // would come in at the wrong place.
                penX += te.x_advance;
                if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
            }
        }
    };

    for (size_t n = 0; n < lines.size(); ++n) {
        const double top = y + n * fe.height;
        if (top - pad > height_) break;
        if (top + fe.height + pad < 0) continue;
        const double baseline = top + fe.ascent;
        // Outline under the whole line first, so it never covers a neighbouring glyph's fill.
        if (outline) drawLine(lines[n], baseline, true);
        drawLine(lines[n], baseline, false);
    }
    cairo_destroy(cr);
}

bool Raster::textInk(const FontStyle& font, const char* text, float x, float y,
                     PixelBox& ink) const {
    if (!text || !*text || font.height <= 0 || !withinTextReach(x, y)) return false;
    cairo_font_extents_t fe;
    cairo_t* cr = fontContext(canvas_->surface, font, fe);
    if (!cr) return false;
    // The same lines, chunks and pen positions as print, without its stops at the screen's edges.
    InkBounds bounds;
    // Only positions are measured, so any colour would do for the base.
    const std::vector<TextLine> lines = textLines(text, 0xFF000000u);
    for (size_t n = 0; n < lines.size(); ++n) {
        const double baseline = y + n * fe.height + fe.ascent;
        double penX = x;
        for (const TextRun& run : lines[n]) {
            for (size_t i = 0; i < run.codepoints.size(); i += chunkCodepoints) {
                cairo_text_extents_t te;
                cairo_text_extents(cr, chunkAt(run, i).c_str(), &te);
                // Spaces have an advance but no ink, so they move the pen without widening the
                // bounds.
                if (te.width > 0 && te.height > 0) {
                    // Bearings run from the pen to the ink, and y_bearing is negative above the
                    // baseline. With the pen at 10, baseline 20, bearings 1 and -8 and a size of
                    // 6x8, the ink spans 11 to 17 across and 12 to 20 down.
                    const double l = penX + te.x_bearing, t = baseline + te.y_bearing;
                    const double r = l + te.width, b = t + te.height;
                    bounds.add(l, t, r, b);
                }
                penX += te.x_advance;
            }
        }
    }
    // The status has to be read before the context is destroyed. After an error the bounds cannot
    // be relied on, so ink is left untouched and the result is false.
    const bool drawable = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return drawable && bounds.pixels(font.flags, ink);
}

void Raster::blit(const Raster& source, const CropRect& from, int x, int y) {
    const std::optional<BlitArea> area =
        blitArea(from, x, y, source.width_, source.height_, width_, height_);
    if (!area) return;
    const auto& [sx, sy, tx, ty, dx, dy] = *area;
    cairo_surface_flush(source.canvas_->surface);
    cairo_t* cr = cairo_create(canvas_->surface);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Places the source so that its column sx.lo lands on dx. With sx.lo 10 and dx -3 the source
    // starts at -13, and target column 0 shows source column 13.
    cairo_set_source_surface(cr, source.canvas_->surface, static_cast<double>(dx - sx.lo),
                             static_cast<double>(dy - sy.lo));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, tx.lo, ty.lo, tx.hi - tx.lo, ty.hi - ty.lo);
    cairo_fill(cr);
    cairo_destroy(cr);
}

bool Raster::writePng(const std::string& path, int scale, const CropRect* crop) const {
    const std::optional<PngArea> area = pngArea(scale, crop, width_, height_);
    if (!area) return false;
    const auto& [sx, sy] = *area;
    // Each source pixel becomes a block of scale by scale, so a crop 100 wide at scale 3 makes an
    // image 300 wide.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (sx.hi - sx.lo) * scale,
                                                      (sy.hi - sy.lo) * scale);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return false;
    }
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, scale, scale);
    // Set after the scaling, so the shift counts in source pixels and brings the crop's corner to
    // the output's origin. What lies outside the crop falls off the output surface.
    cairo_set_source_surface(cr, canvas_->surface, -sx.lo, -sy.lo);
    // Nearest keeps the enlarged pixels as hard-edged blocks, where a smoothing filter would mix
    // neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return written;
}

}  // namespace standin
