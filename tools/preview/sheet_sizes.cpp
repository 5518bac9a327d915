// The screen sizes a resolution sheet is drawn at, and their aspect ratios' names.
#include "tools/preview/sheet_sizes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "sim/paint/raster.h"

namespace preview {

// Reads a comma-separated list of screen sizes and gives a size its texts: the pixels and the
// aspect ratio. parseSheetSizes cuts the list and sizeValue splits each piece, with sideValue
// checking both sides; one bad piece throws, so no partial list comes back. aspectName has
// landscapeName work on the longer side over the shorter, which must not be zero.
const std::vector<ScreenSize> defaultSheetSizes = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},
    {1440, 900},  {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1080},
    {2560, 1440}, {3440, 1440}, {3840, 2160}, {5120, 1440},
};

namespace {

// A side: digits only, from 1 to maxScreenSide.
bool sideValue(const std::string& text, int& side) {
    // Checked first because from_chars alone would take a minus sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, side);
    // Digits too large for an int set ec, so side is not read then.
    return parsed.ec == std::errc() && parsed.ptr == end && side >= 1 &&
           side <= standin::maxScreenSide;
}

ScreenSize sizeValue(const std::string& text) {
    const auto x = text.find('x');
    ScreenSize size{};
    // The cut is at the first x: "1x2x3" leaves "2x3" as the height, which sideValue refuses.
    if (x == std::string::npos || !sideValue(text.substr(0, x), size.width) ||
        !sideValue(text.substr(x + 1), size.height)) {
        throw std::invalid_argument("'" + text + "' is not a size WxH with sides from 1 to " +
                                    std::to_string(standin::maxScreenSide));
    }
    return size;
}

struct NamedRatio {
    int wide, high;
};
constexpr NamedRatio namedRatios[] = {{1, 1}, {5, 4},  {4, 3},  {3, 2}, {16, 10},
                                      {5, 3}, {16, 9}, {21, 9}, {32, 9}};
constexpr double namedTolerance = 0.03;

// The name of a ratio of long side to short side, written long side first.
std::string landscapeName(int longSide, int shortSide) {
    const double ratio = static_cast<double>(longSide) / shortSide;
    const NamedRatio* nearest = nullptr;
    double nearestOff = 0;
    for (const NamedRatio& named : namedRatios) {
        // Relative distance: 3440x1440 is 2.389 against 21:9's 2.333, off by 0.024 and so within
        // the tolerance.
        const double off = std::fabs(ratio / (static_cast<double>(named.wide) / named.high) - 1);
        if (nearest == nullptr || off < nearestOff) nearest = &named, nearestOff = off;
    }
    if (nearestOff <= namedTolerance) {
        return std::to_string(nearest->wide) + ":" + std::to_string(nearest->high);
    }
    const int common = std::gcd(longSide, shortSide);
    // The short term is never the larger, so testing the long one covers both. 2400x1100 gives
    // 24:11; 1199x550 reduces to 109:50 and becomes "2.18:1".
    if (longSide / common < 100) {
        return std::to_string(longSide / common) + ":" + std::to_string(shortSide / common);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", ratio);
    return text;
}

}  // namespace

std::vector<ScreenSize> parseSheetSizes(const std::string& text) {
    std::vector<ScreenSize> sizes;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // Without a further comma the count is still past the end, so substr takes the rest. An
        // empty piece, as after a trailing comma, throws.
        sizes.push_back(sizeValue(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return sizes;
}

std::string sizeText(ScreenSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string aspectName(ScreenSize size) {
    if (size.width >= size.height) return landscapeName(size.width, size.height);
    // Portrait: the landscape name turned round.
    const std::string name = landscapeName(size.height, size.width);
    // Every landscapeName result holds one colon: 1080x1920 gets "16:9" and returns "9:16".
    const auto colon = name.find(':');
    return name.substr(colon + 1) + ":" + name.substr(0, colon);
}

}  // namespace preview
