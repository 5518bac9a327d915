// The HUD's fonts: one host font for each face and text height the layout has asked for.
#pragma once

#include <cstdint>

#include "host/host.h"

// The font of that face (compared with its case) and height with a 1-pixel outline: made through
// the host the first time the pair is asked for, then kept, as the host's fonts are, for the
// process's life. Start-up and frames ask; a reload never does.
stFontInfo* fontOf(const char* face, int32_t height);
