// The panel's second half, drawn after the bars: weapon icon, ammunition, money, stars and the
// identity line, and the readings the weapon, the money and the stars share.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/canvas.h"
#include "hud/element_draws.h"
#include "hud/icons.h"
#include "hud/layout.h"
#include "hud/panel_geometry.h"
#include "hud/print.h"

namespace {

// The eighth star would start at canvas x 641, past the screen's edge.
constexpr int32_t maxStars = 7;

// Weapons whose ammunition shows as one total rather than "rest-clip".
bool showsTotalOnly(int32_t weaponId) {
    // clang-format off
    switch (weaponId) {
        case 16: case 17: case 18: case 25: case 33: case 34:
        case 35: case 36: case 38: case 39: case 40: case 46:
            return true;
        default:
            return false;
    }
    // clang-format on
}

// One value of the weapon in hand, walking ped, weapon slot and weapon anew the first time it is
// asked for in the frame; false when one is missing.
bool ammoOf(AmmoReading& ammo, int32_t (*reading)(const void* weapon)) {
    if (!ammo.asked) {
        ammo.asked = true;
        const CPed* ped = localPed();
        const void* weapon = ped != nullptr ? weaponInSlot(ped, currentWeaponSlot(ped)) : nullptr;
        ammo.present = weapon != nullptr;
        if (ammo.present) ammo.value = reading(weapon);
    }
    return ammo.present;
}

// The icon at its place, the side worked out once by the caller.
void drawTexture(const Theme& theme, stTextureInfo* texture, CanvasIcon place, const Place& moved,
                 int32_t size, uint32_t tint) {
    const int32_t x = layoutX(theme, place.x, moved);
    const int32_t y = layoutY(theme, place.y, moved);
    hostApi->getRender()->DrawTexture(texture, x, y, size, size, 0.0f, tint);
}

}  // namespace

bool readWeaponInHand(PanelFrame& frame, int) {
    const stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return false;
    const void* local = localPlayer(pool);
    if (local == nullptr) return false;
    frame.read.weapon.id = currentWeaponId(local);
    return true;
}

// The weapon, its clip and its ammunition.
std::size_t watchedWeaponValues(PanelFrame& frame, int32_t* values) {
    WeaponReading& weapon = frame.read.weapon;
    const bool hasClip = ammoOf(weapon.clip, ammoInClip);
    const bool hasTotal = ammoOf(weapon.total, ammoTotal);
    const int32_t watched[] = {weapon.id, hasClip, weapon.clip.value, hasTotal, weapon.total.value};
    std::copy(std::begin(watched), std::end(watched), values);
    return std::size(watched);
}

// A missing money source is a value of its own.
bool readMoney(PanelFrame& frame, int) {
    const CGame* game = currentGame();
    const void* source = game != nullptr ? moneySource(game) : nullptr;
    frame.read.hasMoney = source != nullptr;
    frame.read.money = source != nullptr ? money(source) : 0;
    return frame.read.hasMoney;
}

std::size_t watchedMoneyValues(PanelFrame& frame, int32_t* values) {
    values[0] = frame.read.hasMoney;
    values[1] = frame.read.money;
    return 2;
}

std::size_t watchedStarValues(PanelFrame&, int32_t* values) {
    values[0] = starCount();
    return 1;
}

void drawWeaponIcon(PanelFrame& frame, PanelElement element, int) {
    const Theme& theme = frame.theme;
    const CanvasIcon& place = panelGeometry.icon;
    const int32_t size = layoutIconSide(theme, place.width);
    if (stTextureInfo* icon = weaponIconFor(frame.read.weapon.id)) {
        drawTexture(theme, icon, place, placeOf(theme, element), size, theme.colours.icon);
    }
}

// Fists and melee weapons (ids 0 to 15) show none; a weapon shown as a total needs no clip.
void drawAmmunition(PanelFrame& frame, PanelElement element, int) {
    WeaponReading& weapon = frame.read.weapon;
    if (weapon.id <= 15) return;
    const bool totalOnly = showsTotalOnly(weapon.id);
    if (!totalOnly && !ammoOf(weapon.clip, ammoInClip)) return;
    if (!ammoOf(weapon.total, ammoTotal)) return;
    const int32_t clip = weapon.clip.value;
    const int32_t total = weapon.total.value;
    char text[24];
    if (totalOnly) {
        std::snprintf(text, sizeof text, "%s", decimalText(total).c_str());
    } else {
        std::snprintf(text, sizeof text, "%s-%s", decimalText(wrappingSub(total, clip)).c_str(),
                      decimalText(clip).c_str());
    }
    printAt(frame.theme, text, frame.theme.colours.text, panelGeometry.ammo,
            placeOf(frame.theme, element));
}

void drawMoney(PanelFrame& frame, PanelElement element, int) {
    const std::string text = "$" + decimalText(frame.read.money);
    printAt(frame.theme, text.c_str(), frame.theme.colours.money, panelGeometry.money,
            placeOf(frame.theme, element));
}

void drawStarRow(PanelFrame& frame, PanelElement element, int) {
    const Theme& theme = frame.theme;
    const Place& moved = placeOf(theme, element);
    const CanvasIconRow& row = panelGeometry.stars;
    const int32_t size = layoutIconSide(theme, row.first.width);
    // Read once: a reload on another thread may replace it, or clear it, mid-row.
    stTextureInfo* const star = starIcon.load(std::memory_order_acquire);
    if (star == nullptr) return;
    // starCount is read again for every star.
    for (int32_t i = 0; i < maxStars && i < starCount(); ++i) {
        CanvasIcon place = row.first;
        place.x += row.step * static_cast<float>(i);
        drawTexture(theme, star, place, moved, size, theme.colours.star);
    }
}

void drawIdentity(PanelFrame& frame, PanelElement element, int) {
    stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return;
    const int32_t id = localPlayerId(pool);
    const char* name = pool->GetPlayerName(id);
    // The name is data, never a format; snprintf cuts the line at 255 bytes.
    char text[256];
    std::snprintf(text, sizeof text, "%s[%d]", name != nullptr ? name : "", static_cast<int>(id));
    printAt(frame.theme, text, frame.theme.colours.text, panelGeometry.name,
            placeOf(frame.theme, element));
}
