// The weapon icon set: one texture per weapon id that has an icon, and the star.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/host.h"

// A reload may store a new handle while a frame on another thread reads the old one: each handle
// is published with release and read with acquire, so a frame that sees a handle also sees the
// texture the host made behind it.
extern std::atomic<stTextureInfo*> starIcon;

// Loads the 45 icon files through the host, each unless it is unchanged since its last load
// (hud/icons.cpp); announce 1 also posts the reload notice.
void loadWeaponIcons(int32_t announce);

// The icon of a weapon id, or null for ids without one (19 to 21, below 0, above 46).
stTextureInfo* weaponIconFor(int32_t weaponId);
