// The scene's fields, one row each: everything the host and the game report. The stand-in's
// Scene is made from these rows, and the tools take their flags, checks, defaults and names from
// them: the preview's command line and set:, --describe, the fuzz target and Zorvex Studio.
//
// X(TYPE, MEMBER, DEFAULT, KIND, FLAG, LEAST, GREATEST, NOUN, CHANGE), in the fuzz target's
// decoding order:
//   KIND      how a value is written (SceneKind)
//   FLAG      the preview's flag without its dashes, or nullptr when no flag sets it; width and
//             height share --size
//   LEAST, GREATEST  a whole number's range
//   NOUN      what a whole number of a range narrower than 32 bits is called in an error
//   CHANGE    whether set:FIELD=VALUE may change it between frames
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

// clang-format off
#define ZORVEX_SCENE_FIELDS(X)                                                                    \
    X(int32_t,     width,            1920,    side,     "size",         i32min, i32max, nullptr,     fixed)    \
    X(int32_t,     height,           1080,    side,     "size",         i32min, i32max, nullptr,     fixed)    \
    X(bool,        noGame,           false,   presence, "no-game",      0,      1,      nullptr,     fixed)    \
    X(int32_t,     gameState,        9,       whole,    "game-state",   i32min, i32max, nullptr,     fixed)    \
    X(bool,        sampReady,        true,    onOff,    "samp-ready",   0,      1,      nullptr,     fixed)    \
    X(bool,        menu,             false,   onOff,    "menu",         0,      1,      nullptr,     settable) \
    X(int32_t,     localActive,      1,       whole,    "local-active", i32min, i32max, nullptr,     fixed)    \
    X(int32_t,     beginRender,      0,       whole,    "begin-render", i32min, i32max, nullptr,     fixed)    \
    X(float,       orange,           3123.0f, real,     "orange",       0,      0,      nullptr,     settable) \
    X(float,       blue,             2000.0f, real,     "blue",         0,      0,      nullptr,     settable) \
    X(float,       red,              57.5f,   real,     "red",          0,      0,      nullptr,     settable) \
    X(float,       white,            100.0f,  real,     "white",        0,      0,      nullptr,     settable) \
    X(uint8_t,     weapon,           31,      whole,    "weapon",       0,      255,    "weapon id", settable) \
    X(int32_t,     weaponSlot,       5,       whole,    nullptr,        i32min, i32max, nullptr,     fixed)    \
    X(int32_t,     clip,             30,      whole,    "clip",         i32min, i32max, nullptr,     settable) \
    X(int32_t,     ammo,             150,     whole,    "ammo",         i32min, i32max, nullptr,     settable) \
    X(int32_t,     money,            1500,    whole,    "money",        i32min, i32max, nullptr,     settable) \
    X(int32_t,     stars,            3,       whole,    "stars",        i32min, i32max, nullptr,     settable) \
    X(std::string, name,             "Pilot", text,     "name",         0,      0,      nullptr,     fixed)    \
    X(uint16_t,    id,               12,      whole,    "id",           0,      65535,  "player id", fixed)    \
    X(unsigned,    missing,          0,       missing,  "missing",      0,      0,      nullptr,     fixed)    \
    X(std::string, iconsDir,         ".",     folder,   "icons",        0,      0,      nullptr,     fixed)    \
    X(bool,        initPluginResult, true,    onOff,    nullptr,        0,      1,      nullptr,     fixed)
// clang-format on

namespace standin {

struct Scene;

// The range of a 32-bit whole number, as the rows write it.
constexpr long long i32min = std::numeric_limits<int32_t>::min();
constexpr long long i32max = std::numeric_limits<int32_t>::max();

enum class SceneKind {
    side,      // one side of --size WxH, in whole pixels
    presence,  // a flag without a value: given, the field is true
    onOff,     // 0 or 1
    whole,     // a whole number from LEAST to GREATEST
    real,      // a float; nan and inf are taken
    text,      // any bytes
    missing,   // a comma list of what is null (Missing)
    folder,    // a folder that exists
};

enum class SceneChange { fixed, settable };

// Where a row's value lives in a Scene.
using SceneMember =
    std::variant<bool Scene::*, uint8_t Scene::*, uint16_t Scene::*, int32_t Scene::*,
                 unsigned Scene::*, float Scene::*, std::string Scene::*>;

struct SceneField {
    const char* member;  // the member's name, as in C++
    const char* flag;    // without its dashes; nullptr: no flag
    SceneKind kind;
    long long least, greatest;
    const char* noun;
    SceneChange change;
    SceneMember at;
};

}  // namespace standin
