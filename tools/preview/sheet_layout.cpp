// The sheet's picture: the tiles in a grid under their labels, the findings outlined.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tools/preview/sheet.h"

namespace preview {

namespace {

constexpr std::size_t tilesPerRow = 5;
constexpr int gap = 16;          // round the sheet and between cells
constexpr int labelHeight = 20;  // the label's row above each tile
constexpr uint32_t groundColour = 0xFF202428;
constexpr uint32_t labelColour = 0xFFE0E0E0;
// Magenta: no colour of the panel, so a mark shows on every bar and text.
constexpr uint32_t markColour = 0xFFFF00FF;
const standin::FontStyle labelFont{"", 14, 0};

// How wide the label's ink reaches from its left edge.
int labelWidth(const standin::Raster& scratch, const std::string& label) {
    standin::PixelBox ink{};
    if (!scratch.textInk(labelFont, label.c_str(), 0, 0, ink)) return 0;
    return static_cast<int>(std::max<int64_t>(0, ink.right));
}

// The finding's mark on the sheet, cut to its tile; false when none of it lies on the tile.
bool markOnSheet(const SheetTile& tile, const standin::PixelBox& mark, standin::CropRect& out) {
    const int64_t dx = int64_t{tile.place.x} - tile.crop.x,
                  dy = int64_t{tile.place.y} - tile.crop.y;
    const int64_t left = std::max<int64_t>(mark.left + dx, tile.place.x);
    const int64_t top = std::max<int64_t>(mark.top + dy, tile.place.y);
    const int64_t right = std::min<int64_t>(mark.right + dx, int64_t{tile.place.x} + tile.place.w);
    const int64_t bottom =
        std::min<int64_t>(mark.bottom + dy, int64_t{tile.place.y} + tile.place.h);
    if (right <= left || bottom <= top) return false;
    out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
           static_cast<int>(bottom - top)};
    return true;
}

}  // namespace

std::string tileLabel(ScreenSize screen) { return sizeText(screen) + " " + aspectName(screen); }

std::unique_ptr<standin::Raster> layOutSheet(std::vector<SheetTile>& tiles) {
    const standin::Raster scratch(1, 1);
    const std::size_t columns = std::clamp<std::size_t>(tiles.size(), 1, tilesPerRow);
    const std::size_t rows = (tiles.size() + columns - 1) / columns;
    std::vector<int64_t> columnWidth(columns, 0), rowHeight(rows, labelHeight);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int64_t wide =
            std::max(tiles[i].crop.w, labelWidth(scratch, tileLabel(tiles[i].screen)));
        columnWidth[i % columns] = std::max(columnWidth[i % columns], wide);
        rowHeight[i / columns] =
            std::max<int64_t>(rowHeight[i / columns], labelHeight + tiles[i].crop.h);
    }
    std::vector<int64_t> columnX(columns), rowY(rows);
    int64_t width = gap, height = gap;
    for (std::size_t c = 0; c < columns; ++c) columnX[c] = width, width += columnWidth[c] + gap;
    for (std::size_t r = 0; r < rows; ++r) rowY[r] = height, height += rowHeight[r] + gap;
    if (width > standin::maxScreenSide || height > standin::maxScreenSide) {
        throw std::length_error("the sheet would be " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels, more than " +
                                std::to_string(standin::maxScreenSide) +
                                " a side; give fewer or smaller sizes");
    }

    auto sheet =
        std::make_unique<standin::Raster>(static_cast<int>(width), static_cast<int>(height));
    sheet->drawBox(0, 0, sheet->width(), sheet->height(), groundColour);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SheetTile& tile = tiles[i];
        const int x = static_cast<int>(columnX[i % columns]);
        const int y = static_cast<int>(rowY[i / columns]);
        sheet->print(labelFont, tileLabel(tile.screen).c_str(), labelColour, static_cast<float>(x),
                     static_cast<float>(y));
        tile.place = {x, y + labelHeight, tile.crop.w, tile.crop.h};
        if (tile.picture)
            sheet->blit(*tile.picture, {0, 0, tile.crop.w, tile.crop.h}, x, y + labelHeight);
    }
    // Marks last, each cut to its own tile, so none spills onto a neighbour.
    for (const SheetTile& tile : tiles) {
        for (const Finding& finding : tile.findings) {
            standin::CropRect mark{};
            if (markOnSheet(tile, finding.mark, mark)) {
                // A clear fill: only the 1-pixel ring is painted.
                sheet->drawBorderedBox(mark.x, mark.y, mark.w, mark.h, 0x00000000, 1, markColour);
            }
        }
    }
    return sheet;
}

}  // namespace preview
