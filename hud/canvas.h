// The 640 x 448 virtual canvas the layout is written in, and the texts the frame prints.
#pragma once

#include <cstdint>
#include <string>

// Places on the canvas, in canvas units: a text's or a bar's top left corner, a box, an icon.
struct CanvasPoint {
    float x;
    float y;
};

struct CanvasBox {
    float x;
    float y;
    float width;
    float height;
};

// A square icon: its side is a third of width in pixels, so that it stays square on every screen.
struct CanvasIcon {
    float x;
    float y;
    float width;
};

// Canvas value to screen pixels at the resolution the host reports right now.
int32_t scaleX(float x);
int32_t scaleY(float y);
// The same conversions for a given screen side, without asking the host.
int32_t scaleXAt(float x, int32_t width);
int32_t scaleYAt(float y, int32_t height);

// Truncation toward zero; NaN, infinities and values outside the 32-bit range give INT32_MIN,
// as the original 32-bit target's truncating conversion does.
int32_t truncateToInt(double value);

// Wrapping 32-bit arithmetic on readings.
int32_t wrappingSub(int32_t a, int32_t b);
int32_t wrappingMul(int32_t a, int32_t b);

// "%d" of the value, independent of the locale.
std::string decimalText(int32_t value);

// The local time of day as HH:MM:SS or HH:MM on a 24-hour clock, or as hh:MM:SS AM or hh:MM PM on
// a 12-hour one (AM for the hours 0 to 11, whatever the locale); empty if the clock cannot be read.
// The clock build's only (hud/clock_line.cpp).
std::string clockText(bool twelveHour, bool seconds);
