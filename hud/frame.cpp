// The render bracket and the two gates around the panel's elements.
#include "hud/frame.h"

#include <atomic>

#include "host/game_state.h"
#include "host/host_api.h"
#include "hud/motion.h"
#include "hud/motion_clock.h"
#include "hud/panel_elements.h"
#include "hud/theme_handover.h"

namespace {

std::atomic<bool> hidden{false};

// The panel is drawn only while the menu is closed and the local player is active; a missing
// player pool, local player record or ped hides it too.
bool panelShown() {
    if (hostApi->getGame()->isGTAMenuActive()) return false;
    const stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    if (pool == nullptr) return false;
    const void* local = localPlayer(pool);
    if (local == nullptr) return false;
    if (localActive(local) != 1) return false;
    return localPed() != nullptr;
}

}  // namespace

void hidePanel(bool hide) { hidden.store(hide, std::memory_order_relaxed); }

bool panelHidden() { return hidden.load(std::memory_order_relaxed); }

bool onPresent(const void*, const void*, void*, const void*) {
    // Taken once: the whole frame draws with one theme, whatever a reload publishes meanwhile.
    const Theme& theme = takeFrameTheme();
    const bool motion = usesMotion(theme);
    // Read once, at the start, and only when a key needs it.
    const uint64_t now = motion ? monotonicMilliseconds() : 0;
    bool drawn = false;
    if (hostApi->getRender()->BeginRender() >= 0) {
        if (!panelHidden() && panelShown()) {
            drawn = true;
            if (motion) beginMotionFrame(now, frameThemeNumber());
            drawPanelElements(theme, motion);
        }
        hostApi->getRender()->EndRender();
    }
    if (!drawn || !motion) forgetMotion();
    releaseFrameTheme();
    return true;
}
