// What the host's drawing calls paint: a picture of the screen (sim/host/picture.h), with Cairo on
// Linux and GDI+ on Windows.
#pragma once

#include <cstdint>

#include "sim/host/host_state.h"

namespace standin {

void startPicture(int width, int height);  // a frame begins
void paintBox(int x, int y, int width, int height, uint32_t colour);
void paintBorderedBox(int x, int y, int width, int height, uint32_t colour, int borderWidth,
                      uint32_t borderColour);
void paintTexture(const SimTexture& texture, int x, int y, int width, int height, float rotation,
                  uint32_t colour);
void paintText(const SimFont& font, const char* text, uint32_t colour, float x, float y);

}  // namespace standin
