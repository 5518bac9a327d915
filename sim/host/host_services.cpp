// The host framework's services behind its classes' members (sim/host/host_members.cpp), through
// the core's plain C interface. Each call is traced; results come from the scene.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <vector>

#include "sim/host/escaped_text.h"
#include "sim/host/host_core.h"
#include "sim/host/host_drawing.h"
#include "sim/host/host_lock.h"
#include "sim/host/host_state.h"
#include "sim/host/texture_source.h"
#include "sim/host/trace.h"

using standin::Colour;
using standin::FontHandle;
using standin::Quoted;
using standin::TextureHandle;
using standin::TraceLevel;
using standin::TraceLine;
using standin::hostState;
using standin::isMissing;

namespace {

// A reference to the live scene, not a copy, so a change of the scene shows in the next service
// call that reads it.
const standin::Scene& current() { return hostState().scene; }

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A chat text as the player reads it: without its colour codes ("{99ff33}"), and a byte below
// 0x20 as \xHH so that it cannot move a terminal's cursor.
std::string chatLine(const char* text) {
    std::string out;
    const char* from = text;
    for (const char* p = text; *p != '\0'; ++p) {
        // The check stops at the first character that is not a hex digit, the terminator included,
        // so p[7] is looked at only after six digits matched. A brace that opens no full code
        // stays in the text.
        if (*p == '{' && std::all_of(p + 1, p + 7, isHexDigit) && p[7] == '}') {
            standin::appendEscaped(out, std::string_view(from, p - from), standin::KeptBytes::high);
            // Leaves p on the closing brace, and the loop's own step then moves past it. In
            // "a{99ff33}b" p goes from 1 to 8 and from becomes 9, so the result is "ab".
            p += 7;
            from = p + 1;
        }
    }
    // The rest after the last code, or the whole text when it held none.
    standin::appendEscaped(out, from, standin::KeptBytes::high);
    return out;
}

}  // namespace

