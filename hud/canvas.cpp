// Canvas values to screen pixels, the 32-bit conversions of readings, and the texts printed.
#include "hud/canvas.h"

#include <charconv>

#include "host/host_api.h"

namespace {

// One 640th and one 448th: the doubles nearest, as a division gives them.
constexpr double xFactor = 1.0 / 640;
constexpr double yFactor = 1.0 / 448;
static_assert(xFactor == 0.0015625 && yFactor == 0.002232142857142857, "the canvas factors");
constexpr double roundingAddend = 0.5;

int32_t scale(float value, int32_t pixels, double factor) {
    double scaled = static_cast<double>(pixels) * factor;
    scaled *= static_cast<double>(value);
    scaled += roundingAddend;
    return truncateToInt(scaled);
}

}  // namespace

int32_t truncateToInt(double value) {
    // Written so that NaN fails the test too.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t wrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t wrappingMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t scaleXAt(float x, int32_t width) { return scale(x, width, xFactor); }

int32_t scaleYAt(float y, int32_t height) { return scale(y, height, yFactor); }

int32_t scaleX(float x) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return scaleXAt(x, width);
}

int32_t scaleY(float y) {
    int width = 0;
    int height = 0;
    hostApi->getGame()->getScreenResolution(&width, &height);
    return scaleYAt(y, height);
}

std::string decimalText(int32_t value) {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}
