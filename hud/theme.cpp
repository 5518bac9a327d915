// The theme's three fixed slots: a reload writes one that no frame can be reading and then
// publishes its index; a frame marks the slot it reads for as long as it draws.
//
// Why a frame never sees a mix: the writer (start-up or a reload, one at a time) picks a slot that
// is neither the published one nor the one a frame has marked, fills it, and only then publishes
// it. A frame marks the published index and checks that it is still the published one before it
// reads the slot; if a reload published another in between, it marks that one instead. Once a
// frame's mark stands, a writer that looks sees it and leaves that slot alone; one that looked
// before the mark stood published before the frame's check, which the check then catches. All
// four operations are sequentially consistent, so this ordering holds on every processor, and the
// slot's plain bytes are ordered by the same operations (what ThreadSanitizer checks).
#include "hud/theme.h"

#include <atomic>
#include <initializer_list>

namespace {

constexpr int slotCount = 3;
constexpr int noSlot = slotCount;

Theme slots[slotCount] = {};
std::atomic<int> published{0};
std::atomic<int> inFrame{noSlot};

Theme applyingOpacity(Theme theme) {
    Colours& c = theme.colours;
    for (uint32_t* colour : {&c.background, &c.orange, &c.blue, &c.red, &c.white, &c.border,
                             &c.text, &c.money, &c.icon, &c.star}) {
        *colour = withOpacity(*colour, theme.opacity);
    }
    return theme;
}

}  // namespace

void publishTheme(const Theme& theme) {
    const int current = published.load();
    const int read = inFrame.load();
    int free = 0;
    while (free == current || free == read) ++free;
    slots[free] = applyingOpacity(theme);
    published.store(free);
}

const Theme& takeFrameTheme() {
    int slot = published.load();
    for (;;) {
        inFrame.store(slot);
        const int now = published.load();
        if (now == slot) return slots[slot];
        slot = now;
    }
}

void releaseFrameTheme() { inFrame.store(noSlot); }
