// Where the panel's parts go on the screen: the canvas layout, or the fit layout the player can
// choose in zorvex.ini, anchored to the theme's corner. Each call reads the screen resolution
// anew, as the canvas does.
#pragma once

#include <cstdint>

#include "settings/theme.h"

// A position on the canvas, in screen pixels, of an element at `place` (Theme::place).
int32_t layoutX(const Theme& theme, float canvasX, const Place& place);
int32_t layoutY(const Theme& theme, float canvasY, const Place& place);
// A length on the canvas, in screen pixels, grown by `grow` pixels of 1920 x 1080 in the fit
// layout (the background's).
int32_t layoutWidth(const Theme& theme, float canvasWidth, int32_t grow);
int32_t layoutHeight(const Theme& theme, float canvasHeight, int32_t grow);
// The side of a square icon, a third of the canvas width given: square in pixels on every screen.
int32_t layoutIconSide(const Theme& theme, float canvasWidth);
// The bars' height and the text's font height, in pixels (16 and 14 in the canvas layout).
int32_t layoutBarHeight(const Theme& theme);
int32_t layoutFontHeight(const Theme& theme);
