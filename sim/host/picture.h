// The stand-in's picture of the screen. While pictures are on, every frame the host presents
// starts on a fresh backdrop of the size the scene reports, and the host's drawing calls paint
// into it; the last frame's picture stays until the next frame starts.
#pragma once

#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "sim/paint/raster.h"

namespace standin {

STANDIN_API void drawPictures(bool on);

// The last frame's picture; null when no frame has started since pictures were turned on, or
// when the screen size was not one the raster can hold or the memory could not.
STANDIN_API const Raster* lastPicture();

// The smallest rectangle holding every box, texture and text's ink the last frame drew on the
// screen; false when it drew none.
STANDIN_API bool lastPictureBounds(CropRect& bounds);

// What one drawing call of a frame painted: boxes and textures their rectangles, a text its ink.
struct PaintedCall {
    enum class Kind { box, borderedBox, texture, text };
    Kind kind;
    PixelBox extent;          // in screen pixels; may reach past the screen's edges
    std::string text;         // a text's bytes, as the plug-in passed them
    std::string texturePath;  // a texture's path, as the plug-in loaded it
};

// The last frame's calls that painted, in drawing order, whether on the screen or off it.
STANDIN_API const std::vector<PaintedCall>& lastPictureCalls();

}  // namespace standin
