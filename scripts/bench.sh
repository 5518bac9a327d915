#!/usr/bin/env bash
# The frame benchmark, run by `make bench` after the native build:
#   scripts/bench.sh [Google Benchmark flags for zorvex-frame-bench]
#
# 1. Where valgrind is installed: instructions per frame. zorvex-frame-driver runs FRAMES
#    frames of each build, of the clock build's themed frame and of its motion frame (and
#    FRAMES replays of each floor) in the quiet stand-in under callgrind with --toggle-collect
#    on onPresent (on bench::Replay::frame for the floor), so only what runs inside one frame
#    is counted. The self cost of every function is summed by the object it lives in (from the
#    raw callgrind file: a cost line belongs to the current ob=, except the line after calls=,
#    which is a callee's inclusive cost) and divided by FRAMES:
#      plug-in   the plug-in module's own functions (the private copy the loader maps)
#      runtime   the C and C++ runtimes the plug-in calls (snprintf, localtime_r, strftime,
#                std::string)
#      stand-in  libSAMPFUNCS.so, the host calls themselves
#      replay    the floor's own loop over its recorded calls
# 2. zorvex-frame-bench: frame and floor timed with Google Benchmark, allocations per frame, for
#    each build, the themed frame (bench/themed.ini, fit at 2560x1440) and the motion frame
#    (bench/motion.ini at 2560x1440, during a running trail).
# 3. zorvex-wine-bench.exe under Wine: the shipped zorvex-lite.sf and zorvex.sf, each frame
#    against its floor replayed in the same process, in a plain timing loop (the fastest of
#    repeated batches); its table and its two lines.
# 4. Zorvex Studio's page (make web) in headless Chromium: the median redraw of the panel at
#    3840x2160 and of the sheet, and Play's frames a second at 1920x1080 (bench/studio_bench.py);
#    its line "studio redraw ms: panel X, sheet Y, sheet max Z, sheet 1:1 max F, drag ms D,
#    play fps P" ends the output, Z and F the slowest sheet of the fit layout at the scales 0.5,
#    1, 2 and 3, fitted to the views and at 1:1, D the median from a pointer move of a drag on
#    the screen view to the next frame.
set -euo pipefail

cd "$(dirname "$0")/.."
bin=build/native/bin
frames=${BENCH_FRAMES:-2000}

cmake --build --preset native --target zorvex-frame-bench zorvex-frame-driver
cmake --build --preset windows

# Prints "total plugin runtime standin replay" per frame for one callgrind output file; $2 is
# frame or floor. In a frame, code of the executable that runs is runtime code it carries (the
# dynamic linker resolves some std::string members to the executable's copy).
per_frame() {
    awk -v frames="$frames" -v what="$2" '
        function name_of(field,    id, rest) {
            # "(N) name" defines N, "(N)" refers to it.
            if (match(field, /^\([0-9]+\)/)) {
                id = substr(field, 2, RLENGTH - 2)
                rest = substr(field, RLENGTH + 1)
                sub(/^ /, "", rest)
                if (rest != "") names[id] = rest
                return names[id]
            }
            return field
        }
        /^ob=/ { object = name_of(substr($0, 4)); next }
        /^cob=/ { name_of(substr($0, 5)); next }
        /^calls=/ { callee_cost = 1; next }
        /^[0-9+*-]/ {
            if (callee_cost) { callee_cost = 0; next }
            cost = $2 + 0
            if (object ~ /zorvex-plugin-/) plugin += cost
            else if (object ~ /libSAMPFUNCS/) standin += cost
            else if (what == "floor" && object ~ /zorvex-frame-driver/) replay += cost
            else runtime += cost
            total += cost
        }
        END {
            printf "%d %d %d %d %d\n", total / frames, plugin / frames, runtime / frames,
                standin / frames, replay / frames
        }' "$1"
}

if command -v valgrind >/dev/null; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    echo "callgrind: instructions per frame, $frames frames of each build and of its floor"
    printf '%-26s %9s %9s %9s %9s %9s\n' "" total plug-in runtime stand-in replay
    for build in zorvex-lite zorvex zorvex-themed zorvex-motion; do
        for what in frame floor; do
            if [ "$what" = frame ]; then pattern='onPresent*'; else pattern='bench::Replay::frame*'; fi
            valgrind --tool=callgrind --callgrind-out-file="$work/$build.$what" \
                --toggle-collect="$pattern" "$bin/zorvex-frame-driver" "$build" "$what" \
                "$frames" 2>"$work/$build.$what.log" ||
                { cat "$work/$build.$what.log" >&2; exit 1; }
            read -r total plugin runtime standin replay < <(per_frame "$work/$build.$what" "$what")
            printf '%-26s %9d %9d %9d %9d %9d\n' "$build $what" "$total" "$plugin" "$runtime" \
                "$standin" "$replay"
            if [ "$what" = frame ]; then frame_total=$total; fi
        done
        awk -v a="$frame_total" -v b="$total" -v n="$build" \
            'BEGIN { printf "%-26s %9.2f\n", n " frame/floor", a / b }'
    done
    echo
else
    echo "valgrind is not installed: no instruction counts"
fi

"$bin/zorvex-frame-bench" --benchmark_color=false "$@"

# The Wine prefix of the Wine tests, made once and shared with them.
windows_bin=$PWD/build/windows/bin
prefix=$PWD/build/native/tests/wine/wineprefix
wine_run=tests/wine/wine_e2e.py
python3 "$wine_run" prefix --prefix "$prefix" --windows-bin "$windows_bin" >/dev/null
python3 "$wine_run" gtest --prefix "$prefix" --windows-bin "$windows_bin" -- \
    zorvex-wine-bench.exe "Z:$windows_bin" "Z:$PWD/build/native/game"

python3 bench/studio_bench.py --page build/web/zorvex-studio.html
