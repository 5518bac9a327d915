// A small fixed table of the fonts made so far. The fit layout asks for a new height only when the
// screen's height or the theme changes, so a session usually holds one font. Should a session
// ever use more heights than the table holds, text takes the font of the nearest height made
// rather than making fonts without end.
#include "hud/fonts.h"

#include "host/host_api.h"

namespace {

constexpr unsigned long outlined = 4;
constexpr int fontTableSize = 16;

struct MadeFont {
    int32_t height;
    stFontInfo* font;  // null when the host made none; not asked again
};

MadeFont madeFonts[fontTableSize] = {};
int fontsMade = 0;

int64_t distance(int32_t a, int32_t b) {
    const int64_t difference = int64_t{a} - int64_t{b};
    return difference < 0 ? -difference : difference;
}

}  // namespace

stFontInfo* fontOfHeight(int32_t height) {
    for (int i = 0; i < fontsMade; ++i) {
        if (madeFonts[i].height == height) return madeFonts[i].font;
    }
    if (fontsMade == fontTableSize) {
        const MadeFont* nearest = &madeFonts[0];
        for (const MadeFont& made : madeFonts) {
            if (distance(made.height, height) < distance(nearest->height, height)) nearest = &made;
        }
        return nearest->font;
    }
    stFontInfo* font = hostApi->getRender()->CreateNewFont("Consolas", height, outlined);
    madeFonts[fontsMade++] = {height, font};
    return font;
}
