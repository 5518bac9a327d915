// In the web build the plug-in is linked into the program, so there is no import to point at the
// stand-in's clock: the link wraps clock_gettime (-Wl,--wrap=clock_gettime, cmake/web.cmake) and
// the monotonic clock, the one the plug-in reads, is the stand-in's. The program's other clocks
// are the browser's.
#include <time.h>

#include <cstdint>

#include "sim/host/standin.h"

extern "C" int __real_clock_gettime(clockid_t clock, timespec* now);

extern "C" int __wrap_clock_gettime(clockid_t clock, timespec* now) {
    if (clock != CLOCK_MONOTONIC) return __real_clock_gettime(clock, now);
    const uint64_t milliseconds = standin::readClock();
    now->tv_sec = static_cast<time_t>(milliseconds / 1000);
    now->tv_nsec = static_cast<long>(milliseconds % 1000 * 1000000);
    return 0;
}
