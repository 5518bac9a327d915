// Printing with the HUD font at a canvas position.
#pragma once

#include <cstdint>

constexpr uint32_t textWhite = 0xFFFFFFFF;

// Prints text at the canvas position as the layout places it; does nothing when there is no font.
void printAt(const char* text, uint32_t colour, float canvasX, float canvasY);
