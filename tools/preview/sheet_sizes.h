// The screen sizes a resolution sheet is drawn at: the default list, the --sizes list, and the
// aspect ratio each is labelled with.
#pragma once

#include <string>
#include <vector>

namespace preview {

struct ScreenSize {
    int width;
    int height;
    bool operator==(const ScreenSize&) const = default;
};

// The fifteen resolutions players run the game at, 4:3 to 21:9, smallest first.
extern const std::vector<ScreenSize> defaultSheetSizes;

// "W1xH1,W2xH2,...": the sizes in order. Throws std::invalid_argument naming the first bad
// size (not two whole numbers joined by a lower-case x, or a side outside 1..maxScreenSide,
// 16384, as for any picture).
std::vector<ScreenSize> parseSheetSizes(const std::string& text);

// "1920x1080"
std::string sizeText(ScreenSize size);

// The aspect ratio's common name when the size is within 3% of one (1:1, 5:4, 4:3, 3:2, 16:10,
// 5:3, 16:9, 21:9, 32:9, or their portrait forms such as 9:16); otherwise the ratio in lowest
// terms when both terms are below 100, else the width over the height to two places ("2.18:1").
std::string aspectName(ScreenSize size);

}  // namespace preview
