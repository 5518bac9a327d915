// The per-frame drawing entry, bound to the Direct3D 9 device's Present.
#pragma once

bool onPresent(const void* sourceRect, const void* destRect, void* destWindow,
               const void* dirtyRegion);
