// The per-frame drawing entry, bound to the Direct3D 9 device's Present, and the panel's switch.
#pragma once

bool onPresent(const void* sourceRect, const void* destRect, void* destWindow,
               const void* dirtyRegion);

// A hidden panel's frame opens and closes the render bracket and draws nothing. Set by the toggle
// command on its thread, read by frames on theirs.
void hidePanel(bool hidden);
bool panelHidden();
