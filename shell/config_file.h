// zorvex.ini beside the plug-in: the player's settings, read at start-up and on every reload.
#pragma once

#include "shell/config.h"

// Reads the file beside the plug-in's own module, publishes its theme for the frames that follow
// and names its first problem in one chat notice. No file: nothing said, the defaults. Returns
// what it read, for what start-up alone takes from it.
Config applyConfigFile();
