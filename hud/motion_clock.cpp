// Windows counts milliseconds since start-up in kernel32's GetTickCount64; elsewhere the POSIX
// monotonic clock gives them. Neither goes back when the wall clock is set.
#include "hud/motion_clock.h"

#if defined(_WIN32)
#include <windows.h>

uint64_t monotonicMilliseconds() { return GetTickCount64(); }
#else
#include <time.h>

uint64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}
#endif
