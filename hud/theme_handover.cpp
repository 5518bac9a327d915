// The theme's three fixed buffers: a reload fills one that no frame can be reading and then
// publishes its index; a frame marks the buffer it reads for as long as it draws. There is one
// mark: frames run one at a time, as do the writers (start-up, then each reload).
//
// Why a frame never reads a buffer that a writer is filling. A frame marks buffer s, checks that s
// is still the published one, and reads s only then; when a reload published another in between, it
// marks that one instead. Every load and store of `published` and `inFrame` is sequentially
// consistent, so they all fall in one order that every thread agrees on. Take a writer, and where
// in that order it looks at the mark relative to the frame's last mark:
// - after it: the writer sees s marked (nothing else is marked until the frame lets go) and
//   leaves s alone;
// - before it, publishing after the frame's check: no other writer published in between, so the
//   check found the index this writer found published when it began, which it never fills;
// - before it, publishing before the check: its filling is over, and ordered before the frame's
//   reads by the publishing the check reads (its own, or a later writer's).
// A writer that sees the mark cleared is ordered after the frame's reads, which come before the
// clearing. The mark and the check are a store and then a load of another variable, as are a
// reload's publishing and the next one's look at the mark: with acquire and release alone, both
// loads could miss the other thread's store, so sequential consistency is what the argument needs.
#include "hud/theme_handover.h"

#include <atomic>

namespace {

constexpr int bufferCount = 3;
constexpr int noBuffer = bufferCount;

Theme buffers[bufferCount] = {};
// Which publishing filled each buffer, counted from 1; written with the buffer, read with it.
unsigned numbers[bufferCount] = {};
unsigned lastNumber = 0;     // the writers'
int frameBuffer = noBuffer;  // the frames'
std::atomic<int> published{0};
std::atomic<int> inFrame{noBuffer};

Theme applyingOpacity(Theme theme) {
    theme.colours = withOpacity(theme.colours, theme.opacity);
    return theme;
}

}  // namespace

void publishTheme(const Theme& theme) {
    const int current = published.load();
    const int read = inFrame.load();
    int free = 0;
    while (free == current || free == read) ++free;
    buffers[free] = applyingOpacity(theme);
    numbers[free] = ++lastNumber;
    published.store(free);
}

const Theme& takeFrameTheme() {
    int buffer = published.load();
    for (;;) {
        inFrame.store(buffer);
        const int now = published.load();
        if (now == buffer) {
            frameBuffer = buffer;
            return buffers[buffer];
        }
        buffer = now;
    }
}

unsigned frameThemeNumber() { return frameBuffer < bufferCount ? numbers[frameBuffer] : 0; }

void releaseFrameTheme() { inFrame.store(noBuffer); }
