// What the panel remembers from one drawn frame to the next when a motion key asks for it: each
// bar's trail and warning, and when each watched value last changed. There is one state, touched
// by frames only, one at a time: no lock and no allocation. A frame that does not draw the panel
// forgets it, and so does a frame with a theme published since (start-up, a reload).
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/theme.h"

// Whether a key asks the frames to keep a state and to read the clock: the trail, a warning, or
// an element shown on change.
bool usesMotion(const Theme& theme);

// The start of a frame that draws the panel with motion on, at the clock's reading `now`: the
// state of the frames before is kept when they drew with the same theme, forgotten otherwise.
void beginMotionFrame(uint64_t now, unsigned themeNumber);
// The panel was not drawn, or drawn without motion: the next drawn frame starts afresh.
void forgetMotion();

// The four bars by their place in the panel.
enum class BarName { orange, blue, red, white };
constexpr int barCount = 4;

// The trail of a bar read in this frame with canvas width `width`: whether one runs after this
// frame's update, and its end in canvas units.
struct Trail {
    bool runs = false;
    double end = 0;
};
Trail followTrail(const Theme& theme, BarName bar, int32_t width);
// Whether a bar read in this frame shows the warning colour now; `warned` is whether it has a
// warning and its number is at or below it.
bool showsWarning(const Theme& theme, BarName bar, bool warned);
// A bar whose value this frame did not read, or that had no width: its trail and warning end.
void dropBar(BarName bar);

// The values an element set to auto watches.
enum class Watched { bars, weapon, money, stars };
constexpr int watchedCount = 4;
constexpr std::size_t mostWatchedValues = 5;
// Notes this drawn frame's values (at most mostWatchedValues) and tells whether they last changed
// less than auto_ms ago; the first drawn frame counts as a change.
bool changedLately(const Theme& theme, Watched watched, const int32_t* values, std::size_t count);
