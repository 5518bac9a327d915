// What the element table (hud/panel_elements.cpp) calls: each element's draw function and each
// shared reading's rule, and the frame's readings they pass between them. Every call is made in
// a frame that draws the panel, in the order the table gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hud/motion.h"
#include "hud/panel_elements.h"
#include "settings/theme.h"

// A bar as the frame read it.
struct BarReading {
    bool read = false;    // false: no ped, or a white value of zero or below: not drawn
    int32_t number = 0;   // printed beside the bar
    int32_t width = 0;    // in canvas units: a third of its length
    bool warned = false;  // drawn in the warning colour in this frame
    Trail trail;
};

// A value of the weapon in hand, read when first asked for and then kept for the frame.
struct AmmoReading {
    bool asked = false;
    bool present = false;  // false: ped, weapon slot or weapon missing
    int32_t value = 0;
};

struct WeaponReading {
    int32_t id = 0;
    AmmoReading clip;
    AmmoReading total;
};

struct PanelReadings {
    BarReading bars[barCount];
    WeaponReading weapon;
    bool hasMoney = false;  // false: no game or no money source
    int32_t money = 0;
};

// One frame's drawing of the panel.
struct PanelFrame {
    const Theme& theme;
    bool motion;  // a motion key is on: trails, warnings and watches are followed
    PanelReadings read;
};

// Each element's draw function: the element's part `part` (its bar, for the bars and their
// numbers; 0 for the others), drawn from what its shared reading read.
// clang-format off
#define ZORVEX_ELEMENT_DRAW(key, reportName, numbered, reading, draw) \
    void draw(PanelFrame& frame, PanelElement element, int part);
ZORVEX_PANEL_ELEMENTS(ZORVEX_ELEMENT_DRAW)
#undef ZORVEX_ELEMENT_DRAW
// clang-format on

// Where the theme moves the element in the fit layout.
const Place& placeOf(const Theme& theme, PanelElement element);

// Each shared reading: reading one part, false when it has nothing to draw; the values its auto
// watches, read when an element of it is auto (at most mostWatchedValues); and, for the bars,
// what is forgotten when none of its elements is drawn.
bool readBar(PanelFrame& frame, int bar);
std::size_t watchedBarValues(PanelFrame& frame, int32_t* values);
void dropBars(PanelFrame& frame);
bool readWeaponInHand(PanelFrame& frame, int part);
std::size_t watchedWeaponValues(PanelFrame& frame, int32_t* values);
bool readMoney(PanelFrame& frame, int part);
std::size_t watchedMoneyValues(PanelFrame& frame, int32_t* values);
std::size_t watchedStarValues(PanelFrame& frame, int32_t* values);
