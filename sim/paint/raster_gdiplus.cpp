// GDI+ painter of the stand-in host's picture (Windows builds), following the rules of
// sim/paint/raster.h as the Cairo painter does.
//
// A canvas is a buffer of premultiplied 0xAARRGGBB pixels with a GDI+ bitmap over it
// (PixelFormat32bppPARGB: the bytes Cairo's ARGB32 has), so pixels are read and the backdrop is
// laid without GDI+. Every call makes its own Graphics. Rectangles are clipped to the image in
// 64-bit arithmetic before GDI+ sees them, and PNG files are checked whole before GDI+ decodes
// them, as before Cairo does, so the two painters refuse the same files whatever their decoders
// would forgive.
//
// GDI+ is started at the first use and never shut down: GdiplusShutdown may not run while a
// module is being unloaded, and pictures may live until then.

#include "sim/paint/raster.h"

#include <windows.h>
// gdiplus.h needs the min and max macros that windows.h defines.
#include <gdiplus.h>
#include <shlwapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>

#include "sim/host/wide_names.h"
#include "sim/paint/raster_shared.h"
#include "sim/paint/text_runs.h"

namespace standin {

struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;             // premultiplied, row after row
    std::unique_ptr<Gdiplus::Bitmap> bitmap;  // over pixels; declared after them, so goes first
};

