// The player's theme as the frame reads it: layout, corner, colours, opacity, the elements shown
// and the clock's form. zorvex.ini's reader fills one; the HUD's theme slots hand it to the frames.
#pragma once

#include <cstdint>

enum class Layout { canvas, fit };
enum class Corner { topRight, topLeft, bottomRight, bottomLeft };

// The panel's colours, one line each: the name (the member's, and its key in zorvex.ini's
// [colours]) and the default. A colour added here is read from the file and takes the opacity.
// "text" is the four numbers, the ammunition, the identity line and the clock; "icon" and "star"
// tint the weapon icon and the stars; "trail" is what a bar lost, fading, and "warn" a warned
// bar's fill and number.
// clang-format off
#define ZORVEX_COLOURS(colour)     \
    colour(background, 0x96000000) \
    colour(orange, 0xFFFF8000)     \
    colour(blue, 0xFF3399FF)       \
    colour(red, 0xFFFF0000)        \
    colour(white, 0xFFFFFFFF)      \
    colour(border, 0xFF000000)     \
    colour(text, 0xFFFFFFFF)       \
    colour(money, 0xFF00CC00)      \
    colour(icon, 0xFFFFFFFF)       \
    colour(star, 0xFFFFFFFF)       \
    colour(trail, 0xB4FFFFFF)      \
    colour(warn, 0xFFFFFFFF)
// clang-format on

struct Colours {
#define ZORVEX_COLOUR_MEMBER(name, value) uint32_t name = value;
    ZORVEX_COLOURS(ZORVEX_COLOUR_MEMBER)
#undef ZORVEX_COLOUR_MEMBER
};

// An element on, off, or shown only for a while after its value changes ([motion] auto_ms).
enum class Visibility : uint8_t { off, on, automatic };

// The panel's elements; one that is off is not drawn and not read.
struct Shown {
    bool background = true;
    Visibility bars = Visibility::on;     // the four bordered boxes
    Visibility numbers = Visibility::on;  // the four bars' numbers
    Visibility icon = Visibility::on;
    Visibility ammo = Visibility::on;
    Visibility money = Visibility::on;
    Visibility stars = Visibility::on;
    bool name = true;  // the whole identity line
    bool clock = true;
};

// A bar's low-value warning: none, or while its printed number is `at` or less.
struct Warning {
    bool on = false;
    int32_t at = 0;  // -100000 to 100000
};

struct Warnings {
    Warning orange, blue, red, white;
    bool blink = true;
    int32_t blinkMs = 800;  // 200 to 5000: one period, warned half of it
};

// What the panel does over time. None of it is on by default: a frame then keeps no state and
// reads no clock.
struct Motion {
    bool trail = false;
    int32_t trailMs = 600;  // 50 to 5000
    int32_t autoMs = 4000;  // 500 to 60000
};

// An element moved on its own in the fit layout, in 1920 x 1080 pixels: dx rightwards and dy
// downwards in every corner; the background box also grows by dw and dh.
struct Place {
    int32_t dx = 0;  // -1920 to 1920
    int32_t dy = 0;  // -1080 to 1080
    int32_t dw = 0;  // the background's only: -405 to 1920
    int32_t dh = 0;  // the background's only: -217 to 1080
};

// Each element's place, named as its [place] key.
struct Places {
    Place background, bars, numbers, icon, ammo, money, stars, name, clock;
};

// Where the fit layout's corners are: the screen's, or those of the widest wide:high rectangle
// of the screen's height, centred on it (the whole screen when it is narrower).
struct Area {
    int32_t wide = 0;  // 1 to 100; 0 with high: the screen
    int32_t high = 0;
};

struct Theme {
    Layout layout = Layout::canvas;
    double scale = 1.0;  // 0.5 to 3; the fit layout only
    // Where the fit layout anchors the panel, how far inward it moves it and where it moves each
    // element, in 1920 x 1080 pixels, and the area whose corners it anchors to; the canvas layout
    // keeps the defaults.
    Corner corner = Corner::topRight;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    Places place;
    Area area;
    int32_t opacity = 1000;  // thousandths, 0 to 1000: scales every alpha the panel draws
    Colours colours;
    Shown show;
    bool twelveHour = false;  // the clock build's clock
    bool seconds = true;
    Motion motion;
    Warnings warn;
};

// The colour with its alpha byte a replaced by (a * opacity + 500) / 1000.
constexpr uint32_t withOpacity(uint32_t colour, int32_t opacity) {
    const uint32_t alpha = colour >> 24;
    const uint32_t scaled = (alpha * static_cast<uint32_t>(opacity) + 500) / 1000;
    return (scaled << 24) | (colour & 0x00FFFFFF);
}

// Every colour of the list with its opacity applied.
constexpr Colours withOpacity(Colours colours, int32_t opacity) {
#define ZORVEX_COLOUR_OPACITY(name, value) colours.name = withOpacity(colours.name, opacity);
    ZORVEX_COLOURS(ZORVEX_COLOUR_OPACITY)
#undef ZORVEX_COLOUR_OPACITY
    return colours;
}
