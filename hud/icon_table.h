// The weapon icon files, in load order. Ids 19 to 21 have no icon; 44 and 45 share a file.
#pragma once

#include <cstdint>

// Pairs each weapon id with its image file, as constant data that loadWeaponIcons walks from first
// row to last. A row's position picks its stamp in loadedStamps while its id picks its texture
// slot, and the two part after the gap in the ids: id 22 is row 19, counting from 0. The star is
// loaded after the rows.
struct IconRow {
    // Indexes weaponIcons unchecked during a load, so it must stay from 0 to weaponIconCount - 1.
    int32_t weaponId;
    // Goes as it stands to both fileStampOf and the host's load. Off Windows, a path of 512
    // characters or more gets no stamp, so its file would be loaded again at every reload.
    const char* path;
};

// loadedStamps takes its size from this array, so a new row gets its stamp without a change there.
// Give each id one row: a second would store its texture over the first's. The file that 44 and 45
// share is loaded once for each, with separate stamps and handles.
constexpr IconRow iconTable[] = {
    {0, "SAMPFUNCS\\weapons_icons\\fist.png"},
    {1, "SAMPFUNCS\\weapons_icons\\brassknuckleicon.png"},
    {2, "SAMPFUNCS\\weapons_icons\\golfclubicon.png"},
    {3, "SAMPFUNCS\\weapons_icons\\nitestickicon.png"},
    {4, "SAMPFUNCS\\weapons_icons\\knifecuricon.png"},
    {5, "SAMPFUNCS\\weapons_icons\\baticon.png"},
    {6, "SAMPFUNCS\\weapons_icons\\shovelicon.png"},
    {7, "SAMPFUNCS\\weapons_icons\\poolcueicon.png"},
    {8, "SAMPFUNCS\\weapons_icons\\katanaicon.png"},
    {9, "SAMPFUNCS\\weapons_icons\\chnsawicon.png"},
    {10, "SAMPFUNCS\\weapons_icons\\pd.png"},
    {11, "SAMPFUNCS\\weapons_icons\\sv.png"},
    {12, "SAMPFUNCS\\weapons_icons\\lb.png"},
    {13, "SAMPFUNCS\\weapons_icons\\wd.png"},
    {14, "SAMPFUNCS\\weapons_icons\\floweraicon.png"},
    {15, "SAMPFUNCS\\weapons_icons\\caneicon.png"},
    {16, "SAMPFUNCS\\weapons_icons\\grenadeicon.png"},
    {17, "SAMPFUNCS\\weapons_icons\\teargasicon.png"},
    {18, "SAMPFUNCS\\weapons_icons\\molotovicon.png"},
    {22, "SAMPFUNCS\\weapons_icons\\colt45icon.png"},
    {23, "SAMPFUNCS\\weapons_icons\\silencedicon.png"},
    {24, "SAMPFUNCS\\weapons_icons\\desert_eagleicon.png"},
    {25, "SAMPFUNCS\\weapons_icons\\chromegunicon.png"},
    {26, "SAMPFUNCS\\weapons_icons\\sawnofficon.png"},
    {27, "SAMPFUNCS\\weapons_icons\\shotgspaicon.png"},
    {28, "SAMPFUNCS\\weapons_icons\\micro_uziicon.png"},
    {29, "SAMPFUNCS\\weapons_icons\\mp5lngicon.png"},
    {30, "SAMPFUNCS\\weapons_icons\\ak47icon.png"},
    {31, "SAMPFUNCS\\weapons_icons\\m4icon.png"},
    {32, "SAMPFUNCS\\weapons_icons\\tec9icon.png"},
    {33, "SAMPFUNCS\\weapons_icons\\cuntgunicon.png"},
    {34, "SAMPFUNCS\\weapons_icons\\snipericon.png"},
    {35, "SAMPFUNCS\\weapons_icons\\rocketlaicon.png"},
    {36, "SAMPFUNCS\\weapons_icons\\heatseekicon.png"},
    {37, "SAMPFUNCS\\weapons_icons\\flameicon.png"},
    {38, "SAMPFUNCS\\weapons_icons\\minigunicon.png"},
    {39, "SAMPFUNCS\\weapons_icons\\satchelicon.png"},
    {40, "SAMPFUNCS\\weapons_icons\\bombicon.png"},
    {41, "SAMPFUNCS\\weapons_icons\\spraycanicon.png"},
    {42, "SAMPFUNCS\\weapons_icons\\fire_exicon.png"},
    {43, "SAMPFUNCS\\weapons_icons\\cameraicon.png"},
    {44, "SAMPFUNCS\\weapons_icons\\nvgogglesicon.png"},
    {45, "SAMPFUNCS\\weapons_icons\\nvgogglesicon.png"},
    {46, "SAMPFUNCS\\weapons_icons\\paraicon.png"},
};

// Has no weapon id to index by: its handle goes to starIcon and its stamp to loadedStamps[44], the
// entry after the 44 rows.
constexpr const char* starIconPath = "SAMPFUNCS\\weapons_icons\\star.png";

// One texture per id from 0 to 46; 19 to 21 stay empty.
constexpr int32_t weaponIconCount = 47;
