// The clock line: the one file the clock build compiles apart. Without ZORVEX_CLOCK (the lite
// build) the clock element draws nothing and there is no clock text.
#include <chrono>
#include <ctime>
#include <string>

#include "hud/canvas.h"
#include "hud/element_draws.h"
#include "hud/panel_geometry.h"
#include "hud/print.h"

#if defined(ZORVEX_CLOCK)
namespace {

char* twoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

}  // namespace

std::string clockText(bool twelveHour, bool seconds) {
    // The system clock through std::chrono rather than std::time: Wine's C runtime asks for the
    // time zone in every std::time call, some 6 microseconds, three times the rest of the frame.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &now) != 0) return std::string();
#else
    if (localtime_r(&now, &local) == nullptr) return std::string();
#endif
    // Written digit by digit rather than by strftime, whose "%p" and "%X" follow a locale the
    // host process may have set for its own use; the 24-hour text is what "%H:%M:%S" gives.
    const int hour = local.tm_hour;
    char text[16];
    char* end = twoDigits(text, twelveHour ? (hour + 11) % 12 + 1 : hour);
    *end++ = ':';
    end = twoDigits(end, local.tm_min);
    if (seconds) {
        *end++ = ':';
        end = twoDigits(end, local.tm_sec);
    }
    if (twelveHour) {
        for (const char c : {' ', hour < 12 ? 'A' : 'P', 'M'}) *end++ = c;
    }
    return std::string(text, end);
}

void drawClock(PanelFrame& frame, PanelElement element, int) {
    const Theme& theme = frame.theme;
    const std::string text = clockText(theme.twelveHour, theme.seconds);
    printAt(theme, text.c_str(), theme.colours.text, panelGeometry.clock, placeOf(theme, element));
}
#else
void drawClock(PanelFrame&, PanelElement, int) {}
#endif
