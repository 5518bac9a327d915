// On Windows the two words lie inside the loader executable's own image: it carries a section
// over each address (game_image_win32.cpp), so they only need to be found writable.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "sim/game/fixed_memory.h"

namespace standin {

namespace {

void requireWritable(std::uintptr_t address, std::size_t size) {
    MEMORY_BASIC_INFORMATION region{};
    const void* const at = reinterpret_cast<const void*>(address);
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const bool found = VirtualQuery(at, &region, sizeof region) == sizeof region;
    const auto end = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    if (!found || region.State != MEM_COMMIT || (region.Protect & writable) == 0 ||
        address + size > end) {
        std::fprintf(stderr,
                     "stand-in: no writable game memory at %p: the loader must be linked with "
                     "its game image sections over the fixed addresses\n",
                     at);
        std::exit(3);
    }
}

}  // namespace

void mapFixedMemory() {
    static const bool mapped = [] {
        requireWritable(orangeValueAddress, sizeof(float));
        requireWritable(starCountAddress, sizeof(int32_t));
        return true;
    }();
    (void)mapped;
}

}  // namespace standin
