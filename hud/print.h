// Printing with the HUD font at a canvas position.
#pragma once

#include <cstdint>

#include "hud/canvas.h"
#include "settings/theme.h"

// Prints text at the canvas position, of an element at `moved`, as the theme's layout places it;
// does nothing when there is no font.
void printAt(const Theme& theme, const char* text, uint32_t colour, CanvasPoint place,
             const Place& moved);
