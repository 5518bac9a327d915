// Draws one icon of the set: the art table's row rendered by librsvg on Cairo into the square
// picture the plug-in loads, a white silhouette (the star gold) with a thin dark outline,
// centred with a margin.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/make-icons/art_table.h"
#include "tools/make-icons/icon_library.h"

namespace icons {

inline constexpr int iconSide = 128;

// The row's picture, or null with the reason in `error` (an icon the set lacks, an SVG librsvg
// cannot render, art that draws nothing). The caller destroys the surface.
cairo_surface_t* renderIcon(const ArtRow& row, const IconLibrary& library, std::string& error);

}  // namespace icons
