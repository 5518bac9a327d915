// The part of the game's image the HUD reads at fixed addresses, for the Windows loader: two
// writable data sections that the link places at 0x58D000 and 0xB7C000 (cmake/windows.cmake),
// one page each, covering starCount (0x58DB60) and orangeValue (0xB7CDB4). The executable is
// linked without relocations, so the system maps its image at 0x400000 and the sections where
// they were placed. The stand-in writes the readings there.
//
// Linked into the executable itself, never into a DLL: a DLL can be moved.
#include <cstdint>

#include "sim/game/fixed_memory.h"

namespace {

constexpr std::uintptr_t pageSize = 0x1000;
constexpr std::uintptr_t starPage = 0x58D000;
constexpr std::uintptr_t orangePage = 0xB7C000;
static_assert(standin::starCountAddress - starPage + sizeof(int32_t) <= pageSize);
static_assert(standin::orangeValueAddress - orangePage + sizeof(float) <= pageSize);

}  // namespace

// Initialised (not .bss) so that each is a section of its own with file contents.
__attribute__((section(".zgm58d"), used)) volatile unsigned char gameImageLow[pageSize] = {1};
__attribute__((section(".zgmb7c"), used)) volatile unsigned char gameImageHigh[pageSize] = {1};
