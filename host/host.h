// The host framework as the plug-in sees it: every class, record, variable and callback type
// the plug-in uses, and nothing else. This header is the single seam to the host. On Windows
// its functions and variables are imported from "SAMPFUNCS.asi", a Microsoft Visual C++ build,
// under the Microsoft decorations of these declarations (derived from this file at build time);
// natively they come from the stand-in library. Where the real framework declares a type
// differently, change it here: the imported names follow at the next build. A comment starting
// "Ours:" names the types of the declaration below it that were our choice, not given.
#pragma once

// The C headers: the host's own build of this file has no C++ library.
#include <stddef.h>
#include <stdint.h>

#if defined(ZORVEX_MSVC_HOST)
// Compiled as the host itself (clang, Microsoft's ABI, no C++ runtime): the file that includes
// this one has declared the host runtime's std::string and HINSTANCE first.
#define SF_IMPORT
#elif defined(_WIN32)
#include <windows.h>
#define SF_IMPORT __declspec(dllimport)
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

// Direct3D 9's colour, 0xAARRGGBB: an unsigned long on Windows, 32 bits wide natively too.
#if defined(_WIN32) || defined(ZORVEX_MSVC_HOST)
#ifndef D3DCOLOR_DEFINED
#define D3DCOLOR_DEFINED
typedef unsigned long D3DCOLOR;
#endif
#else
typedef uint32_t D3DCOLOR;
#endif

#if defined(ZORVEX_MSVC_HOST)
using HostString = std::string;
#else
#include <type_traits>

// The host runtime's std::string as it crosses the seam by value: Microsoft's release layout
// (24 bytes on 32-bit x86), a 16-byte union of the text inline (shorter than 16 bytes) or a
// pointer to it, then the size, then the capacity (15 while inline). Trivially copyable and
// trivially destructible, so that g++ passes it on the stack as Microsoft's compiler does (a
// type with a destructor would go by hidden reference). It owns nothing: a long text stays
// where its maker put it (in the real host, the host's heap) and is never freed from here.
struct HostString {
    static constexpr size_t inlineCapacity = 15;

    // From a literal short enough to be held inline, as the plug-in builds its command name.
    template <size_t Size>
    constexpr HostString(const char (&literal)[Size])
        : text{}, length(Size - 1), capacity(inlineCapacity) {
        static_assert(Size - 1 <= inlineCapacity, "a plug-in's text must fit inline");
        for (size_t i = 0; i < Size; ++i) text.inlineText[i] = literal[i];
    }
    // A text of any length; a long one is pointed to, not copied (the native stand-in's).
    HostString(const char* chars, size_t size) : text{}, length(size), capacity(size) {
        if (size <= inlineCapacity) {
            capacity = inlineCapacity;
            for (size_t i = 0; i < size; ++i) text.inlineText[i] = chars[i];
            text.inlineText[size] = '\0';
        } else {
            text.heapText = const_cast<char*>(chars);
        }
    }

    const char* data() const { return capacity > inlineCapacity ? text.heapText : text.inlineText; }
    size_t size() const { return length; }

    union {
        char inlineText[inlineCapacity + 1];
        char* heapText;
    } text;
    size_t length;
    size_t capacity;
};
static_assert(std::is_trivially_copyable_v<HostString> &&
                  std::is_trivially_destructible_v<HostString>,
              "g++ would pass it by hidden reference, where the host pushes its bytes");
#if defined(_WIN32) && defined(__i386__)
static_assert(sizeof(HostString) == 24 && offsetof(HostString, length) == 16 &&
              offsetof(HostString, capacity) == 20);
#endif
#endif

// The game's own objects; the plug-in reaches into them only by virtual-table entry and byte
// offset.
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

// Plain function pointers, __cdecl by the compilers' default.
typedef void (*MainLoopCallback)();
typedef void (*GameDestructorCallback)();
typedef void (*CommandProc)(HostString params);
// The device's Present(source rect, destination rect, window override, dirty region).
typedef bool (*D3DPresentCallback)(const void* sourceRect, const void* destRect, void* destWindow,
                                   const void* dirtyRegion);

// Member functions are __thiscall (the object in ECX, the callee pops the arguments), the
// compilers' default on 32-bit Windows; the variadic AddChatMessage is __cdecl with the object
// as its first stack argument.

class SFGame;
class SFRender;
class SFSAMP;
struct stFontInfo;
struct stTextureInfo;
struct stChatInfo;
struct stPlayerPool;

class SF_IMPORT SAMPFUNCS {
public:
    // Ours: the callback's void (__cdecl*)().
    bool initPlugin(MainLoopCallback mainLoop, HINSTANCE module);
    SFGame* getGame();
    SFRender* getRender();
    SFSAMP* getSAMP();

private:
    [[maybe_unused]] uint32_t reserved = 0;
};

class SF_IMPORT SFGame {
public:
    // Ours: void result.
    void getScreenResolution(int* width, int* height);
    bool isGTAMenuActive();
    // Ours: void result, the callback's void (__cdecl*)().
    void registerGameDestructorCallback(GameDestructorCallback callback);
};

class SF_IMPORT SFRender {
public:
    // Ours: const char* face.
    stFontInfo* CreateNewFont(const char* face, int height, unsigned long flags);
    // Ours: const char* path.
    stTextureInfo* LoadTextureFromFile(const char* path);
    // Ours: void result, void* callback.
    void registerD3DCallback(eDirect3DDeviceMethods method, void* callback);
    long BeginRender();
    long EndRender();
    // Ours: void result, D3DCOLOR colour.
    void DrawBox(int x, int y, int width, int height, D3DCOLOR colour);
    // Ours: void result, D3DCOLOR colours, int border width.
    void DrawBorderedBox(int x, int y, int width, int height, D3DCOLOR colour, int borderWidth,
                         D3DCOLOR borderColour);
    // Ours: void result, D3DCOLOR colour.
    void DrawTexture(stTextureInfo* texture, int x, int y, int width, int height, float rotation,
                     D3DCOLOR colour);
};

struct SF_IMPORT stTextureInfo {};

struct SF_IMPORT stFontInfo {
    // Ours: const char* text, D3DCOLOR colour.
    long Print(const char* text, D3DCOLOR colour, float x, float y, bool shadow, bool noClip,
               rect<float> clip);
};

class SF_IMPORT SFSAMP {
public:
    bool IsInitialized();
    // Ours: the handler's void (__cdecl*)(std::string).
    bool registerChatCommand(HostString name, CommandProc handler);
    stChatInfo* getChat();
    stPlayerPool* getPlayers();
};

struct SF_IMPORT stChatInfo {
    // Ours: void result, D3DCOLOR colour, const char* format.
    void AddChatMessage(D3DCOLOR colour, const char* format, ...);
};

// The multiplayer client's player pool. The plug-in reads its fields by byte offset.
struct SF_IMPORT stPlayerPool {
    // Ours: const char* result.
    const char* GetPlayerName(int id);
};

// Ours: a pointer to class CGame.
extern SF_IMPORT CGame* GAME;
// Ours: a pointer to class CPed.
extern SF_IMPORT CPed* PEDSELF;
