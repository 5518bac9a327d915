// The stand-in host's own state: the scene, the plug-in's registrations, the handles it was
// given and the trace.
#pragma once

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "sim/host/host_core.h"
#include "sim/host/standin.h"

namespace standin {

struct SimFont : stFontInfo {
    int number;
    std::string face;
    int height;
    unsigned long flags;
};

struct SimTexture : stTextureInfo {
    int number = 0;
    std::string path;               // as the plug-in gave it
    std::shared_ptr<void> picture;  // the decoded image, where the host draws
};

// A chat command's handler and the name the trace gives it.
struct RegisteredCommand {
    PluginCallback handler = nullptr;
    std::string traceName;
};

// What the host saw of the frame being presented, the calls that tell why it drew nothing.
struct FrameSeen {
    bool begun = false;      // BeginRender gave zero or more
    bool menuAsked = false;  // isGTAMenuActive was called
    bool menuOpen = false;   // and said so
    bool poolAsked = false;  // getPlayers was called
    bool poolNull = false;   // and gave null
    int drawings = 0;        // boxes, textures and texts
};

struct HostState {
    Scene scene;
    // While a main-loop pass or a chat command runs: the game folder the host's loads resolve
    // against (the current folder then, sim/host/texture_source.h). Empty otherwise.
    std::string gameFolder;
    TraceLevel traceLevel = TraceLevel::off;
    std::vector<std::string> trace;
    std::FILE* echo = nullptr;
    std::FILE* chatEcho = nullptr;
    std::vector<ChatMessage> chat;
    std::function<void(const char*)> observer;
    // Where a change of the game's state runs: set while a render thread presents frames, so
    // that the change falls between two of them; otherwise the change runs at once.
    std::function<void(const std::function<void()>& change)> betweenFrames;

    // The host's side, which publishes GAME and PEDSELF and calls the plug-in's callbacks; the
    // values last published, for a side that attaches later.
    const StandinHostSide* side = nullptr;
    CGame* game = nullptr;
    CPed* pedSelf = nullptr;

    // The plug-in's registrations, written under the host's lock (sim/host/host_lock.h).
    PluginCallback mainLoop = nullptr;
    PluginCallback present = nullptr;
    PluginCallback gameDestructor = nullptr;
    std::map<std::string, RegisteredCommand> commands;
    std::vector<PluginCallback> commandHandlers;  // each once, in the order first registered

    // Handles live as long as the host: the plug-in may keep them for the process's life.
    std::deque<SimFont> fonts;
    std::deque<SimTexture> textures;
    int texturesCreated = 0;
    int texturesRefused = 0;  // loads that gave null
    int fontsCreated = 0;
    FrameSeen frameSeen;
    EmptyFrame lastFrame = EmptyFrame::noFrame;
    // Read by frames on a render thread while the events move it on.
    std::atomic<uint64_t> clock{clockAtReset};
};

HostState& hostState();

// True when the scene says the host or game hands this back as null.
inline bool isMissing(unsigned what) { return (hostState().scene.missing & what) != 0; }

// Publishes the game side of the scene: GAME, PEDSELF, the records and the fixed memory.
void publishGame();
void publishHostVariables(CGame* game, CPed* pedSelf);  // GAME and PEDSELF
stPlayerPool* playerPoolRecord();  // null when the scene says the pool is missing
void dropGame();                   // GAME becomes null

// Runs a change of the game's state (the scene, GAME, PEDSELF, the records, the fixed memory)
// where no frame sees it half done.
void changeGame(const std::function<void()>& change);

// One frame through a registered frame callback: the picture, the trace lines, the call.
bool presentFrame(PluginCallback present);

}  // namespace standin
