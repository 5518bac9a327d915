// The render bracket, the two gates, the background box and the four bars.
#include "hud/frame.h"

#include <atomic>
#include <string>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/canvas.h"
#include "hud/layout.h"
#include "hud/panel_geometry.h"
#include "hud/print.h"
#include "hud/status_lines.h"
#include "hud/theme_slots.h"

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

void drawBar(const Theme& theme, Bar bar, const BarPlaces& places, uint32_t fill) {
    if (theme.show.numbers) {
        const std::string text = decimalText(bar.number);
        printAt(theme, text.c_str(), theme.colours.text, places.number);
    }
    if (!theme.show.bars) return;
    const int32_t canvasWidth = bar.length / 3;
    const int32_t x = layoutX(theme, places.bar.x);
    const int32_t y = layoutY(theme, places.bar.y);
    const int32_t width = layoutWidth(theme, static_cast<float>(canvasWidth));
    const int32_t height = layoutBarHeight(theme);
    hostApi->getRender()->DrawBorderedBox(x, y, width, height, fill, borderWidth,
                                          theme.colours.border);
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

void drawBars(const Theme& theme) {
    // Neither the bars nor their numbers: nothing to read.
    if (!theme.show.bars && !theme.show.numbers) return;
    const Colours& colours = theme.colours;
    const PanelGeometry& at = panelGeometry;
    drawBar(theme, orangeBar(), at.orange, colours.orange);
    if (const CPed* ped = localPed()) {
        drawBar(theme, blueBar(blueValue(ped)), at.blue, colours.blue);
    }
    if (const CPed* ped = localPed()) drawBar(theme, plainBar(redValue(ped)), at.red, colours.red);
    if (const CPed* ped = localPed()) {
        const float white = whiteValue(ped);
        if (white > 0) drawBar(theme, plainBar(white), at.white, colours.white);
    }
}

}  // namespace

void hidePanel(bool hide) { hidden.store(hide, std::memory_order_relaxed); }

bool panelHidden() { return hidden.load(std::memory_order_relaxed); }

bool onPresent(const void*, const void*, void*, const void*) {
    // Taken once: the whole frame draws with one theme, whatever a reload publishes meanwhile.
    const Theme& theme = takeFrameTheme();
    if (hostApi->getRender()->BeginRender() >= 0) {
        if (!panelHidden() && panelShown()) {
            if (theme.show.background) drawBackground(theme);
            drawBars(theme);
            drawStatusLines(theme);
        }
        hostApi->getRender()->EndRender();
    }
    releaseFrameTheme();
    return true;
}
