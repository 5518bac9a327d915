// The host framework as the plug-in sees it: every class, record, variable and callback type
// the plug-in uses, and nothing else. This header is the single seam to the host. On Windows
// its functions and variables are imported from "SAMPFUNCS.asi"; natively they come from the
// stand-in library. Building against the real framework means replacing this one file.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#if defined(ZORVEX_BUILDING_HOST)
#define SF_IMPORT __declspec(dllexport)
#else
#define SF_IMPORT __declspec(dllimport)
#endif
#else
typedef int BOOL;
typedef unsigned long DWORD;
typedef void* HINSTANCE;
typedef void* LPVOID;
#define WINAPI
#define TRUE 1
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#define SF_IMPORT __attribute__((visibility("default")))
#endif

// The game's own objects; the plug-in reaches into them only by virtual slot and byte offset.
class CGame;
class CPed;

template <typename T>
struct rect {
    T left;
    T top;
    T right;
    T bottom;
};

enum eDirect3DDeviceMethods {
    D3DMETHOD_PRESENT = 17,
};

typedef void (*MainLoopCallback)();
typedef void (*GameDestructorCallback)();
typedef void (*CommandProc)(std::string params);
// The device's Present(source rect, destination rect, window override, dirty region).
typedef bool (*D3DPresentCallback)(const void* sourceRect, const void* destRect, void* destWindow,
                                   const void* dirtyRegion);

class SF_IMPORT stTextureInfo {};

class SF_IMPORT stFontInfo {
public:
    long Print(const char* text, uint32_t colour, float x, float y, bool shadow, bool noClip,
               rect<float> clip);
};

class SF_IMPORT stChatInfo {
public:
    void AddChatMessage(uint32_t colour, const char* format, ...);
};

// The multiplayer client's player pool. The plug-in reads its fields by byte offset.
class SF_IMPORT stPlayerPool {
public:
    const char* GetPlayerName(int id);
};

class SF_IMPORT SFGame {
public:
    void getScreenResolution(int* width, int* height);
    bool isGTAMenuActive();
    void registerGameDestructorCallback(GameDestructorCallback callback);
};

class SF_IMPORT SFRender {
public:
    stFontInfo* CreateNewFont(const char* face, int height, unsigned long flags);
    stTextureInfo* LoadTextureFromFile(const char* path);
    void registerD3DCallback(eDirect3DDeviceMethods method, void* callback);
    long BeginRender();
    long EndRender();
    void DrawBox(int x, int y, int width, int height, uint32_t colour);
    void DrawBorderedBox(int x, int y, int width, int height, uint32_t colour, int borderWidth,
                         uint32_t borderColour);
    void DrawTexture(stTextureInfo* texture, int x, int y, int width, int height, float rotation,
                     uint32_t colour);
};

class SF_IMPORT SFSAMP {
public:
    bool IsInitialized();
    bool registerChatCommand(std::string name, CommandProc handler);
    stChatInfo* getChat();
    stPlayerPool* getPlayers();
};

class SF_IMPORT SAMPFUNCS {
public:
    bool initPlugin(MainLoopCallback mainLoop, HINSTANCE module);
    SFGame* getGame();
    SFRender* getRender();
    SFSAMP* getSAMP();

private:
    [[maybe_unused]] uint32_t reserved = 0;
};

extern SF_IMPORT CGame* GAME;
extern SF_IMPORT CPed* PEDSELF;
