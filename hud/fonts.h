// The HUD's fonts: one host font for each text height the layout has asked for.
#pragma once

#include <cstdint>

#include "host/host.h"

// The "Consolas" font of that height with a 1-pixel outline: made through the host the first
// time the height is asked for, then kept, as the host's fonts are, for the process's life.
// Start-up and frames ask; a reload never does.
stFontInfo* fontOfHeight(int32_t height);
