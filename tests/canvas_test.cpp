// Canvas scaling and the text conversions, on the plug-in's own code.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "hud/canvas.h"
#include "sim/host/standin.h"

namespace {

// Resets the host to a fresh scene with this screen size and tracing off, so nothing an earlier
// test set in the scene carries over.
void screen(int32_t width, int32_t height) {
    standin::Scene scene;
    scene.width = width;
    scene.height = height;
    standin::resetHost(scene, standin::TraceLevel::off);
}

struct ScaleRow {
    bool x;  // scaleX, else scaleY
    float value;
    int32_t at800, at1366, at1920;
};

// Each expected value is value * width / 640 + 0.5 (height / 448 for y) cut toward zero: 503 at
// 800 wide gives 628.75 + 0.5 = 629.25, so 629. At 1366 wide the -1 row gives -2.13 + 0.5 = -1.63,
// so -1.
TEST(Scale, TheTableAtThreeResolutions) {
    const ScaleRow rows[] = {
        {true, 1, 1, 2, 3},           {true, -1, 0, -1, -2},        {true, -2, -2, -3, -5},
        {true, 32, 40, 68, 96},       {true, 128, 160, 273, 384},   {true, 135, 169, 288, 405},
        {true, 500, 625, 1067, 1500}, {true, 503, 629, 1074, 1509}, {true, 550, 688, 1174, 1650},
        {true, 617, 771, 1317, 1851}, {true, 640, 800, 1366, 1920}, {false, 5, 7, 9, 12},
        {false, 19, 25, 33, 46},      {false, 20, 27, 34, 48},      {false, 80, 107, 137, 193},
        {false, 90, 121, 154, 217},   {false, 448, 600, 768, 1080},
    };
    const struct {
        int32_t width, height;
        int32_t ScaleRow::*expected;
    } screens[] = {{800, 600, &ScaleRow::at800},
                   {1366, 768, &ScaleRow::at1366},
                   {1920, 1080, &ScaleRow::at1920}};
    for (const auto& s : screens) {
        screen(s.width, s.height);
        for (const ScaleRow& row : rows) {
            EXPECT_EQ(row.x ? scaleX(row.value) : scaleY(row.value), row.*s.expected)
                << (row.x ? "scaleX(" : "scaleY(") << row.value << ") at " << s.width << "x"
                << s.height;
        }
    }
}

// The half is added before the cut for negative values too, so they do not round to the nearest:
// -1.875 becomes -1.375 and then -1, where rounding would give -2.
TEST(Scale, TruncatesTowardZero) {
    screen(800, 600);
    EXPECT_EQ(scaleX(-1.0f), 0);   // -0.75
    EXPECT_EQ(scaleX(-1.5f), -1);  // -1.375
    screen(1920, 1080);
    EXPECT_EQ(scaleX(-1.0f), -2);  // -2.5
}

TEST(Scale, TheStatedYFactorFallsJustShortAtHeight1200) {
    screen(1600, 1200);
    // 42 * 1200 / 448 is exactly 112.5, and the added half would make 113; the factor falls a
    // little short, so the sum stays below 113 and is cut to 112. Computing height / 448 exactly
    // would change this pixel.
    EXPECT_EQ(scaleY(42), 112);
}

TEST(Scale, At640x448EveryValueIsItsPixel) {
    screen(640, 448);
    for (int v = 0; v <= 640; ++v) ASSERT_EQ(scaleX(static_cast<float>(v)), v);
    for (int v = 0; v <= 448; ++v) ASSERT_EQ(scaleY(static_cast<float>(v)), v);
    EXPECT_EQ(scaleX(-1), 0);
    EXPECT_EQ(scaleX(-2), -1);
}

TEST(Scale, TheFullCanvasIsTheScreenAtAnyResolution) {
    // On the 1x1 screen 640 gives 1 + 0.5, cut to 1: the added half does not push the far edge one
    // pixel past the screen.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {800, 600}, {1366, 768}, {2560, 1080}, {3840, 2160}, {1, 1}}) {
        screen(w, h);
        EXPECT_EQ(scaleX(640), w);
        EXPECT_EQ(scaleY(448), h);
        EXPECT_EQ(scaleX(0), 0);
    }
}

