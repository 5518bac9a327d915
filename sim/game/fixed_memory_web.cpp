// The web build's fixed game memory: the module is linked with its data above 16 MiB
// (-sGLOBAL_BASE, cmake/web.cmake), so linear memory below it is free and both addresses are
// plain memory from the start.
#include <cstdio>
#include <cstdlib>

#include "sim/game/fixed_memory.h"

namespace standin {

namespace {

// Any object of the module's data: it must lie above both addresses.
const int dataMarker = 1;

}  // namespace

void mapFixedMemory() {
    static const bool mapped = [] {
        const auto data = reinterpret_cast<std::uintptr_t>(&dataMarker);
        if (data <= orangeValueAddress + sizeof(float) || data <= starCountAddress + 4) {
            std::fprintf(stderr,
                         "stand-in: the module's data at %p lies over the game memory; link it "
                         "with -sGLOBAL_BASE above 0xB7CDB8\n",
                         static_cast<const void*>(&dataMarker));
            std::exit(3);
        }
        return true;
    }();
    (void)mapped;
}

}  // namespace standin
