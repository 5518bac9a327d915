// Entry point, the wait for a ready game, the one-time start-up, the chat command and the
// game-destructor hook.
#include "shell/plugin.h"

#include "hud/fonts.h"
#include "hud/frame.h"
#include "hud/icons.h"
#include "hud/layout.h"
#include "shell/config_file.h"
#include "shell/game_state.h"

SAMPFUNCS* hostApi = new SAMPFUNCS();
stFontInfo* hudFont = nullptr;

namespace {

bool initDone = false;

constexpr int32_t gameRunning = 9;
// The stock HUD elements the panel replaces, in the order they are switched.
constexpr int32_t stockHudElements[] = {2, 4, 3, 0, 5, 1, 11};

void switchStockHud(int32_t shown) {
    for (int32_t element : stockHudElements) {
        const CGame* game = currentGame();
        if (game == nullptr) continue;
        const void* hud = stockHud(game);
        if (hud != nullptr) setStockHudElement(hud, element, shown);
    }
}

bool gameIsReady() {
    const CGame* game = currentGame();
    if (game == nullptr) return false;
    if (gameState(game) != gameRunning) return false;
    return hostApi->getSAMP()->IsInitialized();
}

void startUp() {
    applyConfigFile();
    loadWeaponIcons(0);
    hudFont = fontOfHeight(layoutFontHeight());
    // Nine bytes: held inline, so the host, which destroys the name, frees nothing of ours.
    hostApi->getSAMP()->registerChatCommand(HostString("hudreload"), onHudReloadCommand);
    hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF,
                                                  "{99ff33}Zorvex Loaded: {3399ff}c0d3d by Tavrin");
    hostApi->getGame()->registerGameDestructorCallback(onGameDestroy);
    hostApi->getRender()->registerD3DCallback(D3DMETHOD_PRESENT,
                                              reinterpret_cast<void*>(&onPresent));
    switchStockHud(0);
    initDone = true;
}

}  // namespace

void onMainLoop() {
    if (initDone) return;
    if (!gameIsReady()) return;
    startUp();
}

void onGameDestroy() { switchStockHud(1); }

// The text is the host's, in the host's heap when long: it is not read, and not freed with our
// allocator either. Left there, a long text is a small leak per command.
void onHudReloadCommand(HostString) { loadWeaponIcons(1); }

#if defined(_WIN32)
#define ZORVEX_ENTRY extern "C"
#else
// Natively the stand-in's loader looks the entry up by name.
#define ZORVEX_ENTRY extern "C" __attribute__((visibility("default")))
#endif

ZORVEX_ENTRY BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) hostApi->initPlugin(onMainLoop, module);
    return TRUE;
}