TEST(Scale, ResolutionIsAskedAtEveryCall) {
    screen(1920, 1080);
    EXPECT_EQ(scaleX(640), 1920);
    // Changes the scene in place, without a reset, so a scale kept from the call before would
    // still give 1920.
    standin::scene().width = 800;
    EXPECT_EQ(scaleX(640), 800);
}

TEST(Scale, OutOfRangeAndNonNumbersGiveTheMinimum) {
    screen(1920, 1080);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(scaleX(std::nanf("")), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(scaleX(inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(scaleX(-inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(scaleX(1e30f), std::numeric_limits<int32_t>::min());
    screen(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min());
    // The largest width must come through exactly: float has no 2147483647 and would round it to
    // 2147483648, which is out of range and would give the minimum instead.
    EXPECT_EQ(scaleX(640), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(scaleY(448), -2147483647);  // the y factor is a hair short of 1/448
    screen(0, 0);
    EXPECT_EQ(scaleX(617), 0);
    EXPECT_EQ(scaleY(90), 0);
}

TEST(Truncation, TowardZeroWithinRangeMinimumOutside) {
    EXPECT_EQ(truncateToInt(2.9), 2);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    // The fraction goes before the range counts: 2147483647.9 is cut to the largest int32_t and
    // still fits, while 2147483648.0 does not. Below, -2147483648.9 is cut to the minimum itself,
    // the same value that out-of-range input gives, so a caller cannot tell the two apart.
    EXPECT_EQ(truncateToInt(2147483647.9), 2147483647);
    EXPECT_EQ(truncateToInt(-2147483648.9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(truncateToInt(2147483648.0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(truncateToInt(-2147483649.0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(truncateToInt(std::nan("")), std::numeric_limits<int32_t>::min());
}

TEST(DecimalText, AsPercentD) {
    EXPECT_EQ(decimalText(0), "0");
    EXPECT_EQ(decimalText(-5), "-5");
    EXPECT_EQ(decimalText(1500), "1500");
    EXPECT_EQ(decimalText(2147483647), "2147483647");
    // The one int32_t whose magnitude does not fit in int32_t, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(decimalText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

// The second the clock reads now. std::time may not do: it can lag the system clock by a few
// milliseconds after a second turns.
std::time_t secondNow() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// Sets the time zone so that the local time is the given time of day right now.
bool localTimeIs(int hours, int minutes, int seconds) {
    const std::time_t now = secondNow();
    const long wanted = hours * 3600L + minutes * 60L + seconds;
    // The remainder is taken twice because % keeps the sign in C++; offset then lies in 0..86399,
    // and the next line moves it to -43199..43200. At 10:00:00 UTC with 07:04:09 wanted, 25449 -
    // 36000 = -10551 becomes 75849 and then -10551 again, and the zone is written ZZZ+2:55:51.
    long offset = ((wanted - static_cast<long>(now % 86400)) % 86400 + 86400) % 86400;
    if (offset > 43200) offset -= 86400;
    // POSIX zones count west of Greenwich as positive.
    const long west = -offset;
    const long magnitude = std::labs(west);
    char zone[64];
    std::snprintf(zone, sizeof zone, "ZZZ%s%ld:%02ld:%02ld", west < 0 ? "-" : "+", magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
    setenv("TZ", zone, 1);
    tzset();
    // False when the second turned while the zone was being set, as the offset was worked out for
    // now.
    return secondNow() == now;
}

std::string clockAt(int hours, int minutes, int seconds, bool twelveHour = false,
                    bool withSeconds = true) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t start = secondNow();
        if (!localTimeIs(hours, minutes, seconds)) continue;
        const std::string text = clockText(twelveHour, withSeconds);
        // Only trust the reading if the second did not turn since the zone was set.
        if (secondNow() == start) return text;
    }
    // No expected time equals this text, so giving up fails the comparison and shows the reason.
    return "clock kept moving";
}

TEST(ClockText, TwentyFourHourTimeOfDay) {
    EXPECT_EQ(clockAt(7, 4, 9), "07:04:09");
    EXPECT_EQ(clockAt(13, 7, 0), "13:07:00");
    EXPECT_EQ(clockAt(0, 0, 0), "00:00:00");
    EXPECT_EQ(clockAt(23, 59, 59), "23:59:59");
}

struct ClockCase {
    const char* name;
    int hours, minutes, seconds;
    bool twelveHour, withSeconds;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ClockCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ClockCase& row, std::ostream* out) { *out << row.name; }

class ClockForms : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockForms, WriteTheTimeOfDay) {
    const ClockCase& row = GetParam();
    EXPECT_EQ(clockAt(row.hours, row.minutes, row.seconds, row.twelveHour, row.withSeconds),
              row.text);
}

// The hours where a 12-hour clock turns: 00 is 12 AM, 11 the last AM, 12 the first PM.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClockForms,
    testing::Values(ClockCase{"Evening", 19, 4, 9, true, true, "07:04:09 PM"},
                    ClockCase{"AfterMidnight", 0, 30, 0, true, false, "12:30 AM"},
                    ClockCase{"Midnight", 0, 0, 0, true, true, "12:00:00 AM"},
                    ClockCase{"LastMorningHour", 11, 59, 59, true, true, "11:59:59 AM"},
                    ClockCase{"Noon", 12, 0, 5, true, true, "12:00:05 PM"},
                    ClockCase{"OneInTheAfternoon", 13, 7, 0, true, false, "01:07 PM"},
                    ClockCase{"LastHour", 23, 59, 59, true, true, "11:59:59 PM"},
                    ClockCase{"TwentyFourWithoutSeconds", 19, 4, 9, false, false, "19:04"}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(ClockText, StaysTwentyFourHourInATwelveHourLocale) {
    // The build compiles en_US into LOCPATH; its time format is "%I:%M:%S %p".
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr)
        << "LOCPATH=" << (getenv("LOCPATH") ? getenv("LOCPATH") : "");
    std::tm afternoon{};
    afternoon.tm_hour = 13;
    afternoon.tm_min = 7;
    char regional[80];
    std::strftime(regional, sizeof regional, "%X", &afternoon);
    // Guards the test against passing for nothing: in a 24-hour locale the checks below would hold
    // even if clockText followed the locale.
    ASSERT_STREQ(regional, "01:07:00 PM") << "the locale should have a 12-hour clock";

    EXPECT_EQ(clockAt(13, 7, 0), "13:07:00");
    EXPECT_EQ(clockAt(7, 4, 9), "07:04:09");
    // The locale belongs to the whole process, so it goes back to the C locale a program starts in
    // before other tests run.
    std::setlocale(LC_ALL, "C");
}

// A locale whose own morning and afternoon words are not AM and PM.
TEST(ClockText, WritesItsOwnAmAndPmInAnyLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "ko_KR.UTF-8"), nullptr)
        << "LOCPATH=" << (getenv("LOCPATH") ? getenv("LOCPATH") : "");
    std::tm afternoon{};
    afternoon.tm_hour = 13;
    char regional[80];
    std::strftime(regional, sizeof regional, "%p", &afternoon);
    ASSERT_STRNE(regional, "PM") << "the locale should have words of its own";

    EXPECT_EQ(clockAt(13, 7, 0, true), "01:07:00 PM");
    EXPECT_EQ(clockAt(7, 4, 9, true, false), "07:04 AM");
    std::setlocale(LC_ALL, "C");
}

}  // namespace
