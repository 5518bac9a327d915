// The millisecond clock the motion keys run on: the system's monotonic clock, read once at the
// start of a frame that needs it. Nothing else in the plug-in reads it.
#pragma once

#include <cstdint>

uint64_t monotonicMilliseconds();
