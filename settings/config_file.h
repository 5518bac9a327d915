// zorvex.ini beside the plug-in: the player's settings, read at start-up and on every reload.
#pragma once

#include "settings/config.h"

// Reads the file beside the plug-in's own module and names its first problem in one chat notice.
// No file: nothing said, the defaults.
Config loadConfigFile();
