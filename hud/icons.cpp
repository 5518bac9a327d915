// The weapon icon set's textures: loaded through the host; a reload loads again only the files
// that changed since their last load.
#include "hud/icons.h"

#include <iterator>

#include "host/host_api.h"
#include "hud/icon_file_stamp.h"
#include "hud/icon_table.h"

std::atomic<stTextureInfo*> starIcon{nullptr};

namespace {

std::atomic<stTextureInfo*> weaponIcons[weaponIconCount] = {};

// The stamp of each file as it was at its last load: one per row of the table, then the star's.
// Written by the loads alone, which the host makes one at a time.
FileStamp loadedStamps[std::size(iconTable) + 1] = {};

// The host offers no release of a texture, so each load keeps one more for the game's life: a
// file is loaded again only when it is not the one its handle was made from, or that load gave
// null. The stamp is taken before the load, so a change during the load shows at the next one.
void load(std::atomic<stTextureInfo*>& texture, const char* path, FileStamp& loaded) {
    const FileStamp now = fileStampOf(path);
    if (now.present && now == loaded && texture.load(std::memory_order_relaxed) != nullptr) return;
    loaded = now;
    texture.store(hostApi->getRender()->LoadTextureFromFile(path), std::memory_order_release);
}

}  // namespace

void loadWeaponIcons(int32_t announce) {
    std::size_t row = 0;
    for (const IconRow& icon : iconTable) {
        load(weaponIcons[icon.weaponId], icon.path, loadedStamps[row++]);
    }
    load(starIcon, starIconPath, loadedStamps[row]);
    if (announce == 1) {
        hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF,
                                                      "{99ff33}Zorvex: {3399ff}HUD Reloaded");
    }
}

stTextureInfo* weaponIconFor(int32_t weaponId) {
    if (weaponId < 0 || weaponId >= weaponIconCount) return nullptr;
    return weaponIcons[weaponId].load(std::memory_order_acquire);
}
