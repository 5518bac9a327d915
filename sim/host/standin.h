// The stand-in host framework and game: what tests and tools drive. It implements the host
// interface the plug-in imports, the game objects behind GAME and PEDSELF, the fixed game
// memory, and records every call the plug-in makes as a trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sim/host/scene_fields.h"

#if defined(_WIN32) && defined(ZORVEX_BUILDING_HOST)
#define STANDIN_API __declspec(dllexport)
#elif defined(_WIN32)
#define STANDIN_API __declspec(dllimport)
#else
#define STANDIN_API __attribute__((visibility("default")))
#endif

namespace standin {

// What the host or the game hands back as null.
enum Missing : unsigned {
    missingPool = 1u << 0,    // getPlayers
    missingLocal = 1u << 1,   // the pool's local player record
    missingPed = 1u << 2,     // PEDSELF
    missingWeapon = 1u << 3,  // weaponInSlot
    missingMoney = 1u << 4,   // moneySource
    missingHud = 1u << 5,     // stockHud
    missingFont = 1u << 6,    // CreateNewFont
    missingName = 1u << 7,    // GetPlayerName
    missingGame = 1u << 8,    // GAME, once start-up has run
};

// Everything the host and the game report, one member per row of ZORVEX_SCENE_FIELDS
// (sim/host/scene_fields.h). The defaults are the default scene.
struct Scene {
#define ZORVEX_SCENE_MEMBER(type, member, initial, ...) type member = initial;
    ZORVEX_SCENE_FIELDS(ZORVEX_SCENE_MEMBER)
#undef ZORVEX_SCENE_MEMBER
    // What the trace calls the plug-in's chat command handlers, which the host knows only by
    // their address: the first handler registered takes the first name, the next other one the
    // second, and so on; a handler past the list goes by its command's name.
    std::vector<std::string> commandHandlers = {"onHudReloadCommand", "onHudToggleCommand"};
};

// The scene's rows, in the table's order.
inline const SceneField sceneFields[] = {
#define ZORVEX_SCENE_ROW(type, member, initial, kind, flag, least, greatest, noun, change) \
    {#member, flag, SceneKind::kind, least, greatest, noun, SceneChange::change, &Scene::member},
    ZORVEX_SCENE_FIELDS(ZORVEX_SCENE_ROW)
#undef ZORVEX_SCENE_ROW
};

// Copies one row's value from one scene to another.
inline void copyField(const SceneField& field, const Scene& from, Scene& to) {
    std::visit([&](auto member) { to.*member = from.*member; }, field.at);
}

enum class TraceLevel { off, effects, all };

enum class EventKind { tick, frame, reload, command, destroy };
struct Event {
    EventKind kind;
    std::string text;  // reload: the chat command's text; command: the command's name
};

// Host state: a fresh host forgets every registration, handle count and trace line.
STANDIN_API void resetHost(const Scene& scene, TraceLevel level);
STANDIN_API Scene& scene();     // changes take effect at the next reading
STANDIN_API void applyScene();  // re-publishes GAME, PEDSELF and the fixed memory from scene()

// Trace lines recorded since the reset; optionally echoed to a stream as they happen.
STANDIN_API const std::vector<std::string>& traceLines();
STANDIN_API void clearTrace();
// Changes what the trace records from the next call on, keeping everything else.
STANDIN_API void setTraceLevel(TraceLevel level);
STANDIN_API void echoTrace(std::FILE* stream);
// Each chat message, at any trace level, to a stream as a line "chat: TEXT", the colour codes
// left out and bytes below 0x20 written \xHH.
STANDIN_API void echoChat(std::FILE* stream);
// The chat messages the plug-in posted since the reset, at any trace level, the last chatKept of
// them: the colour argument and the text as it was formatted, colour codes included.
struct ChatMessage {
    uint32_t colour;
    std::string text;
};
constexpr std::size_t chatKept = 100;
STANDIN_API const std::vector<ChatMessage>& chatMessages();
// Called with each host call's name as the plug-in makes it (at any trace level).
STANDIN_API void observeCalls(std::function<void(const char* name)> observer);

// The host calling into the plug-in. Each does nothing when its callback is not registered.
STANDIN_API void tick();
STANDIN_API bool frame();  // the callback's result; false when none is registered
STANDIN_API void reload(const std::string& text);
// The chat command the player enters, by its name as registered (lower case), with the text
// after it, traced by its handler's name (Scene::commandHandlers): "hudreload" is reload(text),
// traced as "> onHudReloadCommand \"\"". A name nothing registered does nothing.
STANDIN_API void command(const std::string& name, const std::string& text = {});
STANDIN_API void destroy();
STANDIN_API void run(const Event& event);
STANDIN_API void run(const std::vector<Event>& events);

// Why the last frame the host presented drew nothing, from what the host saw of it: no frame
// since the reset, BeginRender below zero, the menu open, the player pool, the local player
// record or PEDSELF null, the local player not active (localActive other than 1), the panel
// hidden by its command (the frame asked for none of the gates), or a frame that passed every
// gate and drew nothing. drew when it drew something, on the screen or off it.
enum class EmptyFrame {
    drew,
    noFrame,
    beginRenderFailed,
    menuOpen,
    poolMissing,
    localMissing,
    localInactive,
    pedMissing,
    hiddenByCommand,
    nothingShown,
};
STANDIN_API EmptyFrame lastFrameEmpty();

// Traces the entry's "> DllMain" and "< DllMain" lines around a call the loader makes.
STANDIN_API void traceEntry(unsigned long reason);
STANDIN_API void traceEntryResult(unsigned long reason, int result);

// The plug-in's millisecond clock: 1000000 at each reset, moved on only by advanceClock, so that
// a run's trace is the same on every run. The loader points the plug-in's own clock call (the
// monotonic clock natively, kernel32's GetTickCount64 on Windows) at readClock, traced at
// --trace=all as "clock -> N"; the real host has no such call.
STANDIN_API uint64_t readClock();
STANDIN_API void advanceClock(uint64_t milliseconds);
constexpr uint64_t clockAtReset = 1000000;

// Number of textures the host has created since the reset.
STANDIN_API int texturesCreated();
// Number of loads since the reset that gave a null texture (a file missing or not decoded).
STANDIN_API int texturesRefused();
// The heap the host keeps its strings' long texts in passes the system's check (HeapValidate on
// Windows; natively there is no such heap).
STANDIN_API bool hostHeapIsSound();

}  // namespace standin
