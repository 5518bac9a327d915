// Where the panel's elements stand on the 640 x 448 canvas: each member is the places of the
// element of the same name (hud/panel_elements.h), the one table the elements draw from. The
// theme's layout turns each value into pixels (hud/layout.h); the bars' height and border are
// pixels already and are not here.
#pragma once

#include "hud/canvas.h"

// A row of icons from first, each step to the right of the one before.
struct CanvasIconRow {
    CanvasIcon first;
    float step;
};

// Four of a kind, one for each bar in the panel's order: orange, blue, red, white.
struct BarRow {
    CanvasPoint of[4];
};

// The panel spans canvas x 500 to 635 and y 5 to 95.
struct PanelGeometry {
    CanvasBox background{500, 5, 135, 90};
    BarRow numbers{{{617, 10}, {617, 20}, {617, 30}, {617, 40}}};
    BarRow bars{{{550, 12}, {550, 22}, {550, 32}, {550, 42}}};  // each bar's own corner
    CanvasIcon icon{503, 19, 128};
    CanvasPoint ammo{505, 71};
    CanvasPoint money{550, 51};
    CanvasIconRow stars{{550, 62, 32}, 13};
    CanvasPoint name{505, 80};   // the identity line
    CanvasPoint clock{600, 80};  // the clock build's
};

constexpr PanelGeometry panelGeometry{};
