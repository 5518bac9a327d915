// Printing at a canvas position, with the font of the theme's face and the layout's text height.
#include "hud/print.h"

#include "hud/fonts.h"
#include "hud/layout.h"

namespace {

void print(stFontInfo* font, const char* text, uint32_t colour, int64_t x, int64_t y) {
    font->Print(text, colour, static_cast<float>(x), static_cast<float>(y), false, false,
                rect<float>{0.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace

void printAt(const Theme& theme, const char* text, uint32_t colour, CanvasPoint place,
             const Place& moved) {
    const int32_t x = layoutX(theme, place.x, moved);
    const int32_t y = layoutY(theme, place.y, moved);
    // The font start-up made serves while the face and height are the same; a reload to another
    // face, layout or scale makes the frame ask for the font it now needs, once.
    stFontInfo* font = fontOf(theme.text.face, layoutFontHeight(theme));
    if (font == nullptr) return;
    if (theme.text.shadow) {
        const int32_t offset = layoutShadowOffset(theme);
        print(font, text, theme.colours.shadow, int64_t{x} + offset, int64_t{y} + offset);
    }
    print(font, text, colour, x, y);
}
