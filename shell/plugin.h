// The plug-in's host callbacks.
#pragma once

#include "shell/host.h"

void onMainLoop();
void onGameDestroy();
void onHudReloadCommand(HostString params);
void onHudToggleCommand(HostString params);
