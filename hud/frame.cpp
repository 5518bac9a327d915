// The render bracket, the two gates, the background box and the four bars.
#include "hud/frame.h"

#include <string>

#include "hud/canvas.h"
#include "hud/layout.h"
#include "hud/print.h"
#include "hud/status_lines.h"
#include "shell/game_state.h"
#include "shell/plugin.h"

namespace {

constexpr uint32_t backgroundColour = 0x96000000;
constexpr uint32_t borderColour = 0xFF000000;
constexpr int32_t borderWidth = 1;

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

void drawBackground() {
    const int32_t x = layoutX(500);
    const int32_t y = layoutY(5);
    const int32_t width = layoutWidth(135);
    const int32_t height = layoutHeight(90);
    hostApi->getRender()->DrawBox(x, y, width, height, backgroundColour);
}

void drawBar(Bar bar, float textRow, float barRow, uint32_t fill) {
    const std::string text = decimalText(bar.number);
    printAt(text.c_str(), textWhite, 617, textRow);
    const int32_t canvasWidth = bar.length / 3;
    const int32_t x = layoutX(550);
    const int32_t y = layoutY(barRow);
    const int32_t width = layoutWidth(static_cast<float>(canvasWidth));
    const int32_t height = layoutBarHeight();
    hostApi->getRender()->DrawBorderedBox(x, y, width, height, fill, borderWidth, borderColour);
}

Bar orangeBar() {
    const double value = orangeValue();
    const int32_t n = truncateToInt((value * 0.0317762924202684 + 4.78) * 0.9615384615384615);
    return {n, wrappingSub(wrappingMul(2, n), 4)};
}

// The blue bar works in single precision, its product truncated only at the end.
Bar blueBar(float value) {
    const float b = value * 0.025018763f;
    return {truncateToInt(b), truncateToInt((b - 2.0f) * 2.0f)};
}

Bar plainBar(float value) { return {truncateToInt(value), truncateToInt((value - 2.0f) * 2.0f)}; }

void drawBars() {
    drawBar(orangeBar(), 10, 12, 0xFFFF8000);
    if (const CPed* ped = localPed()) drawBar(blueBar(blueValue(ped)), 20, 22, 0xFF3399FF);
    if (const CPed* ped = localPed()) drawBar(plainBar(redValue(ped)), 30, 32, 0xFFFF0000);
    if (const CPed* ped = localPed()) {
        const float white = whiteValue(ped);
        if (white > 0) drawBar(plainBar(white), 40, 42, 0xFFFFFFFF);
    }
}

}  // namespace

bool onPresent(const void*, const void*, void*, const void*) {
    if (hostApi->getRender()->BeginRender() < 0) return true;
    if (panelShown()) {
        drawBackground();
        drawBars();
        drawStatusLines();
    }
    hostApi->getRender()->EndRender();
    return true;
}
