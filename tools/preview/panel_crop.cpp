// The panel's rectangle with its margin, within the screen.
#include "tools/preview/panel_crop.h"

#include <algorithm>
#include <cstdint>

namespace preview {

// The sums are made in 64 bits, so a box near int's limits cannot overflow them. A box at x 5, 100
// wide, on a 1280-pixel screen gives left 0 and right 121.
standin::CropRect panelCrop(const standin::CropRect& bounds, ScreenSize screen) {
    const int64_t left = std::max<int64_t>(0, int64_t{bounds.x} - panelMargin);
    const int64_t top = std::max<int64_t>(0, int64_t{bounds.y} - panelMargin);
    const int64_t right =
        std::min<int64_t>(screen.width, int64_t{bounds.x} + bounds.w + panelMargin);
    const int64_t bottom =
        std::min<int64_t>(screen.height, int64_t{bounds.y} + bounds.h + panelMargin);
    // A box wholly past an edge would give a negative size, which becomes zero here.
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(std::max<int64_t>(0, right - left)),
            static_cast<int>(std::max<int64_t>(0, bottom - top))};
}

}  // namespace preview
