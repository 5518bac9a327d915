// The stand-in's core (the scene, the trace, the game objects, the fixed memory and the events;
// built by g++) as the host framework's classes reach it: a plain C interface, so that the
// classes can be compiled by another compiler in another C++ ABI (sim/host/host_members.cpp; on
// Windows clang in Microsoft's). Only C types cross it: integers, floats, bools, sizes and
// pointers, never a C++ object.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(ZORVEX_BUILDING_HOST)
#define STANDIN_CORE_API __declspec(dllexport)
#elif defined(_WIN32)
#define STANDIN_CORE_API __declspec(dllimport)
#else
#define STANDIN_CORE_API __attribute__((visibility("default")))
#endif

class CGame;
class CPed;
struct stFontInfo;
struct stTextureInfo;
struct stPlayerPool;

extern "C" {

// A callback of the plug-in's, kept by the core unexamined and handed back to the host's side
// to be called in the form the host calls it.
typedef void (*PluginCallback)(void);

// What the host's side does for the core.
struct StandinHostSide {
    CGame** game;    // the host variable GAME, written whenever the scene is published
    CPed** pedSelf;  // PEDSELF
    void (*callMainLoop)(PluginCallback mainLoop);
    bool (*callPresent)(PluginCallback present);
    void (*callCommand)(PluginCallback handler, const char* text, size_t size);
    void (*callGameDestructor)(PluginCallback destructor);
    bool (*heapIsSound)(void);  // the heap the host's strings live in passes its check
};

// The host's side attaches when it is loaded and detaches (null) when it is unloaded.
STANDIN_CORE_API void standin_attachHostSide(const StandinHostSide* side);

// The host's members, one function each, with the same arguments; each is traced.
STANDIN_CORE_API bool standin_initPlugin(PluginCallback mainLoop);
STANDIN_CORE_API void standin_getGame(void);
STANDIN_CORE_API void standin_getRender(void);
STANDIN_CORE_API void standin_getSAMP(void);

STANDIN_CORE_API void standin_getScreenResolution(int* width, int* height);
STANDIN_CORE_API bool standin_isGTAMenuActive(void);
STANDIN_CORE_API void standin_registerGameDestructorCallback(PluginCallback destructor);

STANDIN_CORE_API stFontInfo* standin_CreateNewFont(const char* face, int height,
                                                   unsigned long flags);
STANDIN_CORE_API stTextureInfo* standin_LoadTextureFromFile(const char* path);
STANDIN_CORE_API void standin_registerD3DCallback(int method, void* callback);
STANDIN_CORE_API long standin_BeginRender(void);
STANDIN_CORE_API long standin_EndRender(void);
STANDIN_CORE_API void standin_DrawBox(int x, int y, int width, int height, uint32_t colour);
STANDIN_CORE_API void standin_DrawBorderedBox(int x, int y, int width, int height, uint32_t colour,
                                              int borderWidth, uint32_t borderColour);
STANDIN_CORE_API void standin_DrawTexture(stTextureInfo* texture, int x, int y, int width,
                                          int height, float rotation, uint32_t colour);
STANDIN_CORE_API long standin_Print(stFontInfo* font, const char* text, uint32_t colour, float x,
                                    float y, bool shadow, bool noClip, float clipLeft,
                                    float clipTop, float clipRight, float clipBottom);

STANDIN_CORE_API bool standin_IsInitialized(void);
STANDIN_CORE_API bool standin_registerChatCommand(const char* name, size_t size,
                                                  PluginCallback handler);
STANDIN_CORE_API void standin_getChat(void);
STANDIN_CORE_API stPlayerPool* standin_getPlayers(void);
// The text is a format, as in the real host's chat.
STANDIN_CORE_API void standin_AddChatMessage(uint32_t colour, const char* format, va_list args);
STANDIN_CORE_API const char* standin_GetPlayerName(int id);

}  // extern "C"
