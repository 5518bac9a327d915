// The game state readings: virtual calls, record fields and fixed memory, each read anew.
#include "host/game_state.h"

#include <cstring>

#include "host/game_layout.h"
#include "host/virtual_call.h"

namespace {

using namespace gameLayout;

// Copies sizeof(T) bytes out of the record, so T alone decides how much is read, and an offset
// that is no multiple of T's alignment still works where a cast and dereference would be
// undefined.
template <typename T>
T field(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// The address is used as it stands, with no module base added and no check, so it must be readable
// in the running process.
template <typename T>
T fixed(std::uintptr_t address) {
    T value;
    std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
    return value;
}

}  // namespace

const CGame* currentGame() { return GAME; }
const CPed* localPed() { return PEDSELF; }

int32_t gameState(const CGame* game) { return callVirtual<int32_t>(game, gameStateEntry); }
const void* stockHud(const CGame* game) { return callVirtual<const void*>(game, stockHudEntry); }
// callVirtual deduces the called signature from these arguments, so changing a parameter's type
// here also changes what is passed to the game's function.
void setStockHudElement(const void* hud, int32_t elementId, int32_t shown) {
    callVirtual<void>(hud, setStockHudElementEntry, elementId, shown);
}
const void* moneySource(const CGame* game) {
    return callVirtual<const void*>(game, moneySourceEntry);
}
int32_t money(const void* source) { return callVirtual<int32_t>(source, moneyEntry); }

float redValue(const CPed* ped) { return callVirtual<float>(ped, redValueEntry); }
float whiteValue(const CPed* ped) { return callVirtual<float>(ped, whiteValueEntry); }
float blueValue(const CPed* ped) { return callVirtual<float>(ped, blueValueEntry); }
int32_t currentWeaponSlot(const CPed* ped) {
    return callVirtual<int32_t>(ped, currentWeaponSlotEntry);
}
// The slot goes to the game unchecked; test the result for null before passing it to ammoInClip or
// ammoTotal, which read the table through it.
const void* weaponInSlot(const CPed* ped, int32_t slot) {
    return callVirtual<const void*>(ped, weaponInSlotEntry, slot);
}
int32_t ammoInClip(const void* weapon) { return callVirtual<int32_t>(weapon, ammoInClipEntry); }
int32_t ammoTotal(const void* weapon) { return callVirtual<int32_t>(weapon, ammoTotalEntry); }

// Widened from 16 unsigned bits, so the result is 0 to 65535 and never negative: 0xFFFF gives
// 65535, not -1.
int32_t localPlayerId(const stPlayerPool* pool) {
    return field<uint16_t>(pool, localPlayerIdOffset);
}
const void* localPlayer(const stPlayerPool* pool) {
    return field<const void*>(pool, localPlayerOffset);
}
int32_t localActive(const void* localPlayerRecord) {
    return field<int32_t>(localPlayerRecord, localActiveOffset);
}
// Reads a single unsigned byte, so the result is 0 to 255; a wider type would take in the
// neighbouring bytes.
int32_t currentWeaponId(const void* localPlayerRecord) {
    return field<uint8_t>(localPlayerRecord, currentWeaponIdOffset);
}

float orangeValue() { return fixed<float>(orangeValueAddress); }
int32_t starCount() { return fixed<int32_t>(starCountAddress); }
