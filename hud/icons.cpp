// The weapon icon set's textures: loaded through the host, replaced whole by a reload.
#include "hud/icons.h"

#include "host/host_api.h"
#include "hud/icon_table.h"

std::atomic<stTextureInfo*> starIcon{nullptr};

namespace {

std::atomic<stTextureInfo*> weaponIcons[weaponIconSlots] = {};

}  // namespace

void loadWeaponIcons(int32_t announce) {
    for (const IconRow& row : iconTable) {
        weaponIcons[row.weaponId].store(hostApi->getRender()->LoadTextureFromFile(row.path),
                                        std::memory_order_release);
    }
    starIcon.store(hostApi->getRender()->LoadTextureFromFile(starIconPath),
                   std::memory_order_release);
    if (announce == 1) {
        hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF,
                                                      "{99ff33}Zorvex: {3399ff}HUD Reloaded");
    }
}

stTextureInfo* weaponIconFor(int32_t weaponId) {
    if (weaponId < 0 || weaponId >= weaponIconSlots) return nullptr;
    return weaponIcons[weaponId].load(std::memory_order_acquire);
}
