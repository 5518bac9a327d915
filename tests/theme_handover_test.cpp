// The theme's hand-over from the reloads to the frames: a frame holds one whole theme, old or
// new, however many reloads publish meanwhile, on this thread or on another.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "hud/theme_handover.h"

namespace {

// A theme whose every field follows from one number, so that a mix of two shows.
Theme numbered(int32_t n) {
    Theme theme;
    theme.layout = n % 2 == 0 ? Layout::fit : Layout::canvas;
    theme.scale = n;
    theme.corner = static_cast<Corner>(n % 4);
    theme.offsetX = n;
    theme.offsetY = -n;
#define NUMBERED_COLOUR(name, value) theme.colours.name = 0xFF000000u | static_cast<uint32_t>(n);
    ZORVEX_COLOURS(NUMBERED_COLOUR)
#undef NUMBERED_COLOUR
    theme.show.clock = n % 3 != 0;
    theme.seconds = n % 5 != 0;
    return theme;
}

bool sameColours(const Colours& a, const Colours& b) {
    bool same = true;
#define SAME_COLOUR(name, value) same = same && a.name == b.name;
    ZORVEX_COLOURS(SAME_COLOUR)
#undef SAME_COLOUR
    return same;
}

// The number the theme was made from, or -1 when its fields disagree.
int32_t numberOf(const Theme& theme) {
    const int32_t n = theme.offsetX;
    const Theme expected = numbered(n);
    const bool whole = theme.layout == expected.layout && theme.scale == expected.scale &&
                       theme.corner == expected.corner && theme.offsetY == expected.offsetY &&
                       sameColours(theme.colours, expected.colours) &&
                       theme.show.clock == expected.show.clock && theme.seconds == expected.seconds;
    return whole ? n : -1;
}

TEST(ThemeSlots, AFrameKeepsItsThemeThroughAnyNumberOfReloads) {
    publishTheme(numbered(1));
    const Theme& held = takeFrameTheme();
    ASSERT_EQ(numberOf(held), 1);
    // More reloads than there are slots: none may write the one the frame reads.
    for (int32_t n = 2; n <= 7; ++n) {
        publishTheme(numbered(n));
        EXPECT_EQ(numberOf(held), 1) << "after publishing " << n;
    }
    releaseFrameTheme();
    const Theme& next = takeFrameTheme();
    EXPECT_EQ(numberOf(next), 7);
    releaseFrameTheme();
}

TEST(ThemeSlots, OpacityIsAppliedOnceAsPublished) {
    Theme theme;
    theme.opacity = 410;
    publishTheme(theme);
    const Theme& taken = takeFrameTheme();
    EXPECT_EQ(taken.colours.background, 0x3E000000u);
    EXPECT_EQ(taken.colours.text, 0x69FFFFFFu);
    releaseFrameTheme();
    // Published again, it is scaled from the theme given, not from the slot's last contents.
    publishTheme(theme);
    EXPECT_EQ(takeFrameTheme().colours.background, 0x3E000000u);
    releaseFrameTheme();
}

// Frames on another thread while reloads publish a new theme each time: every frame sees one
// whole theme, unchanged until it lets go, and the numbers it sees never go back.
TEST(ThemeSlots, FramesOnAnotherThreadSeeWholeThemes) {
    constexpr int32_t leastReloads = 100000;
    constexpr long leastFrames = 100000;
    publishTheme(numbered(0));
    std::atomic<bool> done{false};
    std::atomic<long> frames{0};
    long torn = 0, changed = 0, backwards = 0;
    std::thread render([&] {
        int32_t last = 0;
        while (!done.load()) {
            const Theme& theme = takeFrameTheme();
            const int32_t first = numberOf(theme);
            // A frame draws for a while with what it took.
            for (int spin = 0; spin < 20; ++spin) {
                // Read the slot's bytes again each time rather than once for the whole loop.
                std::atomic_signal_fence(std::memory_order_seq_cst);
                if (numberOf(theme) != first) ++changed;
            }
            if (first < 0) ++torn;
            if (first >= 0 && first < last) ++backwards;
            if (first >= 0) last = first;
            releaseFrameTheme();
            ++frames;
        }
    });
    int32_t reloads = 0;
    while (reloads < leastReloads || frames.load() < leastFrames) publishTheme(numbered(++reloads));
    done.store(true);
    render.join();
    std::printf("theme slots: %ld frames, %d reloads\n", frames.load(), reloads);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(numberOf(takeFrameTheme()), reloads);
    releaseFrameTheme();
}

}  // namespace
