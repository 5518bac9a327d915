// The sheet's frames: the plug-in loaded once, one frame per screen size, each cut to its panel.
#include "tools/preview/sheet.h"

#include "sim/host/picture.h"
#include "sim/loader/plugin_loader.h"
#include "tools/preview/panel_crop.h"

namespace preview {

namespace {

// The last frame as a tile of the given size.
SheetTile tileOfLastFrame(ScreenSize screen) {
    SheetTile tile;
    tile.screen = screen;
    const standin::Raster* picture = standin::lastPicture();
    standin::CropRect bounds{};
    // A picture of another size is not this frame's, so it is turned down. The tile then keeps its
    // defaults: no panel, an empty crop and a null picture.
    if (picture == nullptr || picture->width() != screen.width ||
        picture->height() != screen.height || !standin::lastPictureBounds(bounds)) {
        return tile;
    }
    tile.panelDrawn = true;
    tile.findings = findLayoutProblems(standin::lastPictureCalls(), screen);
    tile.crop = panelCrop(bounds, screen);
    tile.picture = std::make_unique<standin::Raster>(tile.crop.w, tile.crop.h);
    // The pixels are copied into the tile's own raster, since the next size's frame is drawn
    // before the tiles are laid out.
    tile.picture->blit(*picture, tile.crop, 0, 0);
    return tile;
}

}  // namespace

std::vector<SheetTile> drawTiles(const std::string& pluginPath, const std::string& configFile,
                                 const standin::Scene& scene,
                                 const std::vector<ScreenSize>& sizes) {
    standin::resetHost(scene, standin::TraceLevel::off);
    standin::drawPictures(true);
    standin::PluginModule plugin(pluginPath, configFile);
    plugin.callEntry(standin::processAttach);
    standin::tick();
    std::vector<SheetTile> tiles = drawTileFrames(sizes);
    // The tiles own their pixels, so they outlive both this switch and the module.
    standin::drawPictures(false);
    return tiles;
}

std::vector<SheetTile> drawTileFrames(const std::vector<ScreenSize>& sizes) {
    std::vector<SheetTile> tiles;
    for (const ScreenSize& size : sizes) {
        // The scene is changed in place and keeps the last size afterwards. Each tile is cut
        // before the next frame, because tileOfLastFrame() reads the host's last picture.
        standin::scene().width = size.width;
        standin::scene().height = size.height;
        standin::frame();
        tiles.push_back(tileOfLastFrame(size));
    }
    return tiles;
}

}  // namespace preview
