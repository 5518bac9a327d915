// The background box and the four bars with their numbers: how each bar reads, and what it draws.
#include <string>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/canvas.h"
#include "hud/element_draws.h"
#include "hud/layout.h"
#include "hud/panel_geometry.h"
#include "hud/print.h"

namespace {

constexpr int32_t borderWidth = 1;

// The bars' factors, digit for digit as the original panel has them: they bring a full reading
// (orange 3123, blue 3998) to the number 100. The orange factor is about 1 / 31.47, and the
// orange sum is then divided by 1.04; the blue factor is about 1 / 39.97, taken in single
// precision.
constexpr double orangeFactor = 0.0317762924202684;
constexpr double orangeAddend = 4.78;
constexpr double orangeScale = 1 / 1.04;
static_assert(orangeScale == 0.9615384615384615, "the double the orange bar multiplies by");
constexpr float blueFactor = 0.025018763f;

struct Bar {
    int32_t number;  // the number printed beside the bar
    int32_t length;  // three times the bar's canvas width
};

Bar orangeBar() {
    const double value = orangeValue();
    const int32_t n = truncateToInt((value * orangeFactor + orangeAddend) * orangeScale);
    return {n, wrappingSub(wrappingMul(2, n), 4)};
}

// The blue bar works in single precision, its product truncated only at the end.
Bar blueBar(float value) {
    const float b = value * blueFactor;
    return {truncateToInt(b), truncateToInt((b - 2.0f) * 2.0f)};
}

Bar plainBar(float value) { return {truncateToInt(value), truncateToInt((value - 2.0f) * 2.0f)}; }

// A bar's reading in this frame; false when it has none: no ped, or a white value of zero or
// below, whose bar is not drawn.
bool readBarValue(BarName name, Bar& bar) {
    if (name == BarName::orange) {
        bar = orangeBar();
        return true;
    }
    const CPed* ped = localPed();
    if (ped == nullptr) return false;
    if (name == BarName::blue) {
        bar = blueBar(blueValue(ped));
        return true;
    }
    if (name == BarName::red) {
        bar = plainBar(redValue(ped));
        return true;
    }
    const float white = whiteValue(ped);
    if (!(white > 0)) return false;
    bar = plainBar(white);
    return true;
}

// Each bar's fill and warning, in the panel's order.
struct BarLook {
    uint32_t Colours::*fill;
    const Warning Warnings::*warning;
};

constexpr BarLook barLooks[barCount] = {
    {&Colours::orange, &Warnings::orange},
    {&Colours::blue, &Warnings::blue},
    {&Colours::red, &Warnings::red},
    {&Colours::white, &Warnings::white},
};

}  // namespace

// The bar's motion is followed whenever it is read, shown or not.
bool readBar(PanelFrame& frame, int bar) {
    const auto name = static_cast<BarName>(bar);
    Bar value;
    if (!readBarValue(name, value)) {
        if (frame.motion) dropBar(name);
        return false;
    }
    const Theme& theme = frame.theme;
    const Warning& warning = theme.warn.*barLooks[bar].warning;
    BarReading& read = frame.read.bars[bar];
    read.read = true;
    read.number = value.number;
    read.width = value.length / 3;
    read.warned = warning.on && showsWarning(theme, name, value.number <= warning.at);
    read.trail = theme.motion.trail ? followTrail(theme, name, read.width) : Trail{};
    return true;
}

// Whether the white bar was read is a value of its own: its number stays 0 when it was not.
std::size_t watchedBarValues(PanelFrame& frame, int32_t* values) {
    const BarReading* bars = frame.read.bars;
    for (int i = 0; i < barCount; ++i) values[i] = bars[i].number;
    values[barCount] = bars[3].read;
    return barCount + 1;
}

void dropBars(PanelFrame& frame) {
    if (!frame.motion) return;
    for (int i = 0; i < barCount; ++i) dropBar(static_cast<BarName>(i));
}

void drawBackgroundBox(PanelFrame& frame, PanelElement element, int) {
    const Theme& theme = frame.theme;
    const Place& place = placeOf(theme, element);
    const CanvasBox& box = panelGeometry.background;
    const int32_t x = layoutX(theme, box.x, place);
    const int32_t y = layoutY(theme, box.y, place);
    const int32_t width = layoutWidth(theme, box.width, place.dw);
    const int32_t height = layoutHeight(theme, box.height, place.dh);
    hostApi->getRender()->DrawBox(x, y, width, height, theme.colours.background);
}

void drawBarNumber(PanelFrame& frame, PanelElement element, int bar) {
    const Theme& theme = frame.theme;
    const BarReading& read = frame.read.bars[bar];
    const std::string text = decimalText(read.number);
    printAt(theme, text.c_str(), read.warned ? theme.colours.warn : theme.colours.text,
            panelGeometry.numbers.of[bar], placeOf(theme, element));
}

// The trail is the bar's: it moves with it.
void drawBarBox(PanelFrame& frame, PanelElement element, int bar) {
    const Theme& theme = frame.theme;
    const BarReading& read = frame.read.bars[bar];
    const CanvasPoint& corner = panelGeometry.bars.of[bar];
    const Place& place = placeOf(theme, element);
    const int32_t x = layoutX(theme, corner.x, place);
    const int32_t y = layoutY(theme, corner.y, place);
    const int32_t width = layoutWidth(theme, static_cast<float>(read.width), 0);
    const int32_t height = layoutBarHeight(theme);
    // What the bar lost lies under it, drawn first.
    if (read.trail.runs) {
        const int32_t trailWidth = layoutWidth(theme, static_cast<float>(read.trail.end), 0);
        hostApi->getRender()->DrawBox(x, y, trailWidth, height, theme.colours.trail);
    }
    hostApi->getRender()->DrawBorderedBox(
        x, y, width, height, read.warned ? theme.colours.warn : theme.colours.*barLooks[bar].fill,
        borderWidth, theme.colours.border);
}
