// The host's side of the conversation: resetting the stand-in, and calling the plug-in's
// registered callbacks the way the host's main loop, Direct3D hook and chat do.
#include <utility>

#include "sim/host/host_core.h"
#include "sim/host/host_drawing.h"
#include "sim/host/host_lock.h"
#include "sim/host/host_state.h"
#include "sim/host/texture_source.h"
#include "sim/host/trace.h"

namespace standin {

// Owns the single HostState and plays the host towards the plug-in, turning events into calls of
// the callbacks registered there. The calls go through the table that standin_attachHostSide
// stores, so a side must be attached before a registered callback is run. Each call is framed by
// an entry and an exit line in the trace unless tracing is off. After a present call, the frame is
// also given a reason for being empty or marked as drawn.
HostState& hostState() {
    static HostState state;
    return state;
}

// Forgets the callbacks too, so tick, frame and destroy do nothing until the plug-in registers
// again. The attached side and the betweenFrames hook are kept, as they do not belong to a single
// run.
void resetHost(const Scene& newScene, TraceLevel level) {
    HostState& host = hostState();
    host.scene = newScene;
    host.traceLevel = level;
    host.trace.clear();
    host.echo = nullptr;
    host.chatEcho = nullptr;
    host.chat.clear();
    host.observer = nullptr;
    host.mainLoop = nullptr;
    host.present = nullptr;
    host.gameDestructor = nullptr;
    host.commands.clear();
    host.commandHandlers.clear();
    host.texturesCreated = 0;
    host.texturesRefused = 0;
    host.fontsCreated = 0;
    host.clock = clockAtReset;
    host.lastFrame = EmptyFrame::noFrame;
    // Handles stay valid: a plug-in of an earlier run may still hold them.
    publishGame();
}

Scene& scene() { return hostState().scene; }
void applyScene() { changeGame(publishGame); }

// With a betweenFrames hook set, the hook receives the change and decides when it runs; without
// one it runs at once in the caller.
void changeGame(const std::function<void()>& change) {
    if (hostState().betweenFrames) {
        hostState().betweenFrames(change);
    } else {
        change();
    }
}

const std::vector<std::string>& traceLines() { return hostState().trace; }
void clearTrace() { hostState().trace.clear(); }
void setTraceLevel(TraceLevel level) { hostState().traceLevel = level; }
void echoTrace(std::FILE* stream) { hostState().echo = stream; }
void echoChat(std::FILE* stream) { hostState().chatEcho = stream; }
const std::vector<ChatMessage>& chatMessages() { return hostState().chat; }
void observeCalls(std::function<void(const char*)> observer) {
    hostState().observer = std::move(observer);
}
int texturesCreated() { return hostState().texturesCreated; }
int texturesRefused() { return hostState().texturesRefused; }

uint64_t readClock() {
    // Loaded once, so that the traced value is the very one returned even if the clock is advanced
    // meanwhile.
    const uint64_t now = hostState().clock.load();
    TraceLine(TraceLevel::all, "clock").result(static_cast<unsigned long long>(now));
    return now;
}

void advanceClock(uint64_t milliseconds) { hostState().clock += milliseconds; }

bool hostHeapIsSound() {
    const StandinHostSide* side = hostState().side;
    // With no side attached there is no heap to check, which counts as sound.
    return side == nullptr || side->heapIsSound();
}

namespace {

void enter(const char* callback, const char* argument = nullptr) {
    if (hostState().traceLevel == TraceLevel::off) return;
    std::string line = "> ";
    line += callback;
    if (argument != nullptr) {
        line += ' ';
        appendValue(line, Quoted{argument});
    }
    recordLine(std::move(line));
}

// The plug-in's main loop and chat commands run in the game folder, as in the game's process.
class InGameFolderForPlugin {
public:
    InGameFolderForPlugin() : folder_(hostState().scene.iconsDir) {
        hostState().gameFolder = folder_.folder();
    }
    // The body runs before folder_ is destroyed, so gameFolder is already empty when the folder is
    // given up.
    ~InGameFolderForPlugin() { hostState().gameFolder.clear(); }
    InGameFolderForPlugin(const InGameFolderForPlugin&) = delete;
    InGameFolderForPlugin& operator=(const InGameFolderForPlugin&) = delete;

private:
    InGameFolder folder_;
};

// Pairs with enter: a frame reads "> onPresent", then whatever the callback traced, then "<
// onPresent true".
void leave(const char* callback, const char* result = nullptr) {
    if (hostState().traceLevel == TraceLevel::off) return;
    std::string line = "< ";
    line += callback;
    if (result != nullptr) {
        line += ' ';
        line += result;
    }
    recordLine(std::move(line));
}

}  // namespace

void traceEntry(unsigned long reason) {
    if (hostState().traceLevel == TraceLevel::off) return;
    std::string line = "> DllMain";
    line += ' ';
    appendValue(line, reason);
    recordLine(std::move(line));
}

void traceEntryResult(unsigned long reason, int result) {
    if (hostState().traceLevel == TraceLevel::off) return;
    (void)reason;
    std::string line = "< DllMain";
    line += ' ';
    appendValue(line, result);
    recordLine(std::move(line));
}

void tick() {
    HostState& host = hostState();
    if (host.mainLoop == nullptr) return;
    // Taken before the call, because the main loop may register the destructor. Null before and
    // set after marks the start-up tick; on later ticks it is set both times, so the game is not
    // dropped again.
    const bool startedBefore = host.gameDestructor != nullptr;
    enter("onMainLoop");
    {
        // The inner block ends the stay in the game folder as soon as the callback returns, before
        // the exit line and before any dropping of the game.
        const InGameFolderForPlugin inGameFolder;
        host.side->callMainLoop(host.mainLoop);
    }
    leave("onMainLoop");
    // A game that goes away right after start-up.
    if (!startedBefore && host.gameDestructor != nullptr && isMissing(missingGame)) {
        changeGame(dropGame);
    }
}

namespace {

// The gates in the order the frame meets them; the record, its localActive and PEDSELF are plain
// reads of what the scene published.
EmptyFrame whyEmpty(const FrameSeen& seen, const Scene& scene) {
    // The first match wins, so the order is part of the result: with both the local player and the
    // ped missing, the answer is localMissing. One drawing is enough for drew, whatever else is
    // missing.
    if (seen.drawings > 0) return EmptyFrame::drew;
    if (!seen.begun) return EmptyFrame::beginRenderFailed;
    if (!seen.menuAsked) return EmptyFrame::hiddenByCommand;
    if (seen.menuOpen) return EmptyFrame::menuOpen;
    // A null pool counts only if the plug-in asked for it in this frame.
    if (seen.poolAsked && seen.poolNull) return EmptyFrame::poolMissing;
    if ((scene.missing & missingLocal) != 0) return EmptyFrame::localMissing;
    // Only exactly 1 counts as active; 0 and 2 alike end here.
    if (scene.localActive != 1) return EmptyFrame::localInactive;
    if ((scene.missing & missingPed) != 0) return EmptyFrame::pedMissing;
    return EmptyFrame::nothingShown;
}

}  // namespace

bool presentFrame(PluginCallback present) {
    HostState& host = hostState();
    startPicture(host.scene.width, host.scene.height);
    // Reset before the callback, so that whyEmpty judges this frame's calls alone.
    host.frameSeen = FrameSeen{};
    enter("onPresent");
    const bool result = host.side->callPresent(present);
    leave("onPresent", result ? "true" : "false");
    host.lastFrame = whyEmpty(host.frameSeen, host.scene);
    return result;
}

EmptyFrame lastFrameEmpty() { return hostState().lastFrame; }

bool frame() {
    HostState& host = hostState();
    // Without a callback nothing is traced and lastFrame keeps its value. The false looks the same
    // to the caller as a false returned by the plug-in.
    if (host.present == nullptr) return false;
    return presentFrame(host.present);
}

// The host hands the command's handler the text after the name; the trace names the handler as
// the registration named it.
void command(const std::string& name, const std::string& text) {
    HostState& host = hostState();
    const auto command = host.commands.find(name);
    // An unknown name is passed over without a trace line.
    if (command == host.commands.end()) return;
    // A copy, so that the handler and its trace name outlive any change the handler makes to the
    // map while it runs.
    const RegisteredCommand registered = command->second;
    enter(registered.traceName.c_str(), text.c_str());
    {
        const InGameFolderForPlugin inGameFolder;
        host.side->callCommand(registered.handler, text.data(), text.size());
    }
    leave(registered.traceName.c_str());
}

void reload(const std::string& text) { command("hudreload", text); }

void destroy() {
    HostState& host = hostState();
    // The pointer is not cleared afterwards, so a second destroy event calls the destructor again.
    if (host.gameDestructor == nullptr) return;
    enter("onGameDestroy");
    host.side->callGameDestructor(host.gameDestructor);
    leave("onGameDestroy");
}

void run(const Event& event) {
    switch (event.kind) {
        case EventKind::tick: tick(); break;
        case EventKind::frame: frame(); break;
        case EventKind::reload: reload(event.text); break;
        case EventKind::command: command(event.text); break;
        case EventKind::destroy: destroy(); break;
    }
}

void run(const std::vector<Event>& events) {
    for (const Event& event : events) run(event);
}

}  // namespace standin

void standin_attachHostSide(const StandinHostSide* side) {
    standin::HostState& host = standin::hostState();
    host.side = side;
    // A callback of a plug-in the host has since unloaded cannot be called any more.
    if (side == nullptr) {
        // Render threads read the registrations under this lock. Once they are null or empty,
        // tick, frame, command and destroy return before they reach the side, which is null by
        // now.
        const standin::HostLock lock;
        host.mainLoop = nullptr;
        host.present = nullptr;
        host.gameDestructor = nullptr;
        host.commands.clear();
        host.commandHandlers.clear();
        return;
    }
    // A newly attached side's variables start out null, so the current game and ped are handed
    // over at once instead of at the next scene.
    standin::publishHostVariables(host.game, host.pedSelf);
}
