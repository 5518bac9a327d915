// Canvas values to screen pixels, the 32-bit conversions of readings, and the texts printed.
#include "hud/canvas.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "shell/plugin.h"

namespace {

constexpr double xFactor = 0.0015625;
constexpr double yFactor = 0.002232142857142857;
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

#if defined(ZORVEX_CLOCK)
std::string clockText() {
    // The system clock through std::chrono rather than std::time: Wine's C runtime asks for the
    // time zone in every std::time call, some 6 microseconds, three times the rest of the frame.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &now) != 0) return std::string();
#else
    if (localtime_r(&now, &local) == nullptr) return std::string();
#endif
    // "%H:%M:%S" is what "%X" gives in the "C" locale. Spelled out, the text cannot follow a
    // locale the host process may have set for its own use.
    char text[80];
    const std::size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return std::string(text, length);
}
#endif
