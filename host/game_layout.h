// Where the game keeps what the HUD reads: the virtual-table entries of its objects'
// operations, the
// byte offsets of the multiplayer client's records and two fixed addresses in the game's image.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gameLayout {

// Entries of the virtual tables, counted from 0.
constexpr unsigned gameStateEntry = 52;
constexpr unsigned stockHudEntry = 12;
constexpr unsigned setStockHudElementEntry = 5;
constexpr unsigned moneySourceEntry = 1;
constexpr unsigned moneyEntry = 0;
constexpr unsigned redValueEntry = 8;
constexpr unsigned whiteValueEntry = 10;
constexpr unsigned blueValueEntry = 12;
constexpr unsigned currentWeaponSlotEntry = 30;
constexpr unsigned weaponInSlotEntry = 17;
constexpr unsigned ammoInClipEntry = 4;
constexpr unsigned ammoTotalEntry = 6;

// Record byte offsets.
constexpr std::size_t localPlayerIdOffset = 0x04;
constexpr std::size_t localPlayerOffset = 0x22;  // not aligned: read bytewise
constexpr std::size_t localActiveOffset = 0x0C;
constexpr std::size_t currentWeaponIdOffset = 0x165;

// Fixed addresses in the game's image.
constexpr std::uintptr_t orangeValueAddress = 0xB7CDB4;
constexpr std::uintptr_t starCountAddress = 0x58DB60;

}  // namespace gameLayout
