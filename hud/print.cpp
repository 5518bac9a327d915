#include "hud/print.h"

#include "hud/canvas.h"
#include "shell/plugin.h"

void printAt(const char* text, uint32_t colour, float canvasX, float canvasY) {
    const int32_t x = scaleX(canvasX);
    const int32_t y = scaleY(canvasY);
    if (hudFont == nullptr) return;
    hudFont->Print(text, colour, static_cast<float>(x), static_cast<float>(y), false, false,
                   rect<float>{0.0f, 0.0f, 0.0f, 0.0f});
}
