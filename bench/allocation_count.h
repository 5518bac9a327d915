// Heap allocations made anywhere in the process: the executable, the stand-in, the plug-in
// modules it loads and the C and C++ runtimes. See allocation_count.cpp for how they are counted.
#pragma once

#include <cstdint>

namespace bench {

struct Allocations {
    uint64_t newCalls;     // every form of operator new and new[]
    uint64_t mallocCalls;  // malloc, calloc, realloc and the aligned forms, not those by new
    uint64_t total() const { return newCalls + mallocCalls; }
};

Allocations allocationsSoFar();

}  // namespace bench
