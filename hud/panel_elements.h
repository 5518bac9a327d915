// The panel's elements, one row each, in drawing order: the one list the frame draws, and plain
// data for the tools that name what was drawn (the layout report, Studio). A row gives:
// - the element's name: its [show] key, its places' member in hud/panel_geometry.h and its
//   switch in Shown (settings/theme.h);
// - the name the layout report and Studio give what it draws, with the part's number from 1
//   after it when it draws several ("bar 2", "star 3");
// - the reading it shares with the other elements that watch the same values: an element that
//   reads one of its own (`own`) cannot be auto; one that shares a reading may be, and is then
//   shown for a while after any of those values changes;
// - its draw function (hud/element_draws.h), which the plug-in alone takes.
// Elements that share a reading stand next to each other and are drawn part by part: each bar's
// number, then its trail and box, before the next bar's.
#pragma once

#include <cstddef>

// clang-format off
#define ZORVEX_PANEL_ELEMENTS(element)                                              \
    element(background, "background box", false, own,    drawBackgroundBox)         \
    element(numbers,    "number",         true,  bars,   drawBarNumber)             \
    element(bars,       "bar",            true,  bars,   drawBarBox)                \
    element(icon,       "weapon icon",    false, weapon, drawWeaponIcon)            \
    element(ammo,       "ammunition",     false, weapon, drawAmmunition)            \
    element(money,      "money",          false, money,  drawMoney)                 \
    element(stars,      "star",           true,  stars,  drawStarRow)               \
    element(name,       "name",           false, own,    drawIdentity)              \
    element(clock,      "clock",          false, own,    drawClock)
// clang-format on

enum class PanelElement {
#define ZORVEX_ELEMENT_ENUM(key, reportName, numbered, reading, draw) key,
    ZORVEX_PANEL_ELEMENTS(ZORVEX_ELEMENT_ENUM)
#undef ZORVEX_ELEMENT_ENUM
};

// The values elements share a reading of; `own` is none: each such element reads for itself.
enum class SharedReading { own, bars, weapon, money, stars };

struct PanelElementName {
    const char* key;         // in [show]
    const char* reportName;  // what the layout report and Studio call what it draws
    bool numbered;           // each part drawn is named with its number: "bar 1" to "bar 4"
    SharedReading reading;
};

constexpr PanelElementName panelElementNames[] = {
#define ZORVEX_ELEMENT_NAME(key, reportName, numbered, reading, draw) \
    {#key, reportName, numbered, SharedReading::reading},
    ZORVEX_PANEL_ELEMENTS(ZORVEX_ELEMENT_NAME)
#undef ZORVEX_ELEMENT_NAME
};

constexpr std::size_t panelElementCount = sizeof panelElementNames / sizeof panelElementNames[0];

// Whether the element's [show] key takes auto.
constexpr bool canBeAuto(PanelElement element) {
    return panelElementNames[static_cast<std::size_t>(element)].reading != SharedReading::own;
}

struct Theme;

// The plug-in's: draws every element of the table in order, as the theme shows it; `motion` when
// a motion key is on (hud/motion.h).
void drawPanelElements(const Theme& theme, bool motion);
