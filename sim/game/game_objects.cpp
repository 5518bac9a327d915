// The game's objects as the plug-in reaches them: C objects whose first word points to a
// virtual table with the operations at their entries, the player pool and local player records
// with their fields at byte offsets, and the fixed memory. An entry the game has but the stand-in
// does not serve stops the process with its number, so a wrong entry cannot pass unnoticed.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/virtual_call.h"
#include "sim/game/fixed_memory.h"
#include "sim/host/host_state.h"
#include "sim/host/trace.h"

namespace standin {

namespace {

// The table pointer must stay the first member: a virtual call reads the object's first word to
// find its operations.
struct GameObject {
    const void* const* table;
};

template <std::size_t Size>
using Table = std::array<const void*, Size>;

// A function pointer has no static_cast to const void*, so its bits are copied; the assertion
// holds the two to one size.
template <typename Function>
const void* entry(Function function) {
    const void* address;
    static_assert(sizeof address == sizeof function);
    std::memcpy(&address, &function, sizeof address);
    return address;
}

// Each entry number is its own instantiation, which is how the message can name the entry that was
// called. It never returns, so this one signature can fill the place of operations with other
// arguments and results.
template <const char* Object, std::size_t Entry>
ZORVEX_THISCALL void unservedEntry(const void*) {
    std::fprintf(stderr, "stand-in: %s entry %zu is not a game operation the HUD uses\n", Object,
                 Entry);
    std::abort();
}

template <const char* Object, std::size_t... Entries>
auto unservedTable(std::index_sequence<Entries...>) {
    return Table<sizeof...(Entries)>{entry(&unservedEntry<Object, Entries>)...};
}

// The operations below go through this at each call, so they answer from the scene as it is then,
// not as it was when the game was published.
const Scene& current() { return hostState().scene; }

// CGame.
ZORVEX_THISCALL int32_t gameStateOp(const void*) {
    TraceLine(TraceLevel::all, "gameState").result(current().gameState);
    return current().gameState;
}
// Declared ahead of the tables because stockHudOp returns its address. Its table pointer is null
// until publishGame sets it; the same holds for the money source and the weapon.
GameObject stockHudObject;
ZORVEX_THISCALL const void* stockHudOp(const void*) {
    TraceLine(TraceLevel::all, "stockHud");
    return isMissing(missingHud) ? nullptr : &stockHudObject;
}
GameObject moneySourceObject;
ZORVEX_THISCALL const void* moneySourceOp(const void*) {
    TraceLine(TraceLevel::all, "moneySource");
    return isMissing(missingMoney) ? nullptr : &moneySourceObject;
}

// The stock HUD and the money source.
ZORVEX_THISCALL void setStockHudElementOp(const void*, int32_t element, int32_t shown) {
    TraceLine(TraceLevel::effects, "setStockHudElement") << element << shown;
}
ZORVEX_THISCALL int32_t moneyOp(const void*) {
    TraceLine(TraceLevel::all, "money").result(current().money);
    return current().money;
}

// CPed and its weapon.
ZORVEX_THISCALL float redValueOp(const void*) {
    TraceLine(TraceLevel::all, "redValue").result(current().red);
    return current().red;
}
ZORVEX_THISCALL float whiteValueOp(const void*) {
    TraceLine(TraceLevel::all, "whiteValue").result(current().white);
    return current().white;
}
ZORVEX_THISCALL float blueValueOp(const void*) {
    TraceLine(TraceLevel::all, "blueValue").result(current().blue);
    return current().blue;
}
ZORVEX_THISCALL int32_t currentWeaponSlotOp(const void*) {
    TraceLine(TraceLevel::all, "currentWeaponSlot").result(current().weaponSlot);
    return current().weaponSlot;
}
GameObject weaponObject;
// The slot is only traced: every slot holds the same weapon object, whose ammunition comes from
// the scene.
ZORVEX_THISCALL const void* weaponInSlotOp(const void*, int32_t slot) {
    TraceLine(TraceLevel::all, "weaponInSlot") << slot;
    return isMissing(missingWeapon) ? nullptr : &weaponObject;
}
ZORVEX_THISCALL int32_t ammoInClipOp(const void*) {
    TraceLine(TraceLevel::all, "ammoInClip").result(current().clip);
    return current().clip;
}
ZORVEX_THISCALL int32_t ammoTotalOp(const void*) {
    TraceLine(TraceLevel::all, "ammoTotal").result(current().ammo);
    return current().ammo;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char cgameName[] = "CGame";
constexpr char cpedName[] = "CPed";
constexpr char weaponName[] = "weapon";
constexpr char stockHudName[] = "stock HUD";
constexpr char moneySourceName[] = "money source";

// Fills the whole table with aborting entries first, then puts the served operations over them.
// Indexes are not checked, so each must be below Size: CGame's highest is 52, hence 53 entries.
template <const char* Object, std::size_t Size>
Table<Size> tableOf(std::initializer_list<std::pair<std::size_t, const void*>> served) {
    Table<Size> table = unservedTable<Object>(std::make_index_sequence<Size>());
    for (const auto& [index, operation] : served) table[index] = operation;
    return table;
}

const Table<53> cgameTable = tableOf<cgameName, 53>({
    {52, entry(&gameStateOp)},
    {12, entry(&stockHudOp)},
    {1, entry(&moneySourceOp)},
});
const Table<31> cpedTable = tableOf<cpedName, 31>({
    {8, entry(&redValueOp)},
    {10, entry(&whiteValueOp)},
    {12, entry(&blueValueOp)},
    {30, entry(&currentWeaponSlotOp)},
    {17, entry(&weaponInSlotOp)},
});
const Table<7> weaponTable = tableOf<weaponName, 7>({
    {4, entry(&ammoInClipOp)},
    {6, entry(&ammoTotalOp)},
});
const Table<6> stockHudTable = tableOf<stockHudName, 6>({{5, entry(&setStockHudElementOp)}});
const Table<1> moneySourceTable = tableOf<moneySourceName, 1>({{0, entry(&moneyOp)}});

GameObject gameObject{cgameTable.data()};
GameObject pedObject{cpedTable.data()};

// Long enough for the furthest field written, the byte at 0x165.
unsigned char localPlayerRecord[0x170];

// Copied bytewise because a field need not be aligned for its type: the local player pointer sits
// at 0x22. The caller keeps offset plus size within the record.
template <typename T>
void putField(unsigned char* record, std::size_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

}  // namespace

// The player pool as the multiplayer client lays it out.
struct SimPlayerPool : stPlayerPool {
    unsigned char bytes[0x40];
};
static_assert(offsetof(SimPlayerPool, bytes) == 0);

SimPlayerPool playerPool;

// Tables, records and fixed memory are filled before the host variables are set, so whoever
// follows those pointers finds complete objects. The player id, local player fields, orange value
// and stars are copies: after the scene changes, they stay old until this runs again, while the
// table operations follow the scene at once.
void publishGame() {
    weaponObject.table = weaponTable.data();
    stockHudObject.table = stockHudTable.data();
    moneySourceObject.table = moneySourceTable.data();

    const Scene& s = current();
    putField<uint16_t>(playerPool.bytes, 0x04, s.id);
    // A missing local player is a null pointer in the pool; the record itself is still filled.
    const void* local = isMissing(missingLocal) ? nullptr : localPlayerRecord;
    putField<const void*>(playerPool.bytes, 0x22, local);
    putField<int32_t>(localPlayerRecord, 0x0C, s.localActive);
    putField<uint8_t>(localPlayerRecord, 0x165, s.weapon);
    writeFixedMemory(s.orange, s.stars);

    publishHostVariables(s.noGame ? nullptr : reinterpret_cast<CGame*>(&gameObject),
                         isMissing(missingPed) ? nullptr : reinterpret_cast<CPed*>(&pedObject));
}

// Asked at each call, so the pool can go missing without publishing again; its bytes remain as
// they were.
stPlayerPool* playerPoolRecord() { return isMissing(missingPool) ? nullptr : &playerPool; }

// Clears only the game pointer, passing the current ped back in so that it survives.
void dropGame() { publishHostVariables(nullptr, hostState().pedSelf); }

// The host state records both pointers even when there is no side to write them to; with one, its
// own variables are updated as well.
void publishHostVariables(CGame* game, CPed* pedSelf) {
    HostState& host = hostState();
    host.game = game;
    host.pedSelf = pedSelf;
    if (host.side == nullptr) return;
    *host.side->game = game;
    *host.side->pedSelf = pedSelf;
}

}  // namespace standin
