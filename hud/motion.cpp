// The motion state and its rules. A trail runs from `from` down to the bar's width W over
// trail_ms: end = W + (from - W) (1 - (now - start) / trail_ms). A drop (W below the last
// frame's) starts it at the last width, or restarts it at the running trail's current end; it
// ends when its time is up or its end reaches W. A warned bar blinks in half periods counted from
// the frame its warning started.
#include "hud/motion.h"

#include <algorithm>

namespace {

struct TrailState {
    bool noted = false;  // `last` holds the width of the frame before
    int32_t last = 0;
    bool runs = false;
    double from = 0;
    uint64_t start = 0;
};

struct WarningState {
    bool on = false;
    uint64_t start = 0;
};

struct WatchState {
    bool seen = false;
    int32_t values[mostWatchedValues] = {};
    uint64_t changed = 0;
};

struct MotionState {
    bool kept = false;  // the frame before drew the panel with motion on
    unsigned themeNumber = 0;
    uint64_t now = 0;
    TrailState trails[barCount];
    WarningState warnings[barCount];
    WatchState watches[watchedCount];
};

MotionState state;

int indexOf(BarName bar) { return static_cast<int>(bar); }

bool isAuto(Visibility visibility) { return visibility == Visibility::automatic; }

// The part of the trail's time still to run, 1 at its start.
double remaining(const TrailState& trail, uint64_t now, int32_t trailMs) {
    return 1.0 - static_cast<double>(now - trail.start) / trailMs;
}

}  // namespace

bool usesMotion(const Theme& theme) {
    const Warnings& warn = theme.warn;
    const Shown& show = theme.show;
    return theme.motion.trail || warn.orange.on || warn.blue.on || warn.red.on || warn.white.on ||
           isAuto(show.bars) || isAuto(show.numbers) || isAuto(show.icon) || isAuto(show.ammo) ||
           isAuto(show.money) || isAuto(show.stars);
}

void beginMotionFrame(uint64_t now, unsigned themeNumber) {
    if (!state.kept || state.themeNumber != themeNumber) state = MotionState{};
    state.kept = true;
    state.themeNumber = themeNumber;
    state.now = now;
}

void forgetMotion() { state.kept = false; }

Trail followTrail(const Theme& theme, BarName bar, int32_t width) {
    TrailState& trail = state.trails[indexOf(bar)];
    const int32_t trailMs = theme.motion.trailMs;
    const uint64_t now = state.now;
    if (!trail.noted) {
        trail = TrailState{true, width};
        return {};
    }
    // A trail whose time ran out since the frame before runs no more: a drop now starts afresh
    // at `last` rather than at an end below it.
    if (trail.runs && now - trail.start >= static_cast<uint64_t>(trailMs)) trail.runs = false;
    if (width < trail.last) {
        trail.from = trail.runs
                         ? trail.last + (trail.from - trail.last) * remaining(trail, now, trailMs)
                         : trail.last;
        trail.start = now;
        trail.runs = true;
    }
    Trail shown;
    if (trail.runs) {
        const double end = width + (trail.from - width) * remaining(trail, now, trailMs);
        trail.runs = end > width;
        shown = {trail.runs, end};
    }
    trail.last = width;
    return shown;
}

bool showsWarning(const Theme& theme, BarName bar, bool warned) {
    WarningState& warning = state.warnings[indexOf(bar)];
    if (!warned) {
        warning.on = false;
        return false;
    }
    if (!warning.on) warning = WarningState{true, state.now};
    if (!theme.warn.blink) return true;
    const uint64_t halfPeriod = static_cast<uint64_t>(theme.warn.blinkMs / 2);
    return (state.now - warning.start) / halfPeriod % 2 == 0;
}

void dropBar(BarName bar) {
    state.trails[indexOf(bar)] = TrailState{};
    state.warnings[indexOf(bar)] = WarningState{};
}

bool changedLately(const Theme& theme, Watched watched, const int32_t* values, std::size_t count) {
    WatchState& watch = state.watches[static_cast<int>(watched)];
    count = std::min(count, mostWatchedValues);
    if (!watch.seen || !std::equal(values, values + count, watch.values)) {
        watch.seen = true;
        std::copy(values, values + count, watch.values);
        watch.changed = state.now;
    }
    return state.now - watch.changed < static_cast<uint64_t>(theme.motion.autoMs);
}
