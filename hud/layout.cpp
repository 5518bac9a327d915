// The canvas layout scales each axis by its own screen side and keeps the bars and the font at
// fixed pixel sizes. The fit layout takes every position and size the canvas layout gives at
// 1920 x 1080 and maps it to a W x H screen with one factor k = max(H / 1080, 10 / 14) x scale.
// At 1920 x 1080 the panel's box covers x 1500 to 1905 and y 12 to 229; each corner keeps those
// margins (15 and 12 pixels) to its own edges, the offsets (ox, oy) moving the panel inward and
// an element's place (DX, DY) moving it right and down:
//   right:  x' = m + Wa - round((1920 - (x + DX) + ox) k)
//   left:   x' = m + round((x + DX - 1485 + ox) k)
//   top:    y' = round((y + DY + oy) k)
//   bottom: y' = H - round((241 - (y + DY) + oy) k)
// The corners are the area's: the whole screen (m = 0, Wa = W), or the widest A:B rectangle of
// the screen's height, centred, Wa = min(W, H A / B) and m = (W - Wa) / 2 in integers.
// w' = round((w + DW) k), h' = round((h + DH) k), the growth being the background's; the bars
// are round(16 k) high and the font round(14 k). At scale 1 the font is never below 10 pixels,
// at 1920 x 1080 fit is canvas, and a wider screen moves the panel sideways without stretching
// it.
#include "hud/layout.h"

#include <algorithm>
#include <cmath>

#include "host/host_api.h"
#include "hud/canvas.h"

namespace {

constexpr int32_t designWidth = 1920;
constexpr int32_t designHeight = 1080;
// The background box's left edge less its right margin, and its bottom edge plus its top margin,
// at 1920 x 1080 (hud/panel_geometry.h).
constexpr int32_t leftAnchor = 1485;
constexpr int32_t bottomAnchor = 241;
constexpr double smallestFactor = 10.0 / 14.0;
constexpr int32_t canvasBarHeight = 16;
constexpr int32_t canvasFontHeight = 14;

struct Screen {
    int width = 0;
    int height = 0;
};

Screen screen() {
    Screen now;
    hostApi->getGame()->getScreenResolution(&now.width, &now.height);
    return now;
}

bool fits(const Theme& theme) { return theme.layout == Layout::fit; }

double fitFactor(const Theme& theme, int height) {
    return std::max(static_cast<double>(height) / designHeight, smallestFactor) * theme.scale;
}

// Nearest pixel, halves away from zero; outside the 32-bit range as the canvas gives it.
int32_t roundToInt(double value) { return truncateToInt(std::round(value)); }

int32_t fitLength(const Theme& theme, int64_t designPixels) {
    return roundToInt(static_cast<double>(designPixels) * fitFactor(theme, screen().height));
}

// Where the corners' area starts and how wide it is.
struct Span {
    int64_t left;
    int64_t width;
};

Span areaOf(const Theme& theme, const Screen& now) {
    const Area& area = theme.area;
    if (area.wide == 0 || area.high == 0) return {0, now.width};
    const int64_t width = std::min<int64_t>(now.width, int64_t{now.height} * area.wide / area.high);
    return {(now.width - width) / 2, width};
}

}  // namespace

int32_t layoutX(const Theme& theme, float canvasX, const Place& place) {
    if (!fits(theme)) return scaleX(canvasX);
    const Screen now = screen();
    const double k = fitFactor(theme, now.height);
    const double x = static_cast<double>(scaleXAt(canvasX, designWidth)) + place.dx;
    const Span area = areaOf(theme, now);
    if (theme.corner == Corner::topLeft || theme.corner == Corner::bottomLeft) {
        return truncateToInt(area.left + std::round((x - leftAnchor + theme.offsetX) * k));
    }
    return truncateToInt(static_cast<double>(area.left + area.width) -
                         std::round((designWidth - x + theme.offsetX) * k));
}

int32_t layoutY(const Theme& theme, float canvasY, const Place& place) {
    if (!fits(theme)) return scaleY(canvasY);
    const Screen now = screen();
    const double k = fitFactor(theme, now.height);
    const double y = static_cast<double>(scaleYAt(canvasY, designHeight)) + place.dy;
    if (theme.corner == Corner::bottomLeft || theme.corner == Corner::bottomRight) {
        return truncateToInt(now.height - std::round((bottomAnchor - y + theme.offsetY) * k));
    }
    return roundToInt((y + theme.offsetY) * k);
}

int32_t layoutWidth(const Theme& theme, float canvasWidth, int32_t grow) {
    if (!fits(theme)) return scaleX(canvasWidth);
    return fitLength(theme, int64_t{scaleXAt(canvasWidth, designWidth)} + grow);
}

int32_t layoutHeight(const Theme& theme, float canvasHeight, int32_t grow) {
    if (!fits(theme)) return scaleY(canvasHeight);
    return fitLength(theme, int64_t{scaleYAt(canvasHeight, designHeight)} + grow);
}

int32_t layoutIconSide(const Theme& theme, float canvasWidth) {
    if (!fits(theme)) return scaleX(canvasWidth) / 3;
    return fitLength(theme, scaleXAt(canvasWidth, designWidth) / 3);
}

int32_t layoutBarHeight(const Theme& theme) {
    return fits(theme) ? fitLength(theme, canvasBarHeight) : canvasBarHeight;
}

int32_t layoutFontHeight(const Theme& theme) {
    return fits(theme) ? fitLength(theme, canvasFontHeight) : canvasFontHeight;
}
