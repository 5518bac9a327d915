// Where the panel's parts go on the screen: the canvas layout, or the fit layout the player can
// choose in zorvex.ini. Each call reads the screen resolution anew, as the canvas does.
#pragma once

#include <cstdint>

// Switches to the fit layout: the canvas layout as it is at 1920 x 1080, anchored to the screen's
// top-right corner and scaled alike on both axes. Called by start-up, before the font is made.
void useFitLayout(double scale);
bool usesFitLayout();

// A position on the canvas, in screen pixels.
int32_t layoutX(float canvasX);
int32_t layoutY(float canvasY);
// A length on the canvas, in screen pixels.
int32_t layoutWidth(float canvasWidth);
int32_t layoutHeight(float canvasHeight);
// The side of a square icon, a third of the canvas width given: square in pixels on every screen.
int32_t layoutIconSide(float canvasWidth);
// The bars' height and the text's font height, in pixels (16 and 14 in the canvas layout).
int32_t layoutBarHeight();
int32_t layoutFontHeight();
