// The weapon icon set: one texture per weapon id that has an icon, and the star.
#pragma once

#include <cstdint>

#include "shell/host.h"

extern stTextureInfo* starIcon;

// Loads all 45 icon files through the host; announce 1 also posts the reload notice.
void loadWeaponIcons(int32_t announce);

// The icon of a weapon id, or null for ids without one (19 to 21, below 0, above 46).
stTextureInfo* weaponIconFor(int32_t weaponId);
