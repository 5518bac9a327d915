// Which art each icon file shows: for every file of the plug-in's icon table and the star, the
// icon or two icons of the set that draw it, and how they are turned, mirrored, cropped and
// placed. Every firearm points right, muzzle level, grip down. Why each icon was chosen, by its
// picture: docs/icons.md, whose table follows this one (a test holds them together).
#pragma once

#include <cstdint>

namespace icons {

// A rectangle of an icon's square (the set draws in 512 x 512) after it is turned and mirrored,
// left, top, right, bottom. The whole square, the default, cuts nothing: what a turn moves out of
// it is still drawn.
struct Crop {
    double x0 = 0, y0 = 0, x1 = 512, y1 = 512;
    bool operator==(const Crop&) const = default;
};

// One icon of the set as a layer of the picture.
struct Layer {
    const char* icon = nullptr;  // its name in the set; null: no layer
    double turn = 0;             // degrees clockwise about the square's centre, after mirroring
    bool mirror = false;         // flipped left to right
    Crop crop = {};              // the part of the turned square that is drawn
    // Where the crop's centre sits and how long its longer side is, in a square of side 1 that
    // holds the row's layers; the layers together are then fitted to the picture.
    double x = 0.5, y = 0.5, size = 1;
};

enum class Fill { white, gold };

struct ArtRow {
    int32_t weaponId;  // the first id that loads the file
    const char* path;  // as hud/icon_table.h (or starIconPath) spells it
    Layer art;
    Layer extra = {};  // drawn over `art`
    Fill fill = Fill::white;
};

// clang-format off
inline constexpr ArtRow artTable[] = {
    {0, "SAMPFUNCS\\weapons_icons\\fist.png", {.icon = "fist"}},
    {1, "SAMPFUNCS\\weapons_icons\\brassknuckleicon.png", {.icon = "brass-knuckles"}},
    {2, "SAMPFUNCS\\weapons_icons\\golfclubicon.png", {.icon = "telescopic-baton", .turn = 180},
        {.icon = "golf-tee", .x = 0.75, .y = 0.75, .size = 0.45}},
    {3, "SAMPFUNCS\\weapons_icons\\nitestickicon.png", {.icon = "baton"}},
    {4, "SAMPFUNCS\\weapons_icons\\knifecuricon.png", {.icon = "bowie-knife"}},
    {5, "SAMPFUNCS\\weapons_icons\\baticon.png", {.icon = "baseball-bat"}},
    {6, "SAMPFUNCS\\weapons_icons\\shovelicon.png", {.icon = "trench-spade"}},
    {7, "SAMPFUNCS\\weapons_icons\\poolcueicon.png", {.icon = "straight-pipe"},
        {.icon = "pool-triangle", .x = 0.3, .y = 0.72, .size = 0.45}},
    {8, "SAMPFUNCS\\weapons_icons\\katanaicon.png", {.icon = "katana"}},
    {9, "SAMPFUNCS\\weapons_icons\\chnsawicon.png", {.icon = "chainsaw"}},
    {10, "SAMPFUNCS\\weapons_icons\\pd.png", {.icon = "lipstick"}},
    {11, "SAMPFUNCS\\weapons_icons\\sv.png", {.icon = "flashlight"}},
    {12, "SAMPFUNCS\\weapons_icons\\lb.png", {.icon = "vibrating-ball"}},
    {13, "SAMPFUNCS\\weapons_icons\\wd.png", {.icon = "present"}},
    {14, "SAMPFUNCS\\weapons_icons\\floweraicon.png", {.icon = "flowers"}},
    {15, "SAMPFUNCS\\weapons_icons\\caneicon.png", {.icon = "wood-stick"}},
    {16, "SAMPFUNCS\\weapons_icons\\grenadeicon.png", {.icon = "flash-grenade", .turn = -30}},
    {17, "SAMPFUNCS\\weapons_icons\\teargasicon.png", {.icon = "smoke-bomb"}},
    {18, "SAMPFUNCS\\weapons_icons\\molotovicon.png", {.icon = "molotov"}},
    {22, "SAMPFUNCS\\weapons_icons\\colt45icon.png", {.icon = "colt-m1911"}},
    {23, "SAMPFUNCS\\weapons_icons\\silencedicon.png", {.icon = "glock"},
        {.icon = "straight-pipe", .turn = 45, .x = 1.05, .y = 0.3, .size = 0.5}},
    {24, "SAMPFUNCS\\weapons_icons\\desert_eagleicon.png", {.icon = "desert-eagle"}},
    {25, "SAMPFUNCS\\weapons_icons\\chromegunicon.png", {.icon = "musket", .turn = 45}},
    {26, "SAMPFUNCS\\weapons_icons\\sawnofficon.png", {.icon = "sawed-off-shotgun", .turn = 35}},
    {27, "SAMPFUNCS\\weapons_icons\\shotgspaicon.png", {.icon = "musket", .turn = 45},
        {.icon = "shotgun-rounds", .x = 0.2, .y = 0.8, .size = 0.4}},
    {28, "SAMPFUNCS\\weapons_icons\\micro_uziicon.png", {.icon = "uzi"}},
    {29, "SAMPFUNCS\\weapons_icons\\mp5lngicon.png", {.icon = "mp5", .turn = 45}},
    {30, "SAMPFUNCS\\weapons_icons\\ak47icon.png", {.icon = "ak47", .turn = 45}},
    {31, "SAMPFUNCS\\weapons_icons\\m4icon.png", {.icon = "famas", .turn = 45}},
    {32, "SAMPFUNCS\\weapons_icons\\tec9icon.png", {.icon = "tec-9"}},
    {33, "SAMPFUNCS\\weapons_icons\\cuntgunicon.png", {.icon = "winchester-rifle", .turn = 40}},
    {34, "SAMPFUNCS\\weapons_icons\\snipericon.png", {.icon = "winchester-rifle", .turn = 40},
        {.icon = "telescope", .x = 0.5, .y = 0.3, .size = 0.3}},
    {35, "SAMPFUNCS\\weapons_icons\\rocketlaicon.png",
        {.icon = "missile-launcher", .turn = 34, .crop = {-110, 120, 622, 320}}},
    {36, "SAMPFUNCS\\weapons_icons\\heatseekicon.png",
        {.icon = "missile-launcher", .turn = 34, .crop = {-110, 120, 622, 320}},
        {.icon = "crosshair", .x = 0.8, .y = 0.2, .size = 0.35}},
    {37, "SAMPFUNCS\\weapons_icons\\flameicon.png", {.icon = "flamethrower", .turn = 40}},
    {38, "SAMPFUNCS\\weapons_icons\\minigunicon.png", {.icon = "minigun"}},
    {39, "SAMPFUNCS\\weapons_icons\\satchelicon.png", {.icon = "hand-bag"}},
    {40, "SAMPFUNCS\\weapons_icons\\bombicon.png", {.icon = "detonator"}},
    {41, "SAMPFUNCS\\weapons_icons\\spraycanicon.png", {.icon = "spray"}},
    {42, "SAMPFUNCS\\weapons_icons\\fire_exicon.png", {.icon = "fire-extinguisher"}},
    {43, "SAMPFUNCS\\weapons_icons\\cameraicon.png", {.icon = "photo-camera"}},
    {44, "SAMPFUNCS\\weapons_icons\\nvgogglesicon.png", {.icon = "steampunk-goggles"}},
    {46, "SAMPFUNCS\\weapons_icons\\paraicon.png", {.icon = "parachute"}},
    {-1, "SAMPFUNCS\\weapons_icons\\star.png", {.icon = "round-star"}, {}, Fill::gold},
};
// clang-format on

}  // namespace icons