extern "C" {

// The callback is kept whatever the scene's initPluginResult says; a false result does not undo
// the registration.
bool standin_initPlugin(PluginCallback mainLoop) {
    TraceLine(TraceLevel::effects, "initPlugin");
    const standin::HostLock lock;
    hostState().mainLoop = mainLoop;
    return current().initPluginResult;
}

// These three only leave a trace line; they hand nothing back.
void standin_getGame() { TraceLine(TraceLevel::all, "getGame"); }
void standin_getRender() { TraceLine(TraceLevel::all, "getRender"); }
void standin_getSAMP() { TraceLine(TraceLevel::all, "getSAMP"); }

// Both pointers are written without a check, so the caller must pass two valid ones.
void standin_getScreenResolution(int* width, int* height) {
    TraceLine(TraceLevel::all, "getScreenResolution").result(current().width, current().height);
    *width = current().width;
    *height = current().height;
}

bool standin_isGTAMenuActive() {
    TraceLine(TraceLevel::all, "isGTAMenuActive").result(current().menu);
    // Asked and open are kept apart, so that a frame that never asked can be told from one that
    // asked and found the menu closed.
    standin::FrameSeen& seen = hostState().frameSeen;
    seen.menuAsked = true;
    seen.menuOpen = current().menu;
    return current().menu;
}

void standin_registerGameDestructorCallback(PluginCallback callback) {
    TraceLine(TraceLevel::effects, "registerGameDestructorCallback");
    const standin::HostLock lock;
    hostState().gameDestructor = callback;
}

stFontInfo* standin_CreateNewFont(const char* face, int height, unsigned long flags) {
    TraceLine line(TraceLevel::effects, "CreateNewFont");
    line << Quoted{face} << height << flags;
    // Decided before anything is created, so a refused font takes no number and leaves
    // fontsCreated as it was.
    if (isMissing(standin::missingFont)) {
        line.result(FontHandle{0});
        return nullptr;
    }
    standin::HostState& host = hostState();
    // The deque grows at its end without moving its elements, so pointers handed out earlier stay
    // valid.
    standin::SimFont& font = host.fonts.emplace_back();
    // Counting up first makes the first font 1, which leaves 0 to stand for null in the trace.
    font.number = ++host.fontsCreated;
    font.face = face;
    font.height = height;
    font.flags = flags;
    line.result(FontHandle{font.number});
    return &font;
}

stTextureInfo* standin_LoadTextureFromFile(const char* path) {
    TraceLine line(TraceLevel::effects, "LoadTextureFromFile");
    line << Quoted{path};
    standin::HostState& host = hostState();
    // Filled as a local and moved into the host's list only once loaded, so a failed load leaves
    // no entry behind.
    standin::SimTexture texture;
    const std::string& folder = host.gameFolder.empty() ? host.scene.iconsDir : host.gameFolder;
    if (!standin::loadTexture(folder, path, texture)) {
        line.result(TextureHandle{0});
        ++host.texturesRefused;
        return nullptr;
    }
    // Numbered only after a successful load: a load, a refusal and another load give 1, 0 and 2 in
    // the trace.
    texture.number = ++host.texturesCreated;
    standin::SimTexture& kept = host.textures.emplace_back(std::move(texture));
    line.result(TextureHandle{kept.number});
    return &kept;
}

void standin_registerD3DCallback(int method, void* callback) {
    TraceLine(TraceLevel::effects, "registerD3DCallback") << method;
    // Any other method is traced and then ignored. The lock matters here because a render thread
    // may be polling for this callback while it is being registered.
    if (method == D3DMETHOD_PRESENT) {
        const standin::HostLock lock;
        hostState().present = reinterpret_cast<PluginCallback>(callback);
    }
}

long standin_BeginRender() {
    TraceLine(TraceLevel::effects, "BeginRender").result(static_cast<long>(current().beginRender));
    // Only a negative result counts as failure: 0 or 1 begins the frame, -1 does not.
    hostState().frameSeen.begun = current().beginRender >= 0;
    return current().beginRender;
}

long standin_EndRender() {
    TraceLine(TraceLevel::effects, "EndRender");
    return 0;
}

void standin_DrawBox(int x, int y, int width, int height, uint32_t colour) {
    TraceLine(TraceLevel::effects, "DrawBox") << x << y << width << height << Colour{colour};
    // Counted per call, before painting, so a box wholly off the screen still counts as drawn.
    ++hostState().frameSeen.drawings;
    standin::paintBox(x, y, width, height, colour);
}

void standin_DrawBorderedBox(int x, int y, int width, int height, uint32_t colour, int borderWidth,
                             uint32_t borderColour) {
    TraceLine(TraceLevel::effects, "DrawBorderedBox")
        << x << y << width << height << Colour{colour} << borderWidth << Colour{borderColour};
    ++hostState().frameSeen.drawings;
    standin::paintBorderedBox(x, y, width, height, colour, borderWidth, borderColour);
}

void standin_DrawTexture(stTextureInfo* texture, int x, int y, int width, int height,
                         float rotation, uint32_t colour) {
    // The cast relies on the handle being one that LoadTextureFromFile returned, or null. Null is
    // traced as 0 and counted as a drawing, but paints nothing.
    const auto* known = static_cast<const standin::SimTexture*>(texture);
    TraceLine(TraceLevel::effects, "DrawTexture")
        << TextureHandle{known == nullptr ? 0 : known->number} << x << y << width << height
        << rotation << Colour{colour};
    ++hostState().frameSeen.drawings;
    if (known != nullptr) standin::paintTexture(*known, x, y, width, height, rotation, colour);
}

long standin_Print(stFontInfo* handle, const char* text, uint32_t colour, float x, float y,
                   bool shadow, bool noClip, float clipLeft, float clipTop, float clipRight,
                   float clipBottom) {
    // The handle must be a non-null one from CreateNewFont, since its number is read for the
    // trace.
    const auto* font = static_cast<const standin::SimFont*>(handle);
    TraceLine(TraceLevel::effects, "Print")
        << FontHandle{font->number} << Quoted{text} << Colour{colour} << x << y << shadow << noClip
        << clipLeft << clipTop << clipRight << clipBottom;
    ++hostState().frameSeen.drawings;
    // The painter gets only font, text, colour and position; the shadow and clipping arguments go
    // no further than the trace.
    standin::paintText(*font, text, colour, x, y);
    return 0;
}

bool standin_IsInitialized() {
    TraceLine(TraceLevel::all, "IsInitialized").result(current().sampReady);
    return current().sampReady;
}

bool standin_registerChatCommand(const char* text, size_t size, PluginCallback handler) {
    // The text comes with its size, so it is copied by length and need not be terminated.
    const std::string name(text, size);
    TraceLine(TraceLevel::effects, "registerChatCommand") << Quoted{name.c_str()};
    const standin::HostLock lock;
    standin::HostState& host = hostState();
    auto& handlers = host.commandHandlers;
    const auto known = std::find(handlers.begin(), handlers.end(), handler);
    // Taken before push_back, which may invalidate the iterator. For a new handler it equals the
    // old size, the very place it is about to take.
    const std::size_t index = static_cast<std::size_t>(known - handlers.begin());
    if (known == handlers.end()) handlers.push_back(handler);
    const std::vector<std::string>& names = host.scene.commandHandlers;
    // Handlers A, B, A under three names get indexes 0, 1, 0, so both of A's commands share the
    // first trace name. With two names listed, a third handler has index 2 and goes by its
    // command's name. Registering a name again replaces its entry.
    host.commands[name] = {handler, index < names.size() ? names[index] : name};
    return true;
}

void standin_getChat() { TraceLine(TraceLevel::all, "getChat"); }

stPlayerPool* standin_getPlayers() {
    TraceLine(TraceLevel::all, "getPlayers");
    stPlayerPool* pool = standin::playerPoolRecord();
    // Records whether this frame asked for the pool and got null, which helps explain a frame that
    // drew nothing.
    standin::FrameSeen& seen = hostState().frameSeen;
    seen.poolAsked = true;
    seen.poolNull = pool == nullptr;
    return pool;
}

void standin_AddChatMessage(uint32_t colour, const char* format, va_list args) {
    std::va_list measure;
    // Formatting uses up a va_list, so the measuring pass runs on a copy and args stays fresh for
    // the real one.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // The measured length leaves out the terminator: "%d" with 42 measures 2 and needs 3 bytes. A
    // failed measurement is negative and gives an empty message.
    std::vector<char> text(length < 0 ? 1 : static_cast<std::size_t>(length) + 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
    TraceLine(TraceLevel::effects, "AddChatMessage") << Colour{colour} << Quoted{text.data()};
    // The last messages only, as a chat window holds them: a long run of reloads keeps no more.
    std::vector<standin::ChatMessage>& chat = hostState().chat;
    // Dropping the oldest before adding keeps the list at chatKept at most.
    if (chat.size() == standin::chatKept) chat.erase(chat.begin());
    chat.push_back({colour, text.data()});
    if (std::FILE* echo = hostState().chatEcho) {
        // Only the echoed line loses its colour codes; the stored message keeps them.
        const std::string shown = chatLine(text.data());
        std::fprintf(echo, "chat: %s\n", shown.c_str());
        // Flushed per message, so that the line shows at once.
        std::fflush(echo);
    }
}

const char* standin_GetPlayerName(int id) {
    // The pointer leads into the scene's own string, so it holds only until that name changes. The
    // id is traced but does not affect which name is returned.
    const char* name = isMissing(standin::missingName) ? nullptr : current().name.c_str();
    TraceLine line(TraceLevel::all, "GetPlayerName");
    line << id;
    line.result(Quoted{name});
    return name;
}

}  // extern "C"
