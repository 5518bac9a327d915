// Printing at a canvas position, with the font of the layout's text height.
#include "hud/print.h"

#include "hud/fonts.h"
#include "hud/layout.h"

void printAt(const Theme& theme, const char* text, uint32_t colour, CanvasPoint place,
             const Place& moved) {
    const int32_t x = layoutX(theme, place.x, moved);
    const int32_t y = layoutY(theme, place.y, moved);
    // The font start-up made serves while the height is the same; a reload to another layout or
    // scale makes the frame ask for the height it now needs, once.
    stFontInfo* font = fontOfHeight(layoutFontHeight(theme));
    if (font == nullptr) return;
    font->Print(text, colour, static_cast<float>(x), static_cast<float>(y), false, false,
                rect<float>{0.0f, 0.0f, 0.0f, 0.0f});
}
