// The host framework's services, as the plug-in imports them. Each call is traced; results
// come from the scene.
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <vector>

#include "sim/host_drawing.h"
#include "sim/host_lock.h"
#include "sim/host_state.h"
#include "sim/texture_source.h"
#include "sim/trace.h"

using standin::Colour;
using standin::FontHandle;
using standin::Quoted;
using standin::TextureHandle;
using standin::TraceLevel;
using standin::TraceLine;
using standin::hostState;
using standin::isMissing;

namespace {

// The plug-in receives the addresses of these objects, so they have static storage and outlive
// every call it makes.
SFGame gameServices;
SFRender renderServices;
SFSAMP sampServices;
stChatInfo chat;

const standin::Scene& current() { return hostState().scene; }

}  // namespace

// The callback is kept even when the scene makes this return false. The trace object is a
// temporary that dies at its semicolon, so its line is recorded before the lock is taken.
bool SAMPFUNCS::initPlugin(MainLoopCallback mainLoop, HINSTANCE) {
    TraceLine(TraceLevel::effects, "initPlugin");
    const standin::HostLock lock;
    hostState().mainLoop = mainLoop;
    return current().initPluginResult;
}

SFGame* SAMPFUNCS::getGame() {
    TraceLine(TraceLevel::all, "getGame");
    return &gameServices;
}

SFRender* SAMPFUNCS::getRender() {
    TraceLine(TraceLevel::all, "getRender");
    return &renderServices;
}

SFSAMP* SAMPFUNCS::getSAMP() {
    TraceLine(TraceLevel::all, "getSAMP");
    return &sampServices;
}

void SFGame::getScreenResolution(int* width, int* height) {
    // Gives one line with both values, such as "getScreenResolution -> 1920 1080".
    TraceLine(TraceLevel::all, "getScreenResolution").result(current().width, current().height);
    *width = current().width;
    *height = current().height;
}

bool SFGame::isGTAMenuActive() {
    TraceLine(TraceLevel::all, "isGTAMenuActive").result(current().menu);
    return current().menu;
}

void SFGame::registerGameDestructorCallback(GameDestructorCallback callback) {
    TraceLine(TraceLevel::effects, "registerGameDestructorCallback");
    const standin::HostLock lock;
    hostState().gameDestructor = callback;
}

// Traces the arguments first and the handle last, on one line: a named TraceLine stays open until
// the return.
stFontInfo* SFRender::CreateNewFont(const char* face, int height, unsigned long flags) {
    TraceLine line(TraceLevel::effects, "CreateNewFont");
    line << Quoted{face} << height << flags;
    // A font the scene declares missing takes no number, so the fonts that are created stay
    // numbered 1, 2, 3 without gaps.
    if (isMissing(standin::missingFont)) {
        line.result(FontHandle{0});
        return nullptr;
    }
    standin::HostState& host = hostState();
    standin::SimFont& font = host.fonts.emplace_back();
    font.number = ++host.fontsCreated;
    font.face = face;
    font.height = height;
    font.flags = flags;
    line.result(FontHandle{font.number});
    // The plug-in holds this address and passes it back through Print, so the element must stay
    // where it is in host.fonts.
    return &font;
}

stTextureInfo* SFRender::LoadTextureFromFile(const char* path) {
    TraceLine line(TraceLevel::effects, "LoadTextureFromFile");
    line << Quoted{path};
    standin::HostState& host = hostState();
    // Filled as a local first: a failed load leaves neither an entry in host.textures nor a gap in
    // the numbers.
    standin::SimTexture texture;
    if (!standin::loadTexture(host.scene.iconsDir, path, texture)) {
        line.result(TextureHandle{0});
        return nullptr;
    }
    texture.number = ++host.texturesCreated;
    // The number is set before the move, and the address returned is that of the stored element,
    // not of the local.
    standin::SimTexture& kept = host.textures.emplace_back(std::move(texture));
    line.result(TextureHandle{kept.number});
    return &kept;
}

void SFRender::registerD3DCallback(eDirect3DDeviceMethods method, void* callback) {
    TraceLine(TraceLevel::effects, "registerD3DCallback") << static_cast<int>(method);
    // Only the present callback is kept; a registration for another method leaves a trace line and
    // nothing else.
    if (method == D3DMETHOD_PRESENT) {
        const standin::HostLock lock;
        hostState().present = reinterpret_cast<D3DPresentCallback>(callback);
    }
}

