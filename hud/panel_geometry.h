// Where the panel's parts stand on the 640 x 448 canvas, in drawing order: the one table the frame
// and the status lines draw from. The theme's layout turns each value into pixels (hud/layout.h);
// the bars' height and border are pixels already and are not here.
#pragma once

#include "hud/canvas.h"

// A bar's number and the bar's own corner; the bar's width follows from its reading.
struct BarPlaces {
    CanvasPoint number;
    CanvasPoint bar;
};

// A row of icons from first, each step to the right of the one before.
struct CanvasIconRow {
    CanvasIcon first;
    float step;
};

// The panel spans canvas x 500 to 635 and y 5 to 95.
struct PanelGeometry {
    CanvasBox background{500, 5, 135, 90};
    BarPlaces orange{{617, 10}, {550, 12}};
    BarPlaces blue{{617, 20}, {550, 22}};
    BarPlaces red{{617, 30}, {550, 32}};
    BarPlaces white{{617, 40}, {550, 42}};
    CanvasIcon weaponIcon{503, 19, 128};
    CanvasPoint ammunition{505, 71};
    CanvasPoint money{550, 51};
    CanvasIconRow stars{{550, 62, 32}, 13};
    CanvasPoint identity{505, 80};
    CanvasPoint clock{600, 80};  // the clock build's
};

constexpr PanelGeometry panelGeometry{};
