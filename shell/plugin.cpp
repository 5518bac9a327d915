// Entry point, the wait for a ready game, the one-time start-up, the chat commands and the
// game-destructor hook.
#include "shell/plugin.h"

#include <cstring>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/fonts.h"
#include "hud/frame.h"
#include "hud/icons.h"
#include "hud/layout.h"
#include "hud/theme_handover.h"
#include "settings/config_file.h"

namespace {

bool initDone = false;

constexpr int32_t gameRunning = 9;
// The stock HUD elements the panel replaces, in the order they are switched.
constexpr int32_t stockHudElements[] = {2, 4, 3, 0, 5, 1, 11};

// zorvex.ini read anew, its notice posted, and its theme handed to the frames that follow.
Config applyConfigFile() {
    const Config config = loadConfigFile();
    publishTheme(config);
    return config;
}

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

// The player's hide command, if zorvex.ini names one: read at start-up only.
void registerToggleCommand(const Config& config) {
    const std::size_t length = std::strlen(config.toggleCommand);
    if (length == 0) return;
    // At most 15 bytes, held inline as the reload command's name is.
    hostApi->getSAMP()->registerChatCommand(HostString(config.toggleCommand, length),
                                            onHudToggleCommand);
}

void startUp() {
    const Config config = applyConfigFile();
    loadWeaponIcons(0);
    // The font the first frame prints with, made before any frame runs; the table keeps it.
    fontOfHeight(layoutFontHeight(config));
    // Nine bytes: held inline, so the host, which destroys the name, frees nothing of ours.
    hostApi->getSAMP()->registerChatCommand(HostString("hudreload"), onHudReloadCommand);
    registerToggleCommand(config);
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
// allocator either. Left there, a long text is a small leak per command. The file is read anew
// first, whole: what it no longer sets takes its default.
void onHudReloadCommand(HostString) {
    applyConfigFile();
    loadWeaponIcons(1);
}

void onHudToggleCommand(HostString) {
    const bool hide = !panelHidden();
    hidePanel(hide);
    hostApi->getSAMP()->getChat()->AddChatMessage(
        0xFFFFFFFF,
        hide ? "{99ff33}Zorvex: {3399ff}HUD hidden" : "{99ff33}Zorvex: {3399ff}HUD shown");
}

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
