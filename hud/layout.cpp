// The canvas layout scales each axis by its own screen side and keeps the bars and the font at
// fixed pixel sizes. The fit layout takes every position and size the canvas layout gives at
// 1920 x 1080 and maps it to a W x H screen with one factor k = max(H / 1080, 10 / 14) x scale.
// At 1920 x 1080 the panel's box covers x 1500 to 1905 and y 12 to 229; each corner keeps those
// margins (15 and 12 pixels) to its own edges, the offsets moving the panel inward:
//   right: x' = W - round((1920 - x + dx) k)     left:   x' = round((x - 1485 + dx) k)
//   top:   y' = round((y + dy) k)                bottom: y' = H - round((241 - y + dy) k)
// w' = round(w k), h' = round(h k); the bars are round(16 k) high and the font round(14 k). At
// scale 1 the font is never below 10 pixels, at 1920 x 1080 fit is canvas, and a wider screen
// moves the panel sideways without stretching it.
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

int32_t fitLength(const Theme& theme, int32_t designPixels) {
    return roundToInt(static_cast<double>(designPixels) * fitFactor(theme, screen().height));
}

}  // namespace

int32_t layoutX(const Theme& theme, float canvasX) {
    if (!fits(theme)) return scaleX(canvasX);
    const Screen now = screen();
    const double k = fitFactor(theme, now.height);
    const double x = scaleXAt(canvasX, designWidth);
    if (theme.corner == Corner::topLeft || theme.corner == Corner::bottomLeft) {
        return roundToInt((x - leftAnchor + theme.offsetX) * k);
    }
    return truncateToInt(now.width - std::round((designWidth - x + theme.offsetX) * k));
}

int32_t layoutY(const Theme& theme, float canvasY) {
    if (!fits(theme)) return scaleY(canvasY);
    const Screen now = screen();
    const double k = fitFactor(theme, now.height);
    const double y = scaleYAt(canvasY, designHeight);
    if (theme.corner == Corner::bottomLeft || theme.corner == Corner::bottomRight) {
        return truncateToInt(now.height - std::round((bottomAnchor - y + theme.offsetY) * k));
    }
    return roundToInt((y + theme.offsetY) * k);
}

int32_t layoutWidth(const Theme& theme, float canvasWidth) {
    if (!fits(theme)) return scaleX(canvasWidth);
    return fitLength(theme, scaleXAt(canvasWidth, designWidth));
}

int32_t layoutHeight(const Theme& theme, float canvasHeight) {
    if (!fits(theme)) return scaleY(canvasHeight);
    return fitLength(theme, scaleYAt(canvasHeight, designHeight));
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

int32_t layoutShadowOffset(const Theme& theme) {
    if (!fits(theme)) return 1;
    return std::max(roundToInt(fitFactor(theme, screen().height)), 1);
}
