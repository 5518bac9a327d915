// The stand-in's picture of the screen (native builds only). While pictures are on, every frame
// the host presents starts on a fresh backdrop of the size the scene reports, and the host's
// drawing calls paint into it; the last frame's picture stays until the next frame starts.
#pragma once

#include "sim/raster.h"
#include "sim/standin.h"

namespace standin {

STANDIN_API void drawPictures(bool on);

// The last frame's picture; null when no frame has started since pictures were turned on, or
// when the screen size was not one the raster can hold.
STANDIN_API const Raster* lastPicture();

// The smallest rectangle holding every box and texture the last frame drew on the screen; false
// when it drew none.
STANDIN_API bool lastPictureBounds(CropRect& bounds);

}  // namespace standin
