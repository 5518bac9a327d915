// zorvex.ini beside the plug-in: the player's settings, read once at start-up.
#pragma once

// Reads the file beside the plug-in's own module, hands its layout to the HUD and names its first
// problem in one chat notice. No file: nothing read, nothing said, the defaults.
void applyConfigFile();
