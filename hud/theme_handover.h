// The theme's hand-over from the commands' thread to the frames: the reader's theme is published
// here, and each frame takes the one in force at its start.
#pragma once

#include "settings/theme.h"

// Makes the theme the one the next frame takes. Called by start-up and by a reload, one at a
// time, on the thread that runs the commands; frames may run meanwhile on another.
void publishTheme(const Theme& theme);

// The theme in force, with opacity applied to its colours, held for the frame until
// releaseFrameTheme: no reload changes it meanwhile, and neither call locks or allocates. Frames
// take it one at a time, on one thread or on several in turn.
const Theme& takeFrameTheme();
void releaseFrameTheme();
// Which publishing the frame's theme came from, counted from 1: another number means another
// theme, or the same one read again by a reload.
unsigned frameThemeNumber();
