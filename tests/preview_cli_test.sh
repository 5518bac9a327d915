#!/usr/bin/env bash
# The preview's command line: bad flags and values are refused before anything is loaded,
# good ones run. Usage: preview_cli_test.sh PREVIEW
set -u
preview=$1
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# refuse "WHAT THE MESSAGE NAMES" ARGS...
refuse() {
    local names=$1
    shift
    "$preview" "$@" >"$tmp/out" 2>"$tmp/err"
    local status=$?
    if [ "$status" -ne 2 ] || ! grep -qF -- "$names" "$tmp/err" || [ -s "$tmp/out" ]; then
        echo "FAIL: $* -> status $status, stderr: $(cat "$tmp/err"), stdout: $(head -c 200 "$tmp/out")"
        failures=$((failures + 1))
    fi
}

refuse "--frobnicate" --frobnicate
refuse "--size" --size 0x --trace
refuse "--size" --size 1920 --trace
refuse "--size" --size axb --trace
refuse "--weapon" --weapon abc --trace
refuse "--weapon" --weapon 256 --trace
refuse "--weapon" --weapon -1 --trace
refuse "--id" --id 65536 --trace
refuse "--money" --money 2147483648 --trace
refuse "--money" --money 12x --trace
refuse "--red" --red fast --trace
refuse "--samp-ready" --samp-ready 2 --trace
refuse "--menu" --menu yes --trace
refuse "--run" --run tick,jump --trace
refuse "--run" --run tick,,frame --trace
refuse "--missing" --missing pool,wallet --trace
refuse "--trace" --trace=some
refuse "--scale" --scale 5
refuse "--crop" --crop screen
refuse "--stars" --trace --stars
refuse "--lite" --lite=1

# A good command line runs: start-up happens on the first tick.
if ! "$preview" --trace --run tick >"$tmp/out" 2>"$tmp/err" ||
    ! grep -qx 'registerD3DCallback 17' "$tmp/out"; then
    echo "FAIL: --trace --run tick did not start up: $(cat "$tmp/err")"
    failures=$((failures + 1))
fi
# Every flag of the table at once, the = form too.
if ! "$preview" --lite --size=800x600 --game-state 9 --samp-ready 1 --menu 0 --local-active 1 \
    --begin-render 0 --orange nan --blue inf --red -inf --white 0.5 --weapon 255 --clip -1 \
    --ammo 2147483647 --money -250 --stars 9 --name 'a"b' --id 0 --missing name,weapon \
    --icons "$tmp" --run tick,frame,reload,reload:x,destroy,tick --trace=all >"$tmp/out" 2>"$tmp/err" ||
    ! grep -qx '< onPresent true' "$tmp/out"; then
    echo "FAIL: the full command line: $(cat "$tmp/err")"
    failures=$((failures + 1))
fi
"$preview" --help >"$tmp/out" 2>&1 && grep -q -- '--missing' "$tmp/out" ||
    { echo "FAIL: --help"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" -eq 0 ]
