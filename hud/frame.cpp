// The render bracket, the two gates, the background box and the four bars.
#include "hud/frame.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/canvas.h"
#include "hud/layout.h"
#include "hud/motion.h"
#include "hud/motion_clock.h"
#include "hud/panel_geometry.h"
#include "hud/print.h"
#include "hud/status_lines.h"
#include "hud/theme_slots.h"

namespace {

constexpr int32_t borderWidth = 1;
// A bar's canvas width at 100, where cap_bars stops it.
constexpr int32_t fullBarWidth = 65;

// The bars' factors, digit for digit as the original panel has them: they bring a full reading
// (orange 3123, blue 3998) to the number 100. The orange factor is about 1 / 31.47, and the
// orange sum is then divided by 1.04; the blue factor is about 1 / 39.97, taken in single
// precision.
constexpr double orangeFactor = 0.0317762924202684;
constexpr double orangeAddend = 4.78;
constexpr double orangeScale = 1 / 1.04;
static_assert(orangeScale == 0.9615384615384615, "the double the orange bar multiplies by");
constexpr float blueFactor = 0.025018763f;

std::atomic<bool> hidden{false};

struct Bar {
    int32_t number;  // the number printed beside the bar
    int32_t length;  // three times the bar's canvas width
};

// The panel is drawn only while the menu is closed and the local player is active; a missing
// player pool, local player record or ped hides it too.
bool panelShown() {
    if (hostApi->getGame()->isGTAMenuActive()) return false;
    const stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return false;
    const void* local = localPlayer(pool);
    if (local == nullptr) return false;
    if (localActive(local) != 1) return false;
    return localPed() != nullptr;
}

void drawBackground(const Theme& theme) {
    const CanvasBox& box = panelGeometry.background;
    const int32_t x = layoutX(theme, box.x);
    const int32_t y = layoutY(theme, box.y);
    const int32_t width = layoutWidth(theme, box.width);
    const int32_t height = layoutHeight(theme, box.height);
    hostApi->getRender()->DrawBox(x, y, width, height, theme.colours.background);
}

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
bool readBar(BarName name, Bar& bar) {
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

// Each bar's places, fill and warning, in the panel's order.
struct BarLook {
    const BarPlaces PanelGeometry::*places;
    uint32_t Colours::*fill;
    const Warning Warnings::*warning;
};

constexpr BarLook barLooks[barCount] = {
    {&PanelGeometry::orange, &Colours::orange, &Warnings::orange},
    {&PanelGeometry::blue, &Colours::blue, &Warnings::blue},
    {&PanelGeometry::red, &Colours::red, &Warnings::red},
    {&PanelGeometry::white, &Colours::white, &Warnings::white},
};

// The bar's canvas width, a third of its length: within 0 to its width at 100 when the theme caps
// the bars, for servers that keep a reading far above 100 and for readings below 2.
int32_t canvasWidthOf(const Theme& theme, Bar bar) {
    const int32_t width = bar.length / 3;
    return theme.capBars ? std::clamp(width, 0, fullBarWidth) : width;
}

// One bar that was read: its motion followed when a key asks for it, then its number and its box
// as far as they are shown.
void drawBar(const Theme& theme, BarName name, Bar bar, bool numberShown, bool boxShown) {
    const BarLook& look = barLooks[static_cast<int>(name)];
    const BarPlaces& places = panelGeometry.*look.places;
    const Warning& warning = theme.warn.*look.warning;
    const bool inWarnColour = warning.on && showsWarning(theme, name, bar.number <= warning.at);
    const int32_t canvasWidth = canvasWidthOf(theme, bar);
    const Trail trail = theme.motion.trail ? followTrail(theme, name, canvasWidth) : Trail{};
    if (numberShown) {
        const std::string text = decimalText(bar.number);
        printAt(theme, text.c_str(), inWarnColour ? theme.colours.warn : theme.colours.text,
                places.number);
    }
    if (!boxShown) return;
    const int32_t x = layoutX(theme, places.bar.x);
    const int32_t y = layoutY(theme, places.bar.y);
    const int32_t width = layoutWidth(theme, static_cast<float>(canvasWidth));
    const int32_t height = layoutBarHeight(theme);
    // What the bar lost lies under it, drawn first.
    if (trail.runs) {
        const int32_t trailWidth = layoutWidth(theme, static_cast<float>(trail.end));
        hostApi->getRender()->DrawBox(x, y, trailWidth, height, theme.colours.trail);
    }
    hostApi->getRender()->DrawBorderedBox(
        x, y, width, height, inWarnColour ? theme.colours.warn : theme.colours.*look.fill,
        borderWidth, theme.colours.border);
}

void drawBars(const Theme& theme, bool motion) {
    const Visibility boxes = theme.show.bars;
    const Visibility numbers = theme.show.numbers;
    // Neither the bars nor their numbers: nothing to read.
    if (boxes == Visibility::off && numbers == Visibility::off) {
        if (motion) {
            for (int i = 0; i < barCount; ++i) dropBar(static_cast<BarName>(i));
        }
        return;
    }
    // An element shown on change sees the four numbers first; otherwise each bar is drawn as
    // soon as it is read.
    const bool watching = boxes == Visibility::automatic || numbers == Visibility::automatic;
    Bar bars[barCount] = {};
    bool read[barCount] = {};
    for (int i = 0; i < barCount; ++i) {
        const auto name = static_cast<BarName>(i);
        read[i] = readBar(name, bars[i]);
        if (!read[i]) {
            if (motion) dropBar(name);
        } else if (!watching) {
            drawBar(theme, name, bars[i], numbers == Visibility::on, boxes == Visibility::on);
        }
    }
    if (!watching) return;
    const int32_t values[] = {bars[0].number, bars[1].number, bars[2].number,
                              read[3] ? bars[3].number : 0, read[3]};
    const bool changed = changedLately(theme, Watched::bars, values, std::size(values));
    for (int i = 0; i < barCount; ++i) {
        if (!read[i]) continue;
        drawBar(theme, static_cast<BarName>(i), bars[i],
                numbers == Visibility::on || (numbers == Visibility::automatic && changed),
                boxes == Visibility::on || (boxes == Visibility::automatic && changed));
    }
}

}  // namespace

void hidePanel(bool hide) { hidden.store(hide, std::memory_order_relaxed); }

bool panelHidden() { return hidden.load(std::memory_order_relaxed); }

bool onPresent(const void*, const void*, void*, const void*) {
    // Taken once: the whole frame draws with one theme, whatever a reload publishes meanwhile.
    const Theme& theme = takeFrameTheme();
    const bool motion = usesMotion(theme);
    // Read once, at the start, and only when a key needs it.
    const uint64_t now = motion ? monotonicMilliseconds() : 0;
    bool drawn = false;
    if (hostApi->getRender()->BeginRender() >= 0) {
        if (!panelHidden() && panelShown()) {
            drawn = true;
            if (motion) beginMotionFrame(now, frameThemeNumber());
            if (theme.show.background) drawBackground(theme);
            drawBars(theme, motion);
            drawStatusLines(theme);
        }
        hostApi->getRender()->EndRender();
    }
    if (!drawn || !motion) forgetMotion();
    releaseFrameTheme();
    return true;
}
