// Readings of the game's state: virtual operations of the objects behind GAME and PEDSELF,
// fields of the player pool and the local player record, and two fixed game addresses.
// Nothing is cached: every call reads the host variable again and walks its chain anew.
// Object parameters must not be null; the callers test what can be missing.
#pragma once

#include <cstdint>

#include "host/host.h"

// The host variables, read at the moment of the call.
const CGame* currentGame();
const CPed* localPed();

// CGame.
int32_t gameState(const CGame* game);
const void* stockHud(const CGame* game);
void setStockHudElement(const void* hud, int32_t elementId, int32_t shown);
const void* moneySource(const CGame* game);
int32_t money(const void* source);

// CPed and its weapons.
float redValue(const CPed* ped);
float whiteValue(const CPed* ped);
float blueValue(const CPed* ped);
int32_t currentWeaponSlot(const CPed* ped);
const void* weaponInSlot(const CPed* ped, int32_t slot);
int32_t ammoInClip(const void* weapon);
int32_t ammoTotal(const void* weapon);

// The player pool and the local player record.
int32_t localPlayerId(const stPlayerPool* pool);
const void* localPlayer(const stPlayerPool* pool);
int32_t localActive(const void* localPlayerRecord);
int32_t currentWeaponId(const void* localPlayerRecord);

// Fixed game memory.
float orangeValue();
int32_t starCount();