namespace {

constexpr int largestFontHeight = 4096;
constexpr size_t chunkCodepoints = 256;

bool gdiplusStarted() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

// A canvas of the given size, all pixels zero; null when the memory or GDI+ cannot make it.
std::unique_ptr<Canvas> makeCanvas(int width, int height) {
    if (!gdiplusStarted()) return nullptr;
    try {
        auto canvas = std::make_unique<Canvas>();
        canvas->width = width;
        canvas->height = height;
        canvas->pixels.assign(size_t(width) * height, 0);
        canvas->bitmap =
            std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                              reinterpret_cast<BYTE*>(canvas->pixels.data()));
        if (canvas->bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
        return canvas;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint32_t readPixel(const Canvas* canvas, int x, int y) {
    if (!canvas || x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) return 0;
    return unpremultiply(canvas->pixels[size_t(y) * canvas->width + x]);
}

// A Graphics that paints whole pixels: no antialiasing, pixel centres at half coordinates as in
// Cairo, plain (not gamma-corrected) blending.
struct Painter {
    explicit Painter(Canvas& canvas) : g(canvas.bitmap.get()) {
        g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
        g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    }
    Gdiplus::Graphics g;
};

Gdiplus::Color colour(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

void appendUtf16(std::wstring& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<wchar_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 | (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
    }
}

bool printableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The encoder GDI+ names "image/png".
bool pngEncoder(CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

struct ComRelease {
    void operator()(IUnknown* p) const { p->Release(); }
};

}  // namespace

// ---- Image ----

void CanvasDeleter::operator()(Canvas* canvas) const { delete canvas; }

CanvasPointer canvasFromArgb(int width, int height, const uint32_t* pixels) {
    std::unique_ptr<Canvas> canvas = makeCanvas(width, height);
    if (!canvas) return nullptr;
    std::transform(pixels, pixels + canvas->pixels.size(), canvas->pixels.begin(), premultiply);
    return canvas;
}

int Image::width() const { return canvas_ ? canvas_->width : 0; }
int Image::height() const { return canvas_ ? canvas_->height : 0; }
uint32_t Image::pixel(int x, int y) const { return readPixel(canvas_.get(), x, y); }

std::unique_ptr<Image> loadPng(const std::string& path) {
    const std::optional<std::string> bytes = readWholePng(path);
    if (!bytes || !gdiplusStarted()) return nullptr;
    std::unique_ptr<IStream, ComRelease> stream(SHCreateMemStream(
        reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size())));
    if (!stream) return nullptr;
    // GDI+ reads the stream as long as the bitmap lives; the bitmap goes first.
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const int width = static_cast<int>(decoded->GetWidth());
    const int height = static_cast<int>(decoded->GetHeight());
    if (width < 1 || height < 1 || width > maxTextureSide || height > maxTextureSide)
        return nullptr;
    std::unique_ptr<Canvas> canvas = makeCanvas(width, height);
    if (!canvas) return nullptr;
    // The decoder writes the pixels, premultiplied, straight into the canvas.
    Gdiplus::BitmapData data{};
    data.Width = width;
    data.Height = height;
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = canvas->pixels.data();
    Gdiplus::Rect all(0, 0, width, height);
    if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                          PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    decoded->UnlockBits(&data);
    return std::make_unique<Image>(std::move(canvas));
}

// ---- Raster ----

Raster::Raster(int width, int height) : width_(width), height_(height) {
    checkScreenSize(width, height);
    canvas_ = makeCanvas(width, height);
    if (!canvas_)
        throw std::runtime_error("standin::Raster: cannot create a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " image (memory or GDI+)");
    clear();
}

void Raster::clear() {
    for (int y = 0; y < height_; ++y) {
        auto row = canvas_->pixels.begin() + ptrdiff_t(y) * width_;
        std::fill(row, row + width_, backdrop(y, height_));
    }
}

uint32_t Raster::pixel(int x, int y) const { return readPixel(canvas_.get(), x, y); }

void Raster::drawBox(int x, int y, int w, int h, uint32_t argb) {
    if (w <= 0 || h <= 0) return;
    Span sx = clipSpan(x, w, width_), sy = clipSpan(y, h, height_);
    if (sx.empty() || sy.empty()) return;
    Painter painter(*canvas_);
    Gdiplus::SolidBrush brush(colour(argb));
    painter.g.FillRectangle(&brush, sx.lo, sy.lo, sx.hi - sx.lo, sy.hi - sy.lo);
}

void Raster::fillRing(const BorderRing& ring, uint32_t argb) {
    const Span &ox = ring.ox, &oy = ring.oy, &ix = ring.ix, &iy = ring.iy;
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    path.AddRectangle(Gdiplus::Rect(ox.lo, oy.lo, ox.hi - ox.lo, oy.hi - oy.lo));
    if (ring.hollow()) path.AddRectangle(Gdiplus::Rect(ix.lo, iy.lo, ix.hi - ix.lo, iy.hi - iy.lo));
    Painter painter(*canvas_);
    Gdiplus::SolidBrush brush(colour(argb));
    painter.g.FillPath(&brush, &path);
}

void Raster::drawTexture(const Image& tex, int x, int y, int w, int h, float rotationDegrees,
                         uint32_t tintArgb) {
    if (!tex.canvas() || (tintArgb >> 24) == 0) return;
    const std::optional<TurnedTexture> turned =
        turnTexture(tex.width(), tex.height(), x, y, w, h, rotationDegrees, width_, height_);
    if (!turned) return;
    const TurnedTexture& t = *turned;

    const Canvas* source = tex.canvas();
    std::unique_ptr<Canvas> tinted;
    if (tintArgb != 0xFFFFFFFFu) {
        tinted = makeCanvas(source->width, source->height);
        if (!tinted) return;
        std::transform(source->pixels.begin(), source->pixels.end(), tinted->pixels.begin(),
                       [tintArgb](uint32_t p) { return tint(p, tintArgb); });
        source = tinted.get();
    }

    // Texture to screen as one affine map, made in double precision: a texture far larger than
    // the screen has a centre far away, which single precision would place pixels off.
    const double sx = t.dw / t.tw, sy = t.dh / t.th;
    const double m11 = t.c * sx, m12 = t.s * sx, m21 = -t.s * sy, m22 = t.c * sy;
    const double tx = t.cx - t.c * t.dw / 2 + t.s * t.dh / 2;
    const double ty = t.cy - t.s * t.dw / 2 - t.c * t.dh / 2;
    auto onScreen = [&](double u, double v) {
        return Gdiplus::PointF(static_cast<float>(u * m11 + v * m21 + tx),
                               static_cast<float>(u * m12 + v * m22 + ty));
    };
    // The texture's part on the screen, filled with the texture.
    const Gdiplus::PointF part[4] = {onScreen(t.u0, t.v0), onScreen(t.u1, t.v0),
                                     onScreen(t.u1, t.v1), onScreen(t.u0, t.v1)};
    // Mirrored beyond its edge, so that the bilinear filter meets the edge pixels again there:
    // the texture's edge runs to the rectangle's edge instead of fading, as Cairo's pad.
    Gdiplus::TextureBrush brush(source->bitmap.get(), Gdiplus::WrapModeTileFlipXY);
    // Without a pixel offset GDI+ samples pixel x at x, where texel i has its centre at i (Wine's
    // GDI+ does so whatever the offset mode says); Cairo samples pixel x at x + 0.5, where texel
    // i has its centre at i + 0.5. The brush's map is the texture's moved half a texel in and
    // half a pixel out.
    const Gdiplus::Matrix toScreen(static_cast<float>(m11), static_cast<float>(m12),
                                   static_cast<float>(m21), static_cast<float>(m22),
                                   static_cast<float>(tx + (m11 + m21) / 2 - 0.5),
                                   static_cast<float>(ty + (m12 + m22) / 2 - 0.5));
    brush.SetTransform(&toScreen);
    Painter painter(*canvas_);
    painter.g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
    painter.g.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
    painter.g.FillPolygon(&brush, part, 4);
}

// ---- text ----

namespace {

// One family per face name for the process, behind a lock as the Cairo painter's faces are.
SRWLOCK familiesLock = SRWLOCK_INIT;
std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>>& families() {
    static auto* map = new std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>>;
    return *map;
}

// The family for this face name, the generic monospace family where the system lacks it; null
// when neither can be had. Lives until releaseFontCaches.
const Gdiplus::FontFamily* fontFamily(const std::string& face) {
    if (!gdiplusStarted()) return nullptr;
    AcquireSRWLockExclusive(&familiesLock);
    auto found = families().find(face);
    if (found == families().end()) {
        std::unique_ptr<Gdiplus::FontFamily> family;
        if (!face.empty() && printableAscii(face)) {
            const std::wstring name(face.begin(), face.end());
            family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
            if (family->GetLastStatus() != Gdiplus::Ok) family.reset();
        }
        if (!family) {
            const Gdiplus::FontFamily* mono = Gdiplus::FontFamily::GenericMonospace();
            if (mono && mono->GetLastStatus() == Gdiplus::Ok) family.reset(mono->Clone());
        }
        found = families().emplace(face, std::move(family)).first;
    }
    const Gdiplus::FontFamily* family = found->second.get();
    ReleaseSRWLockExclusive(&familiesLock);
    return family;
}

}  // namespace

void releaseFontCaches() {
    AcquireSRWLockExclusive(&familiesLock);
    families().clear();
    ReleaseSRWLockExclusive(&familiesLock);
}

namespace {

// The font a text is drawn in, as GDI+ holds it; `family` is null when it cannot draw.
struct TextFont {
    explicit TextFont(const FontStyle& style) {
        const Gdiplus::FontFamily* found = fontFamily(style.face);
        if (!found || style.height <= 0) return;
        const INT regular = Gdiplus::FontStyleRegular;
        em = std::min(style.height, largestFontHeight);
        const double designUnits = found->GetEmHeight(regular);
        if (!(designUnits > 0)) return;
        // A path's string starts at the top of its line, with the baseline the family's ascent
        // below, as Cairo places it.
        lineHeight = em * found->GetLineSpacing(regular) / designUnits;
        font = std::make_unique<Gdiplus::Font>(found, static_cast<Gdiplus::REAL>(em), regular,
                                               Gdiplus::UnitPixel);
        if (!(lineHeight > 0) || font->GetLastStatus() != Gdiplus::Ok) return;
        // Typographic: no padding around the glyphs, trailing spaces counted in the advance.
        format.SetFormatFlags(format.GetFormatFlags() |
                              Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                              Gdiplus::StringFormatFlagsNoWrap);
        family = found;
    }

    double advance(Gdiplus::Graphics& g, const std::wstring& chunk) const {
        Gdiplus::RectF box;
        g.MeasureString(chunk.c_str(), static_cast<INT>(chunk.size()), font.get(),
                        Gdiplus::PointF(0, 0), &format, &box);
        return box.Width;
    }

    // The chunk's glyph outlines with the top-left of its line at (x, top).
    void outline(Gdiplus::GraphicsPath& path, const std::wstring& chunk, double x,
                 double top) const {
        path.AddString(
            chunk.c_str(), static_cast<INT>(chunk.size()), family, Gdiplus::FontStyleRegular,
            static_cast<Gdiplus::REAL>(em),
            Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(top)),
            &format);
    }

    const Gdiplus::FontFamily* family = nullptr;
    double em = 0, lineHeight = 0;
    std::unique_ptr<Gdiplus::Font> font;
    Gdiplus::StringFormat format{Gdiplus::StringFormat::GenericTypographic()};
};

// One run's codepoints from `start`, as many as print hands to GDI+ at a time.
std::wstring chunkAt(const TextRun& run, size_t start) {
    std::wstring chunk;
    const size_t end = std::min(run.codepoints.size(), start + chunkCodepoints);
    for (size_t k = start; k < end; ++k) appendUtf16(chunk, run.codepoints[k]);
    return chunk;
}

}  // namespace

void Raster::print(const FontStyle& font, const char* text, uint32_t argb, float x, float y) {
    if (!text || !*text || font.height <= 0 || (argb >> 24) == 0 || !withinTextReach(x, y)) return;
    const TextFont textFont(font);
    if (!textFont.family) return;
    Painter painter(*canvas_);
    Gdiplus::Graphics& g = painter.g;
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const bool outline = (font.flags & fontFlagOutline) != 0;
    const double pad = outline ? 1.0 : 0.0;
    const double em = textFont.em;
    Gdiplus::Pen outlinePen(Gdiplus::Color(static_cast<BYTE>(argb >> 24), 0, 0, 0), 2.0f);
    outlinePen.SetLineJoin(Gdiplus::LineJoinRound);
    const std::vector<TextLine> lines = textLines(text, argb);

    // Draws one line's runs chunk by chunk, skipping chunks left of the screen and stopping
    // once the pen is past its right edge.
    auto drawLine = [&](const TextLine& line, double top, bool outlinePass) {
        double penX = x;
        for (const TextRun& run : line) {
            for (size_t i = 0; i < run.codepoints.size(); i += chunkCodepoints) {
                if (penX - pad > width_) return;
                const std::wstring chunk = chunkAt(run, i);
                const double advance = textFont.advance(g, chunk);
                if (penX + advance + em + pad >= 0 && penX - em - pad <= width_) {
                    Gdiplus::GraphicsPath path;
                    textFont.outline(path, chunk, penX, top);
                    if (outlinePass) {
                        g.DrawPath(&outlinePen, &path);
                    } else {
                        Gdiplus::SolidBrush brush(colour(run.argb));
                        g.FillPath(&brush, &path);
                    }
                }
                penX += advance;
            }
        }
    };

    for (size_t n = 0; n < lines.size(); ++n) {
        const double top = y + n * textFont.lineHeight;
        if (top - pad > height_) break;
        if (top + textFont.lineHeight + pad < 0) continue;
        // Outline under the whole line first, so it never covers a neighbouring glyph's fill.
        if (outline) drawLine(lines[n], top, true);
        drawLine(lines[n], top, false);
    }
}

bool Raster::textInk(const FontStyle& font, const char* text, float x, float y,
                     PixelBox& ink) const {
    if (!text || !*text || font.height <= 0 || !withinTextReach(x, y)) return false;
    const TextFont textFont(font);
    if (!textFont.family) return false;
    Gdiplus::Graphics g(canvas_->bitmap.get());
    // The same lines, chunks and pen positions as print, without its stops at the screen's edges.
    InkBounds bounds;
    const std::vector<TextLine> lines = textLines(text, 0xFF000000u);
    for (size_t n = 0; n < lines.size(); ++n) {
        double penX = x;
        for (const TextRun& run : lines[n]) {
            for (size_t i = 0; i < run.codepoints.size(); i += chunkCodepoints) {
                const std::wstring chunk = chunkAt(run, i);
                Gdiplus::GraphicsPath path;
                textFont.outline(path, chunk, penX, y + n * textFont.lineHeight);
                Gdiplus::RectF box;
                if (path.GetPointCount() > 0 && path.GetBounds(&box) == Gdiplus::Ok &&
                    box.Width > 0 && box.Height > 0) {
                    const double l = box.X, t = box.Y, r = l + box.Width, b = t + box.Height;
                    bounds.add(l, t, r, b);
                }
                penX += textFont.advance(g, chunk);
            }
        }
    }
    return bounds.pixels(font.flags, ink);
}

void Raster::blit(const Raster& source, const CropRect& from, int x, int y) {
    const std::optional<BlitArea> area =
        blitArea(from, x, y, source.width_, source.height_, width_, height_);
    if (!area) return;
    const auto& [sx, sy, tx, ty, dx, dy] = *area;
    // A copy, not a drawing: the premultiplied pixels go over unchanged, as GDI+'s source-copy
    // mode would put them.
    for (int row = ty.lo; row < ty.hi; ++row) {
        const uint32_t* in = source.canvas_->pixels.data() +
                             size_t(row - dy + sy.lo) * source.width_ + (tx.lo - dx + sx.lo);
        std::copy(in, in + (tx.hi - tx.lo),
                  canvas_->pixels.begin() + ptrdiff_t(row) * width_ + tx.lo);
    }
}

// ---- PNG ----

bool Raster::writePng(const std::string& path, int scale, const CropRect* crop) const {
    const std::optional<PngArea> area = pngArea(scale, crop, width_, height_);
    if (!area) return false;
    const auto& [sx, sy] = *area;
    const int outW = (sx.hi - sx.lo) * scale, outH = (sy.hi - sy.lo) * scale;
    // Un-premultiplied rows for the encoder, each pixel enlarged scale times.
    std::vector<uint32_t> out(size_t(outW) * outH);
    for (int row = 0; row < outH; ++row) {
        const uint32_t* in = canvas_->pixels.data() + size_t(sy.lo + row / scale) * width_;
        for (int col = 0; col < outW; ++col)
            out[size_t(row) * outW + col] = unpremultiply(in[sx.lo + col / scale]);
    }
    CLSID png;
    if (!pngEncoder(&png)) return false;
    Gdiplus::Bitmap picture(outW, outH, outW * 4, PixelFormat32bppARGB,
                            reinterpret_cast<BYTE*>(out.data()));
    std::unique_ptr<IStream, ComRelease> stream(SHCreateMemStream(nullptr, 0));
    if (picture.GetLastStatus() != Gdiplus::Ok || !stream ||
        picture.Save(stream.get(), &png, nullptr) != Gdiplus::Ok)
        return false;
    // The bytes go to the file through the C library, by the path's wide name as every file of
    // the stand-in is opened.
    STATSTG stat{};
    if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK || stat.cbSize.QuadPart > 0x7FFFFFFF)
        return false;
    std::vector<char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER start{};
    ULONG got = 0;
    if (stream->Seek(start, STREAM_SEEK_SET, nullptr) != S_OK ||
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got) != S_OK ||
        got != bytes.size())
        return false;
    std::FILE* file = _wfopen(wideName(path).c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace standin
