// Printing at a canvas position, with the font of the layout's text height.
#include "hud/print.h"

#include "hud/fonts.h"
#include "hud/layout.h"
#include "shell/plugin.h"

void printAt(const char* text, uint32_t colour, float canvasX, float canvasY) {
    const int32_t x = layoutX(canvasX);
    const int32_t y = layoutY(canvasY);
    // The canvas layout prints with the one font start-up made; the fit layout's text height
    // follows the screen's.
    stFontInfo* font = usesFitLayout() ? fontOfHeight(layoutFontHeight()) : hudFont;
    if (font == nullptr) return;
    font->Print(text, colour, static_cast<float>(x), static_cast<float>(y), false, false,
                rect<float>{0.0f, 0.0f, 0.0f, 0.0f});
}
