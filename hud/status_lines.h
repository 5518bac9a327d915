// The panel's second half: weapon icon and ammunition, money, stars, identity and clock.
#pragma once

#include "settings/theme.h"

void drawStatusLines(const Theme& theme);