long SFRender::BeginRender() {
    // The cast picks the long overload of appendValue, whatever type the scene stores the result
    // in.
    TraceLine(TraceLevel::effects, "BeginRender").result(static_cast<long>(current().beginRender));
    return current().beginRender;
}

long SFRender::EndRender() {
    TraceLine(TraceLevel::effects, "EndRender");
    return 0;
}

void SFRender::DrawBox(int x, int y, int width, int height, uint32_t colour) {
    // The line is recorded at the end of this statement, before anything is painted.
    TraceLine(TraceLevel::effects, "DrawBox") << x << y << width << height << Colour{colour};
    standin::paintBox(x, y, width, height, colour);
}

void SFRender::DrawBorderedBox(int x, int y, int width, int height, uint32_t colour,
                               int borderWidth, uint32_t borderColour) {
    TraceLine(TraceLevel::effects, "DrawBorderedBox")
        << x << y << width << height << Colour{colour} << borderWidth << Colour{borderColour};
    standin::paintBorderedBox(x, y, width, height, colour, borderWidth, borderColour);
}

void SFRender::DrawTexture(stTextureInfo* texture, int x, int y, int width, int height,
                           float rotation, uint32_t colour) {
    // The downcast holds because LoadTextureFromFile hands out SimTexture objects as
    // stTextureInfo; a pointer from elsewhere would break it.
    const auto* known = static_cast<const standin::SimTexture*>(texture);
    TraceLine(TraceLevel::effects, "DrawTexture")
        << TextureHandle{known == nullptr ? 0 : known->number} << x << y << width << height
        << rotation << Colour{colour};
    // A null texture is traced as "null" and paints nothing.
    if (known != nullptr) standin::paintTexture(*known, x, y, width, height, rotation, colour);
}

long stFontInfo::Print(const char* text, uint32_t colour, float x, float y, bool shadow,
                       bool noClip, rect<float> clip) {
    // As with textures, the object is really the SimFont that CreateNewFont returned. The shadow,
    // noClip and clip arguments reach the trace but not the painter.
    const auto* font = static_cast<const standin::SimFont*>(this);
    TraceLine(TraceLevel::effects, "Print")
        << FontHandle{font->number} << Quoted{text} << Colour{colour} << x << y << shadow
        << noClip << clip.left << clip.top << clip.right << clip.bottom;
    standin::paintText(*font, text, colour, x, y);
    return 0;
}

bool SFSAMP::IsInitialized() {
    TraceLine(TraceLevel::all, "IsInitialized").result(current().sampReady);
    return current().sampReady;
}

// Registering a name again replaces its earlier handler, and the call still reports success.
bool SFSAMP::registerChatCommand(std::string name, CommandProc handler) {
    TraceLine(TraceLevel::effects, "registerChatCommand") << Quoted{name.c_str()};
    const standin::HostLock lock;
    hostState().commands[name] = handler;
    return true;
}

stChatInfo* SFSAMP::getChat() {
    TraceLine(TraceLevel::all, "getChat");
    return &chat;
}

stPlayerPool* SFSAMP::getPlayers() {
    TraceLine(TraceLevel::all, "getPlayers");
    return standin::playerPoolRecord();
}

// The text is a format, as in the chat of the real host.
void stChatInfo::AddChatMessage(uint32_t colour, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf only measures and uses up the list it is given, so it gets a copy and
    // args stays fresh for the second.
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // One byte more than the length, for the terminating zero: "%d" with 42 measures 2 and gets 3
    // bytes. A format that fails measures negative and gets a single zero byte, so it is traced as
    // an empty text.
    std::vector<char> text(length < 0 ? 1 : static_cast<std::size_t>(length) + 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    TraceLine(TraceLevel::effects, "AddChatMessage") << Colour{colour} << Quoted{text.data()};
}

// The id is traced but does not select anything: every id gets the scene's one name, or null when
// the scene declares the name missing. The pointer refers to the scene's own string, so it lasts
// only until that string changes.
const char* stPlayerPool::GetPlayerName(int id) {
    const char* name = isMissing(standin::missingName) ? nullptr : current().name.c_str();
    TraceLine line(TraceLevel::all, "GetPlayerName");
    line << id;
    line.result(Quoted{name});
    return name;
}
