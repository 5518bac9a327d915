// The floor of a frame: the host calls one plug-in frame made, recorded once from the full
// trace (TraceLevel::all: every fetch, reading and draw with its arguments) and replayed
// against the stand-in through the same host classes and game objects' virtual tables the plug-in
// uses. A replay costs what the host calls cost and next to nothing else, so it is the least any
// plug-in making these calls can spend on a frame.
//
// Use: record() a plug-in once; build a Replay from the recording in the host it will run
// against (the constructor makes the textures and the font the frame draws with, so its
// handles are real ones of that host); call frame() as often as wanted. verifyReplay() checks,
// in a tracing host, that the replay makes exactly the recorded calls.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "sim/host/standin.h"

namespace bench {

// The plug-in's own call lines (no "> " or "< " lines) at TraceLevel::all.
struct Recording {
    std::vector<std::string> startUp;  // attach and the first main-loop pass
    std::vector<std::string> frame;    // one onPresent
    standin::Scene scene;              // the scene that frame was drawn in, after the lead
};

// What runs between start-up and the frame that is measured: nothing, or frames that leave the
// plug-in in a state of its own (a trail running).
using Lead = void (*)();

// The motion frame's lead: a frame, then the red bar drops, then a frame that starts its trail.
void startTrail();

// Loads a fresh copy of the plug-in (with the config file beside it as its zorvex.ini, when one
// is given) into a host reset to the scene at TraceLevel::all, attaches it, runs one main-loop
// pass, the lead, and one frame, and returns the lines of start-up and of that frame.
Recording record(const std::string& pluginPath, const standin::Scene& scene,
                 const std::string& configFile = {}, Lead lead = nullptr);

class Replay {
public:
    // Parses the frame's lines and makes, in the current host and in start-up's order, the
    // textures and font start-up made, so tex:N and font:N name handles of this host. Throws
    // std::runtime_error on a line it cannot replay.
    explicit Replay(const Recording& recording);
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // The frame's host calls, in order, with the recorded arguments.
    void frame();

private:
    enum class Kind : uint8_t {
        getGame,
        getRender,
        getSAMP,
        getChat,
        getPlayers,
        getScreenResolution,
        isGTAMenuActive,
        IsInitialized,
        GetPlayerName,
        BeginRender,
        EndRender,
        DrawBox,
        DrawBorderedBox,
        DrawTexture,
        Print,
        gameState,
        stockHud,
        moneySource,
        money,
        redValue,
        whiteValue,
        blueValue,
        currentWeaponSlot,
        weaponInSlot,
        ammoInClip,
        ammoTotal,
        clock,
    };
    struct Op {
        Kind kind;
        bool flag[2];       // Print: shadow, noClip; DrawBox: the background box
        int32_t number[5];  // positions, sizes, border width, slot, player id
        uint32_t colour[2];
        float real[6];     // Print: x, y and the clip rect; DrawTexture: rotation
        const char* text;  // Print
        void* handle;      // DrawTexture: the texture; Print: the font
    };

    SAMPFUNCS api_;
    std::vector<Op> ops_;
    std::deque<std::string> texts_;         // a deque: the ops keep pointers into its strings
    std::vector<stTextureInfo*> textures_;  // tex:N at N - 1
    std::vector<stFontInfo*> fonts_;        // font:N at N - 1
};

// Replays the recording once in a host reset to the scene at TraceLevel::all and compares the
// lines with the recorded ones: start-up's texture and font lines, then the frame. Returns an
// empty string when they agree, else a description of the first difference.
std::string verifyReplay(const Recording& recording, const standin::Scene& scene);

}  // namespace bench
