// The resolution sheet: one frame of the plug-in at each screen size, its panel cut out as a
// tile with the layout report's findings outlined, and the tiles laid out in one picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "sim/paint/raster.h"
#include "tools/preview/layout_report.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

struct SheetTile {
    ScreenSize screen;
    bool panelDrawn = false;        // the frame drew a box or a texture
    std::vector<Finding> findings;  // from the same frame the tile shows
    standin::CropRect crop{};       // the tile's rectangle on the screen; empty without a panel
    std::unique_ptr<standin::Raster> picture;  // the frame's pixels in crop; null without a panel
    standin::CropRect place{};                 // where the tile lies on the sheet, once laid out
};

// Loads the plug-in module into a host with the scene (and the config file beside it, when one
// is given) and runs its start-up (one main-loop pass), then for each size sets the resolution
// and draws one frame. The module is loaded once: the plug-in reads the resolution at each use.
std::vector<SheetTile> drawTiles(const std::string& pluginPath, const std::string& configFile,
                                 const standin::Scene& scene, const std::vector<ScreenSize>& sizes);

// For a plug-in started in a host that draws pictures: for each size sets the resolution, draws
// one frame and cuts its tile.
std::vector<SheetTile> drawTileFrames(const std::vector<ScreenSize>& sizes);

// The tiles in a grid, five to a row, each under its label ("1366x768 16:9") in the raster's
// own font, at 1:1 scale, on a dark ground; each finding outlined in a 1-pixel magenta
// rectangle, cut to its tile. Sets each tile's place. Throws std::length_error when the sheet
// would be more than maxScreenSide pixels on a side.
std::unique_ptr<standin::Raster> layOutSheet(std::vector<SheetTile>& tiles);

// The label above a tile.
std::string tileLabel(ScreenSize screen);

}  // namespace preview
