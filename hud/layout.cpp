// The canvas layout scales each axis by its own screen side and keeps the bars and the font at
// fixed pixel sizes. The fit layout takes every position and size the canvas layout gives at
// 1920 x 1080 and maps it to a W x H screen with one factor k = max(H / 1080, 10 / 14) x scale:
// x' = W - round((1920 - x) k), y' = round(y k), w' = round(w k), h' = round(h k); the bars are
// round(16 k) high and the font round(14 k). At scale 1 the font is never below 10 pixels, at
// 1920 x 1080 fit is canvas, and a wider screen moves the panel right without stretching it.
#include "hud/layout.h"

#include <algorithm>
#include <cmath>

#include "hud/canvas.h"
#include "shell/plugin.h"

namespace {

constexpr int32_t designWidth = 1920;
constexpr int32_t designHeight = 1080;
constexpr double smallestFactor = 10.0 / 14.0;
constexpr int32_t canvasBarHeight = 16;
constexpr int32_t canvasFontHeight = 14;

bool fitLayout = false;
double fitScale = 1.0;

struct Screen {
    int width = 0;
    int height = 0;
};

Screen screen() {
    Screen now;
    hostApi->getGame()->getScreenResolution(&now.width, &now.height);
    return now;
}

double fitFactor(int height) {
    return std::max(static_cast<double>(height) / designHeight, smallestFactor) * fitScale;
}

// Nearest pixel, halves away from zero; outside the 32-bit range as the canvas gives it.
int32_t roundToInt(double value) { return truncateToInt(std::round(value)); }

int32_t fitLength(int32_t designPixels) {
    return roundToInt(static_cast<double>(designPixels) * fitFactor(screen().height));
}

}  // namespace

void useFitLayout(double scale) {
    fitLayout = true;
    fitScale = scale;
}

bool usesFitLayout() { return fitLayout; }

int32_t layoutX(float canvasX) {
    if (!fitLayout) return scaleX(canvasX);
    const Screen now = screen();
    const double fromRight = static_cast<double>(designWidth) - scaleXAt(canvasX, designWidth);
    return truncateToInt(now.width - std::round(fromRight * fitFactor(now.height)));
}

int32_t layoutY(float canvasY) {
    if (!fitLayout) return scaleY(canvasY);
    return fitLength(scaleYAt(canvasY, designHeight));
}

int32_t layoutWidth(float canvasWidth) {
    if (!fitLayout) return scaleX(canvasWidth);
    return fitLength(scaleXAt(canvasWidth, designWidth));
}

int32_t layoutHeight(float canvasHeight) {
    if (!fitLayout) return scaleY(canvasHeight);
    return fitLength(scaleYAt(canvasHeight, designHeight));
}

int32_t layoutIconSide(float canvasWidth) {
    if (!fitLayout) return scaleX(canvasWidth) / 3;
    return fitLength(scaleXAt(canvasWidth, designWidth) / 3);
}

int32_t layoutBarHeight() { return fitLayout ? fitLength(canvasBarHeight) : canvasBarHeight; }

int32_t layoutFontHeight() { return fitLayout ? fitLength(canvasFontHeight) : canvasFontHeight; }
