// The host framework's classes as the plug-in calls them. Each member hands its arguments to the
// stand-in's core (sim/host/host_core.h), and the core's calls of the plug-in's callbacks are made
// here. Natively g++ builds this file into the stand-in library. For Windows clang builds it in
// Microsoft's C++ ABI into SAMPFUNCS.asi, the host the plug-in meets, so everything that
// crosses between the plug-in and its host crosses in this file:
// - members: __thiscall, the object in ECX and the arguments popped by the callee;
//   AddChatMessage: __cdecl, the object as the first stack argument;
// - std::string by value: 24 bytes on the stack, owned and destroyed by the callee (the name
//   given to registerChatCommand here, the command's text in the plug-in's handler);
// - callbacks: plain __cdecl function pointers;
// - GAME and PEDSELF: pointers, exported as data.
#if defined(ZORVEX_MSVC_HOST)
#include "sim/msvc/msvc_runtime.h"
#endif
#include "host/host.h"
#include "sim/host/host_core.h"

CGame* GAME = nullptr;
CPed* PEDSELF = nullptr;

namespace {

SFGame gameServices;
SFRender renderServices;
SFSAMP sampServices;
stChatInfo chat;

template <typename Callback>
Callback plugin(PluginCallback callback) {
    return reinterpret_cast<Callback>(callback);
}

void callMainLoop(PluginCallback mainLoop) { plugin<MainLoopCallback>(mainLoop)(); }

bool callPresent(PluginCallback present) {
    return plugin<D3DPresentCallback>(present)(nullptr, nullptr, nullptr, nullptr);
}

// A text of 16 bytes and more goes into the host's heap. The handler owns its argument and is
// the one to destroy it.
void callCommand(PluginCallback handler, const char* text, size_t size) {
    plugin<CommandProc>(handler)(HostString(text, size));
}

void callGameDestructor(PluginCallback destructor) { plugin<GameDestructorCallback>(destructor)(); }

#if !defined(ZORVEX_MSVC_HOST)
// Natively the host's strings keep no heap of their own.
bool hostHeapIsSound() { return true; }
#endif

const StandinHostSide hostSide = {&GAME,       &PEDSELF,           callMainLoop,   callPresent,
                                  callCommand, callGameDestructor, hostHeapIsSound};

}  // namespace

bool SAMPFUNCS::initPlugin(MainLoopCallback mainLoop, HINSTANCE) {
    return standin_initPlugin(reinterpret_cast<PluginCallback>(mainLoop));
}
SFGame* SAMPFUNCS::getGame() {
    standin_getGame();
    return &gameServices;
}
SFRender* SAMPFUNCS::getRender() {
    standin_getRender();
    return &renderServices;
}
SFSAMP* SAMPFUNCS::getSAMP() {
    standin_getSAMP();
    return &sampServices;
}

void SFGame::getScreenResolution(int* width, int* height) {
    standin_getScreenResolution(width, height);
}
bool SFGame::isGTAMenuActive() { return standin_isGTAMenuActive(); }
void SFGame::registerGameDestructorCallback(GameDestructorCallback callback) {
    standin_registerGameDestructorCallback(reinterpret_cast<PluginCallback>(callback));
}

stFontInfo* SFRender::CreateNewFont(const char* face, int height, unsigned long flags) {
    return standin_CreateNewFont(face, height, flags);
}
stTextureInfo* SFRender::LoadTextureFromFile(const char* path) {
    return standin_LoadTextureFromFile(path);
}
void SFRender::registerD3DCallback(eDirect3DDeviceMethods method, void* callback) {
    standin_registerD3DCallback(method, callback);
}
long SFRender::BeginRender() { return standin_BeginRender(); }
long SFRender::EndRender() { return standin_EndRender(); }
void SFRender::DrawBox(int x, int y, int width, int height, D3DCOLOR colour) {
    standin_DrawBox(x, y, width, height, colour);
}
void SFRender::DrawBorderedBox(int x, int y, int width, int height, D3DCOLOR colour,
                               int borderWidth, D3DCOLOR borderColour) {
    standin_DrawBorderedBox(x, y, width, height, colour, borderWidth, borderColour);
}
void SFRender::DrawTexture(stTextureInfo* texture, int x, int y, int width, int height,
                           float rotation, D3DCOLOR colour) {
    standin_DrawTexture(texture, x, y, width, height, rotation, colour);
}

long stFontInfo::Print(const char* text, D3DCOLOR colour, float x, float y, bool shadow,
                       bool noClip, rect<float> clip) {
    return standin_Print(this, text, colour, x, y, shadow, noClip, clip.left, clip.top, clip.right,
                         clip.bottom);
}

bool SFSAMP::IsInitialized() { return standin_IsInitialized(); }
// The name is this member's to destroy, when it returns.
bool SFSAMP::registerChatCommand(HostString name, CommandProc handler) {
    return standin_registerChatCommand(name.data(), name.size(),
                                       reinterpret_cast<PluginCallback>(handler));
}
stChatInfo* SFSAMP::getChat() {
    standin_getChat();
    return &chat;
}
stPlayerPool* SFSAMP::getPlayers() { return standin_getPlayers(); }

void stChatInfo::AddChatMessage(D3DCOLOR colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    standin_AddChatMessage(colour, format, args);
    va_end(args);
}

const char* stPlayerPool::GetPlayerName(int id) { return standin_GetPlayerName(id); }

#if defined(ZORVEX_MSVC_HOST)
// The DLL's entry, with no C runtime to start first: the host's heap, then the core learns of
// the host's side. Unloaded, the core forgets it again.
extern "C" int __stdcall _DllMainCRTStartup(HINSTANCE, unsigned long reason, void*) {
    constexpr unsigned long processDetach = 0;
    constexpr unsigned long processAttach = 1;
    if (reason == processAttach) {
        if (!openHostHeap()) return 0;
        standin_attachHostSide(&hostSide);
    } else if (reason == processDetach) {
        standin_attachHostSide(nullptr);
        closeHostHeap();
    }
    return 1;
}
#else
// Natively the host's side is there from the library's load.
namespace {
const bool attached = (standin_attachHostSide(&hostSide), true);
}
#endif
