// The panel's rectangle as --crop panel and the sheet's tiles cut it out of a frame.
#pragma once

#include "sim/paint/raster.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

constexpr int panelMargin = 16;

// The bounds of what the frame's boxes, textures and texts cover, a panelMargin-pixel margin round
// them, cut to the screen.
standin::CropRect panelCrop(const standin::CropRect& bounds, ScreenSize screen);

}  // namespace preview
