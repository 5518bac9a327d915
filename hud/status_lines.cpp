// The panel's second half, drawn after the bars: weapon, ammunition, money, stars, identity, clock.
#include "hud/status_lines.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/canvas.h"
#include "hud/icons.h"
#include "hud/layout.h"
#include "hud/motion.h"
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

// One reading of the weapon in hand, walking ped, slot and weapon anew; false when missing.
bool readWeapon(int32_t (*reading)(const void* weapon), int32_t& value) {
    const CPed* ped = localPed();
    if (ped == nullptr) return false;
    const void* weapon = weaponInSlot(ped, currentWeaponSlot(ped));
    if (weapon == nullptr) return false;
    value = reading(weapon);
    return true;
}

// The icon at its place, the side worked out once by the caller.
void drawTexture(const Theme& theme, stTextureInfo* texture, CanvasIcon place, int32_t size,
                 uint32_t tint) {
    const int32_t x = layoutX(theme, place.x);
    const int32_t y = layoutY(theme, place.y);
    hostApi->getRender()->DrawTexture(texture, x, y, size, size, 0.0f, tint);
}

void printAmmunition(const Theme& theme, int32_t weaponId, int32_t clip, int32_t total) {
    char text[24];
    if (showsTotalOnly(weaponId)) {
        std::snprintf(text, sizeof text, "%s", decimalText(total).c_str());
    } else {
        std::snprintf(text, sizeof text, "%s-%s", decimalText(wrappingSub(total, clip)).c_str(),
                      decimalText(clip).c_str());
    }
    printAt(theme, text, theme.colours.text, panelGeometry.ammunition);
}

void drawAmmunition(const Theme& theme, int32_t weaponId) {
    int32_t clip = 0;
    int32_t total;
    if (!showsTotalOnly(weaponId) && !readWeapon(ammoInClip, clip)) return;
    if (!readWeapon(ammoTotal, total)) return;
    printAmmunition(theme, weaponId, clip, total);
}

bool isShown(Visibility visibility, bool changed) {
    return visibility == Visibility::on || (visibility == Visibility::automatic && changed);
}

void drawIcon(const Theme& theme, int32_t weaponId) {
    const CanvasIcon& place = panelGeometry.weaponIcon;
    const int32_t size = layoutIconSide(theme, place.width);
    if (stTextureInfo* icon = weaponIconFor(weaponId)) {
        drawTexture(theme, icon, place, size, theme.colours.icon);
    }
}

// The icon or the ammunition shown on change watch the weapon, its clip and its ammunition, read
// once for the watch and the text.
void drawWatchedWeapon(const Theme& theme, int32_t weaponId) {
    int32_t clip = 0;
    int32_t total = 0;
    const bool hasClip = readWeapon(ammoInClip, clip);
    const bool hasTotal = readWeapon(ammoTotal, total);
    const int32_t values[] = {weaponId, hasClip, clip, hasTotal, total};
    const bool changed = changedLately(theme, Watched::weapon, values, std::size(values));
    if (isShown(theme.show.icon, changed)) drawIcon(theme, weaponId);
    if (!isShown(theme.show.ammo, changed) || weaponId <= 15) return;
    if (hasTotal && (hasClip || showsTotalOnly(weaponId))) {
        printAmmunition(theme, weaponId, clip, total);
    }
}

void drawWeapon(const Theme& theme) {
    const Visibility icon = theme.show.icon;
    const Visibility ammo = theme.show.ammo;
    if (icon == Visibility::off && ammo == Visibility::off) return;
    const stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return;
    const void* local = localPlayer(pool);
    if (local == nullptr) return;
    const int32_t weaponId = currentWeaponId(local);
    if (icon == Visibility::automatic || ammo == Visibility::automatic) {
        return drawWatchedWeapon(theme, weaponId);
    }
    if (icon == Visibility::on) drawIcon(theme, weaponId);
    if (ammo == Visibility::on && weaponId > 15) drawAmmunition(theme, weaponId);
}

void drawMoney(const Theme& theme) {
    if (theme.show.money == Visibility::off) return;
    const bool watched = theme.show.money == Visibility::automatic;
    const CGame* game = currentGame();
    const void* source = game != nullptr ? moneySource(game) : nullptr;
    // Shown on change, a missing money source is a value of its own.
    const int32_t amount = source != nullptr ? money(source) : 0;
    const int32_t values[] = {source != nullptr, amount};
    if (watched && !changedLately(theme, Watched::money, values, std::size(values))) return;
    if (source == nullptr) return;
    const std::string text = "$" + decimalText(amount);
    const OwnColour& negative = theme.colours.moneyNegative;
    printAt(theme, text.c_str(), amount < 0 && negative.set ? negative.colour : theme.colours.money,
            panelGeometry.money);
}

void drawStars(const Theme& theme) {
    if (theme.show.stars == Visibility::off) return;
    if (theme.show.stars == Visibility::automatic) {
        const int32_t count = starCount();
        if (!changedLately(theme, Watched::stars, &count, 1)) return;
    }
    const CanvasIconRow& row = panelGeometry.stars;
    const int32_t size = layoutIconSide(theme, row.first.width);
    // Read once: a reload on another thread may replace it, or clear it, mid-row.
    stTextureInfo* const star = starIcon.load(std::memory_order_acquire);
    if (star == nullptr) return;
    // starCount is read again for every star.
    for (int32_t i = 0; i < maxStars && i < starCount(); ++i) {
        CanvasIcon place = row.first;
        place.x += row.step * static_cast<float>(i);
        drawTexture(theme, star, place, size, theme.colours.star);
    }
}

void drawIdentity(const Theme& theme) {
    if (!theme.show.name) return;
    stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return;
    const int32_t id = localPlayerId(pool);
    const char* name = pool->GetPlayerName(id);
    // The name is data, never a format; snprintf cuts the line at 255 bytes.
    char text[256];
    std::snprintf(text, sizeof text, "%s[%d]", name != nullptr ? name : "", static_cast<int>(id));
    printAt(theme, text, theme.colours.text, panelGeometry.identity);
}

#if defined(ZORVEX_CLOCK)
void drawClock(const Theme& theme) {
    if (!theme.show.clock) return;
    const std::string text = clockText(theme.twelveHour, theme.seconds);
    printAt(theme, text.c_str(), theme.colours.text, panelGeometry.clock);
}
#endif

}  // namespace

void drawStatusLines(const Theme& theme) {
    drawWeapon(theme);
    drawMoney(theme);
    drawStars(theme);
    drawIdentity(theme);
#if defined(ZORVEX_CLOCK)
    drawClock(theme);
#endif
}
