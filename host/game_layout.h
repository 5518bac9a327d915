// Where the game keeps what the HUD reads: the virtual slots of its objects' operations, the
// byte offsets of the multiplayer client's records and two fixed addresses in the game's image.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gameLayout {

// Virtual slots.
constexpr unsigned gameStateSlot = 52;
constexpr unsigned stockHudSlot = 12;
constexpr unsigned setStockHudElementSlot = 5;
constexpr unsigned moneySourceSlot = 1;
constexpr unsigned moneySlot = 0;
constexpr unsigned redValueSlot = 8;
constexpr unsigned whiteValueSlot = 10;
constexpr unsigned blueValueSlot = 12;
constexpr unsigned currentWeaponSlotSlot = 30;
constexpr unsigned weaponInSlotSlot = 17;
constexpr unsigned ammoInClipSlot = 4;
constexpr unsigned ammoTotalSlot = 6;

// Record byte offsets.
constexpr std::size_t localPlayerIdOffset = 0x04;
constexpr std::size_t localPlayerOffset = 0x22;  // not aligned: read bytewise
constexpr std::size_t localActiveOffset = 0x0C;
constexpr std::size_t currentWeaponIdOffset = 0x165;

// Fixed addresses in the game's image.
constexpr std::uintptr_t orangeValueAddress = 0xB7CDB4;
constexpr std::uintptr_t starCountAddress = 0x58DB60;

}  // namespace gameLayout
