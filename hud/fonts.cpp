// A small fixed table of the fonts made so far. The fit layout asks for a new height only when the
// screen's height or the theme changes, so a session usually holds one font. Should a session
// ever use more than the table holds, text takes the font of the nearest height made of the same
// face (of two as near, the one made first), or start-up's font when the face has none, rather
// than making fonts without end.
#include "hud/fonts.h"

#include <cstring>

#include "host/host_api.h"
#include "settings/theme.h"

namespace {

constexpr unsigned long outlined = 4;
constexpr int fontTableSize = 64;

struct MadeFont {
    char face[longestFace + 1];
    int32_t height;
    stFontInfo* font;  // null when the host made none; not asked again
};

MadeFont madeFonts[fontTableSize] = {};
int fontsMade = 0;

int64_t distance(int32_t a, int32_t b) {
    const int64_t difference = int64_t{a} - int64_t{b};
    return difference < 0 ? -difference : difference;
}

bool sameFace(const MadeFont& made, const char* face) {
    return std::strncmp(made.face, face, sizeof made.face) == 0;
}

}  // namespace

stFontInfo* fontOf(const char* face, int32_t height) {
    for (int i = 0; i < fontsMade; ++i) {
        if (madeFonts[i].height == height && sameFace(madeFonts[i], face)) return madeFonts[i].font;
    }
    if (fontsMade == fontTableSize) {
        const MadeFont* nearest = nullptr;
        for (const MadeFont& made : madeFonts) {
            if (!sameFace(made, face)) continue;
            if (nearest == nullptr ||
                distance(made.height, height) < distance(nearest->height, height)) {
                nearest = &made;
            }
        }
        // Start-up asks before any frame: the first font made is its font.
        return nearest != nullptr ? nearest->font : madeFonts[0].font;
    }
    MadeFont& made = madeFonts[fontsMade++];
    // The theme's face is at most longestFace bytes; a longer one would be cut.
    std::size_t length = 0;
    while (length < longestFace && face[length] != '\0') ++length;
    std::memcpy(made.face, face, length);
    made.face[length] = '\0';
    made.height = height;
    made.font = hostApi->getRender()->CreateNewFont(made.face, height, outlined);
    return made.font;
}
