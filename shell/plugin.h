// The plug-in's long-lived state and its host callbacks.
#pragma once

#include "shell/host.h"

extern SAMPFUNCS* hostApi;   // created during static initialisation, never destroyed
extern stFontInfo* hudFont;  // created once by start-up; null if the host gave none

void onMainLoop();
void onGameDestroy();
void onHudReloadCommand(HostString params);
