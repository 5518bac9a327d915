#include "hud/icons.h"

#include "hud/icon_table.h"
#include "shell/plugin.h"

stTextureInfo* starIcon = nullptr;

namespace {

stTextureInfo* weaponIcons[weaponIconSlots] = {};

}  // namespace

void loadWeaponIcons(int32_t announce) {
    for (const IconRow& row : iconTable) {
        weaponIcons[row.weaponId] = hostApi->getRender()->LoadTextureFromFile(row.path);
    }
    starIcon = hostApi->getRender()->LoadTextureFromFile(starIconPath);
    if (announce == 1) {
        hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF,
                                                      "{99ff33}Zorvex: {3399ff}HUD Reloaded");
    }
}

stTextureInfo* weaponIconFor(int32_t weaponId) {
    if (weaponId < 0 || weaponId >= weaponIconSlots) return nullptr;
    return weaponIcons[weaponId];
}
