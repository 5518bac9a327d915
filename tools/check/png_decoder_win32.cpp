// zorvex-check.exe's decoder: GDI+, which the game's own loader on Windows comes down to,
// loaded when first asked so that the program does not import it, and asked for the pixels a
// band of rows at a time.
#include <windows.h>
// After windows.h, which they need.
#include <gdiplus.h>
#include <shlwapi.h>

#include <vector>

#include "tools/check/png_decoder.h"

namespace zcheck {

namespace {

namespace flat = ::Gdiplus::DllExports;

// GDI+'s functions this decoder calls, found in the DLL by name.
struct GdiplusDll {
    decltype(&::Gdiplus::GdiplusStartup) startup = nullptr;
    decltype(&flat::GdipCreateBitmapFromStream) fromStream = nullptr;
    decltype(&flat::GdipGetImageWidth) width = nullptr;
    decltype(&flat::GdipGetImageHeight) height = nullptr;
    decltype(&flat::GdipBitmapLockBits) lock = nullptr;
    decltype(&flat::GdipBitmapUnlockBits) unlock = nullptr;
    decltype(&flat::GdipDisposeImage) dispose = nullptr;
    bool started = false;
};

template <typename Function>
void find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// GDI+, started once for the program's life; not started when the DLL or a function is missing.
const GdiplusDll& gdiplus() {
    static const GdiplusDll loaded = [] {
        GdiplusDll g;
        const HMODULE module = LoadLibraryW(L"gdiplus.dll");
        if (module == nullptr) return g;
        find(module, "GdiplusStartup", g.startup);
        find(module, "GdipCreateBitmapFromStream", g.fromStream);
        find(module, "GdipGetImageWidth", g.width);
        find(module, "GdipGetImageHeight", g.height);
        find(module, "GdipBitmapLockBits", g.lock);
        find(module, "GdipBitmapUnlockBits", g.unlock);
        find(module, "GdipDisposeImage", g.dispose);
        if (!g.startup || !g.fromStream || !g.width || !g.height || !g.lock || !g.unlock ||
            !g.dispose) {
            return g;
        }
        ULONG_PTR token = 0;
        const ::Gdiplus::GdiplusStartupInput input;
        g.started = g.startup(&token, &input, nullptr) == ::Gdiplus::Ok;
        return g;
    }();
    return loaded;
}

// Every pixel of the bitmap, asked for as 32-bit ARGB in bands of rows into one small buffer.
bool readPixels(const GdiplusDll& g, ::Gdiplus::GpBitmap* bitmap) {
    UINT width = 0, height = 0;
    if (g.width(bitmap, &width) != ::Gdiplus::Ok || g.height(bitmap, &height) != ::Gdiplus::Ok ||
        width == 0 || height == 0) {
        return false;
    }
    const UINT band = width >= 4096 ? 16 : 64;
    std::vector<UINT32> pixels(std::size_t(width) * band);
    for (UINT top = 0; top < height; top += band) {
        const UINT rows = height - top < band ? height - top : band;
        const ::Gdiplus::GpRect rect(0, INT(top), INT(width), INT(rows));
        ::Gdiplus::BitmapData data{};
        data.Width = width;
        data.Height = rows;
        data.Stride = INT(width * 4);
        data.PixelFormat = PixelFormat32bppARGB;
        data.Scan0 = pixels.data();
        if (g.lock(bitmap, &rect,
                   ::Gdiplus::ImageLockModeRead | ::Gdiplus::ImageLockModeUserInputBuf,
                   PixelFormat32bppARGB, &data) != ::Gdiplus::Ok) {
            return false;
        }
        g.unlock(bitmap, &data);
    }
    return true;
}

}  // namespace

bool decodesWhole(std::string_view bytes) {
    const GdiplusDll& g = gdiplus();
    if (!g.started) return false;
    IStream* const stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
    if (stream == nullptr) return false;
    ::Gdiplus::GpBitmap* bitmap = nullptr;
    bool whole = false;
    // GDI+ reads the stream as long as the bitmap lives; the bitmap goes first.
    if (g.fromStream(stream, &bitmap) == ::Gdiplus::Ok && bitmap != nullptr) {
        whole = readPixels(g, bitmap);
        g.dispose(bitmap);
    }
    stream->Release();
    return whole;
}

}  // namespace zcheck
