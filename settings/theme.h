// The player's theme as the frame reads it: layout, corner, colours, opacity, the elements shown
// and the clock's form. zorvex.ini's reader fills one; the HUD's theme slots hand it to the frames.
#pragma once

#include <cstdint>

enum class Layout { canvas, fit };
enum class Corner { topRight, topLeft, bottomRight, bottomLeft };

struct Colours {
    uint32_t background = 0x96000000;
    uint32_t orange = 0xFFFF8000;
    uint32_t blue = 0xFF3399FF;
    uint32_t red = 0xFFFF0000;
    uint32_t white = 0xFFFFFFFF;
    uint32_t border = 0xFF000000;
    uint32_t text = 0xFFFFFFFF;  // the four numbers, the ammunition, the identity line, the clock
    uint32_t money = 0xFF00CC00;
    uint32_t icon = 0xFFFFFFFF;  // the weapon icon's tint
    uint32_t star = 0xFFFFFFFF;  // the stars' tint
};

// The panel's elements; one that is off is not drawn and not read.
struct Shown {
    bool background = true;
    bool bars = true;     // the four bordered boxes
    bool numbers = true;  // the four bars' numbers
    bool icon = true;
    bool ammo = true;
    bool money = true;
    bool stars = true;
    bool name = true;  // the whole identity line
    bool clock = true;
};

struct Theme {
    Layout layout = Layout::canvas;
    double scale = 1.0;  // 0.5 to 3; the fit layout only
    // Where the fit layout anchors the panel, and how far inward it moves it, in 1920 x 1080
    // pixels; the canvas layout keeps the defaults.
    Corner corner = Corner::topRight;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t opacity = 1000;  // thousandths, 0 to 1000: scales every alpha the panel draws
    Colours colours;
    Shown show;
    bool twelveHour = false;  // the clock build's clock
    bool seconds = true;
};

// The colour with its alpha byte a replaced by (a * opacity + 500) / 1000.
constexpr uint32_t withOpacity(uint32_t colour, int32_t opacity) {
    const uint32_t alpha = colour >> 24;
    const uint32_t scaled = (alpha * static_cast<uint32_t>(opacity) + 500) / 1000;
    return (scaled << 24) | (colour & 0x00FFFFFF);
}
