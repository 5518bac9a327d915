// The plug-in's host callbacks.
#pragma once

#include "host/host.h"

void onMainLoop();
void onGameDestroy();
void onHudReloadCommand(HostString params);
void onHudToggleCommand(HostString params);
