#!/usr/bin/env bash
# The preview's command line: bad flags and values are refused before anything is loaded,
# good ones run. Usage: preview_cli_test.sh PREVIEW
set -u
preview=$(realpath "$1")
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
# wait: and set: take what their flags take, checked before anything runs.
refuse "'-1' is not a wait" --run tick,wait:-1,frame --trace
refuse "'3600001' is not a wait" --run tick,wait:3600001,frame --trace
refuse "'wait' is not one of" --run tick,wait,frame --trace
refuse "set:red: 'fast'" --run tick,set:red=fast,frame --trace
# A number a float cannot hold is a number still: the message says which end it passes.
refuse "set:red: '1e-46' is a number too small for a float" --run tick,set:red=1e-46,frame --trace
refuse "set:red: '-0.1e-320' is a number too small for a float" --run tick,set:red=-0.1e-320 --trace
refuse "--blue: '1e39' is a number too large for a float" --blue 1e39 --trace
refuse "--white: '-2e400' is a number too large for a float" --white -2e400 --trace
refuse "set:weapon: '256'" --run tick,set:weapon=256,frame --trace
refuse "set:menu: 'yes'" --run tick,set:menu=yes,frame --trace
refuse "set:money: '2147483648'" --run tick,set:money=2147483648,frame --trace
refuse "'health' is not one of" --run tick,set:health=1,frame --trace
refuse "'set:red' is not set:FIELD=VALUE" --run tick,set:red,frame --trace
refuse "--missing" --missing pool,wallet --trace
refuse "--trace" --trace=some
refuse "--scale" --scale 5
refuse "--crop" --crop screen
refuse "--stars" --trace --stars
refuse "--lite" --lite=1
refuse "--threads" --threads 0
refuse "--threads" --threads many
refuse "--threads" --threads 10 --trace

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
# pngSize FILE: "WIDTHxHEIGHT" from the PNG header, or nothing when FILE is not a PNG.
pngSize() {
    [ "$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] || return
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "${w}x${h}"
}

# expectPicture WHAT SIZE FILE: FILE is a PNG of SIZE.
expectPicture() {
    local size
    size=$(pngSize "$3")
    if [ "$size" != "$2" ]; then
        echo "FAIL: $1: expected a $2 PNG at $3, got '${size}'; stderr: $(cat "$tmp/err")"
        failures=$((failures + 1))
    fi
}

# Without --out or --trace the picture goes to hud.png in the current folder, and its path is
# printed.
(cd "$tmp" && "$preview" >"$tmp/out" 2>"$tmp/err")
expectPicture "default picture" 1920x1080 "$tmp/hud.png"
grep -qx 'hud.png' "$tmp/out" || { echo "FAIL: the path was not printed"; failures=$((failures + 1)); }
"$preview" --size 800x600 --out "$tmp/small.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--size 800x600" 800x600 "$tmp/small.png"
# The panel at 1366x768 is the box 1067 9 288 154; with a 16-pixel margin, cut at the screen's
# top and right edges (x 1051 to 1366, y 0 to 179), and twice the size:
"$preview" --size 1366x768 --crop panel --scale 2 --out "$tmp/panel.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--crop panel --scale 2" 630x358 "$tmp/panel.png"
# A folder without icons warns and still gives a picture; a hidden panel gives one too.
mkdir "$tmp/no-icons"
"$preview" --icons "$tmp/no-icons" --out "$tmp/bare.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--icons without icons" 1920x1080 "$tmp/bare.png"
grep -qF "zorvex-preview: --icons: no icon loads from '$tmp/no-icons'" "$tmp/err" ||
    { echo "FAIL: no warning for a folder without icons: $(cat "$tmp/err")"; failures=$((failures + 1)); }
"$preview" --out "$tmp/icons.png" >"$tmp/out" 2>"$tmp/err"
grep -q 'icon' "$tmp/err" && { echo "FAIL: a warning with the icons there: $(cat "$tmp/err")"; failures=$((failures + 1)); }
refuse "--icons: there is no folder '$tmp/no-such-folder'" --icons "$tmp/no-such-folder" --out "$tmp/bare.png"
refuse "--icons" --icons "$tmp/fit.png" --trace
"$preview" --menu 1 --crop panel --out "$tmp/hidden.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--menu 1 --crop panel" 1920x1080 "$tmp/hidden.png"
# With the trace on standard output, the picture is written too and its path goes elsewhere.
"$preview" --trace --out "$tmp/traced.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--trace --out" 1920x1080 "$tmp/traced.png"
grep -q 'traced.png' "$tmp/out" && { echo "FAIL: the path went into the trace"; failures=$((failures + 1)); }

# A render thread draws the same last frame as the frames of the script.
"$preview" --lite --size 800x600 --threads 50 --run tick,reload,frame,reload:x \
    --out "$tmp/threads.png" >"$tmp/out" 2>"$tmp/err"
expectPicture "--threads 50" 800x600 "$tmp/threads.png"
"$preview" --lite --size 800x600 --out "$tmp/one-thread.png" >"$tmp/out" 2>"$tmp/err"
cmp -s "$tmp/threads.png" "$tmp/one-thread.png" ||
    { echo "FAIL: --threads drew another picture"; failures=$((failures + 1)); }

refuse "$tmp/no-such-folder/hud.png" --out "$tmp/no-such-folder/hud.png"
refuse "--size" --size 0x600 --out "$tmp/zero.png"
refuse "--size" --size 20000x100

# The resolution sheet: without --out it goes to sheet.png, its path on standard error, and the
# report has one line per default size, in order.
(cd "$tmp" && "$preview" --sheet --lite >"$tmp/out" 2>"$tmp/err")
[ -n "$(pngSize "$tmp/sheet.png")" ] || { echo "FAIL: --sheet wrote no sheet.png: $(cat "$tmp/err")"; failures=$((failures + 1)); }
grep -qx 'sheet.png' "$tmp/err" || { echo "FAIL: --sheet did not print its path"; failures=$((failures + 1)); }
sizes=$(cut -d: -f1 "$tmp/out" | tr '\n' ' ')
expected="640x480 800x600 1024x768 1280x720 1280x1024 1366x768 1440x900 1600x900 1680x1050 1920x1080 1920x1200 2560x1080 2560x1440 3440x1440 3840x2160 5120x1440 "
[ "$sizes" = "$expected" ] || { echo "FAIL: --sheet report sizes: $sizes"; failures=$((failures + 1)); }
grep -q '^1366x768: ok$' "$tmp/out" || { echo "FAIL: --sheet 1366x768 not ok: $(cat "$tmp/out")"; failures=$((failures + 1)); }
# Scene flags apply: a long name runs into the clock.
"$preview" --sheet --name Maximilian_Oberwaldner --sizes 1280x720 --out "$tmp/name.png" >"$tmp/out" 2>"$tmp/err"
grep -q '^1280x720: .*"Maximilian_Oberwaldner\[12\]" overlaps "[0-9:]*"' "$tmp/out" ||
    { echo "FAIL: --name did not reach the sheet: $(cat "$tmp/out")"; failures=$((failures + 1)); }
# --sizes replaces the list, in its order.
"$preview" --sheet --sizes 1920x1080,800x600 --out "$tmp/two.png" >"$tmp/out" 2>"$tmp/err"
[ "$(cut -d: -f1 "$tmp/out" | tr '\n' ' ')" = "1920x1080 800x600 " ] ||
    { echo "FAIL: --sizes order: $(cat "$tmp/out")"; failures=$((failures + 1)); }
grep -q '^800x600: "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]" leaves the screen on the right by [0-9]* pixels*;' "$tmp/out" ||
    { echo "FAIL: the clock at 800x600: $(cat "$tmp/out")"; failures=$((failures + 1)); }
# A bad size is named and no picture is written.
for bad in 0x600 800x 16385x100 800X600 abc; do
    refuse "'$bad'" --sheet --sizes "1920x1080,$bad" --out "$tmp/bad.png"
done
[ -e "$tmp/bad.png" ] && { echo "FAIL: a bad --sizes wrote a picture"; failures=$((failures + 1)); }
refuse "--sizes" --sizes 800x600 --out "$tmp/bad.png"
refuse "--sizes" --sheet --sizes 16384x100,16384x100,16384x100,16384x100,16384x100 --out "$tmp/bad.png"
[ -e "$tmp/bad.png" ] && { echo "FAIL: a sheet too large was written"; failures=$((failures + 1)); }
refuse "--size" --sheet --size 800x600
refuse "--run" --sheet --run tick,frame
refuse "--trace" --sheet --trace
refuse "--crop" --sheet --crop panel
refuse "--scale" --sheet --scale 2
refuse "--sheet" --sheet=1

# --config: a file that can be read, put beside the plug-in as its zorvex.ini.
refuse "--config" --config "$tmp/no-such.ini" --trace
refuse "--config" --config "$tmp" --trace
refuse "--config" --config= --trace
printf 'layout = fit\r\n' >"$tmp/fit.ini"
mkdir "$tmp/private"
if ! TMPDIR="$tmp/private" "$preview" --config "$tmp/fit.ini" --size 2560x1080 --trace \
    >"$tmp/out" 2>"$tmp/err" || ! grep -qx 'DrawBox 2140 12 405 217 0x96000000' "$tmp/out"; then
    echo "FAIL: --config with the fit layout: $(cat "$tmp/err")"
    failures=$((failures + 1))
fi
# config:PATH in --run: the player puts PATH's bytes beside the plug-in as its zorvex.ini when
# the event is reached, and config: deletes it; start-up reads whichever is there at the tick.
expectFirstBox() {
    local what=$1 box=$2
    shift 2
    if ! TMPDIR="$tmp/private" "$preview" --size 2560x1080 --trace "$@" >"$tmp/out" 2>"$tmp/err" ||
        [ "$(grep -m1 '^DrawBox' "$tmp/out")" != "$box" ]; then
        echo "FAIL: $what: $(grep -m1 '^DrawBox' "$tmp/out") $(cat "$tmp/err")"
        failures=$((failures + 1))
    fi
}
expectFirstBox "config:PATH before start-up" 'DrawBox 2140 12 405 217 0x96000000' \
    --run "config:$tmp/fit.ini,tick,frame"
expectFirstBox "config: deletes --config's file" 'DrawBox 2000 12 540 217 0x96000000' \
    --config "$tmp/fit.ini" --run config:,tick,frame
expectFirstBox "config: with no file there" 'DrawBox 2000 12 540 217 0x96000000' \
    --run config:,config:,tick,frame
expectFirstBox "the last config: wins" 'DrawBox 2140 12 405 217 0x96000000' \
    --run "config:,config:$tmp/fit.ini,tick,frame,config:,reload,frame"
# The edit is read again on hudreload: the frame after the reload draws B's colours, the one
# before it the defaults.
printf '[colours]\nbackground = 80102030\norange = #112233\nborder = FF445566\ntext = FF778899\n' \
    >"$tmp/b.ini"
"$preview" --trace --run "tick,frame,config:$tmp/b.ini,reload,frame" >"$tmp/out" 2>"$tmp/err"
# frameColours N: the Nth frame's box colour, first bar's fill and border, first text's colour.
frameColours() {
    awk -v n="$1" '/^> onPresent/ { frame++; next } frame != n { next }
        /^DrawBox / && box == "" { box = $6 }
        /^DrawBorderedBox / && bar == "" { bar = $6 " " $8 }
        /^Print / && text == "" { text = $4 }
        END { print box, bar, text }' "$tmp/out"
}
for expected in '1 0x96000000 0xFFFF8000 0xFF000000 0xFFFFFFFF' \
    '2 0x80102030 0xFF112233 0xFF445566 0xFF778899'; do
    drawn=$(frameColours "${expected%% *}")
    [ "$drawn" = "${expected#* }" ] ||
        { echo "FAIL: frame ${expected%% *} of tick,frame,config:B,reload,frame drew $drawn"; failures=$((failures + 1)); }
done
# An unreadable PATH is refused before anything runs, as a bad flag is.
refuse "$tmp/no-such.ini" --run "tick,config:$tmp/no-such.ini" --trace
refuse "--run" --run "tick,config:$tmp" --trace
# A FIFO where a file belongs is refused at once: opened for reading, it would wait for a
# writer forever.
mkfifo "$tmp/fifo"
refuse "zorvex-preview: --config: cannot read '$tmp/fifo': it is not a regular file" \
    --config "$tmp/fifo" --trace
refuse "zorvex-preview: --run: cannot read '$tmp/fifo': it is not a regular file" \
    --run "tick,config:$tmp/fifo" --trace
# A preview stopped by a signal leaves no private folder behind: a render thread presents frames
# until the signal comes. (A background job starts with SIGINT ignored; env gives it back.)
for signal in TERM INT HUP; do
    mkdir "$tmp/signalled"
    TMPDIR="$tmp/signalled" env --default-signal=INT "$preview" --config "$tmp/fit.ini" \
        --threads 1000000000 --out "$tmp/signalled.png" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    for _ in $(seq 50); do
        [ -n "$(ls "$tmp/signalled")" ] && break
        sleep 0.1
    done
    sleep 0.2
    kill "-$signal" "$pid"
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null && { echo "FAIL: SIG$signal did not stop the preview"; failures=$((failures + 1)); }
    wait "$pid"
    left=$(ls "$tmp/signalled")
    [ -z "$left" ] || { echo "FAIL: SIG$signal left $left behind"; failures=$((failures + 1)); }
    rm -rf "$tmp/signalled"
done
# --run @FILE: the events from a file, a line end separating them as a comma does, CRLF too.
printf 'tick\r\nframe,set:red=20\nframe\n' >"$tmp/events.txt"
"$preview" --trace --run tick,frame,set:red=20,frame >"$tmp/inline" 2>"$tmp/err"
"$preview" --trace --run "@$tmp/events.txt" >"$tmp/out" 2>"$tmp/err"
cmp -s "$tmp/inline" "$tmp/out" ||
    { echo "FAIL: --run @FILE: $(diff "$tmp/inline" "$tmp/out" | head -5) $(cat "$tmp/err")"; failures=$((failures + 1)); }
refuse "--run: cannot read '$tmp/no-events.txt'" --run "@$tmp/no-events.txt" --trace
printf 'tick\nleap\n' >"$tmp/bad-events.txt"
refuse "--run: 'leap' is not one of" --run "@$tmp/bad-events.txt" --trace
# --game DIR: an install as the game loads it, its names in any case: the build installed in
# DIR/SAMPFUNCS, its zorvex.ini and the icons under DIR, as those flags would give them.
install="$tmp/install"
mkdir "$install"
cp -r "$(dirname "$preview")/../game/SAMPFUNCS" "$install/sampfuncs"
mv "$install/sampfuncs/weapons_icons" "$install/sampfuncs/Weapons_Icons"
printf '[zorvex]\r\nlayout = fit\r\n' >"$install/sampfuncs/ZORVEX.INI"
touch "$install/sampfuncs/zorvex-lite.sf"
"$preview" --lite --config "$install/sampfuncs/ZORVEX.INI" --icons "$install" --size 800x600 \
    --trace --run tick,frame,reload,frame >"$tmp/expected" 2>"$tmp/err"
"$preview" --game "$install" --size 800x600 --trace --run tick,frame,reload,frame >"$tmp/out" 2>"$tmp/err"
if ! cmp -s "$tmp/expected" "$tmp/out" || [ "$(grep -c ' -> tex:' "$tmp/out")" -ne 45 ]; then
    echo "FAIL: --game: $(diff "$tmp/expected" "$tmp/out" | head -5) $(cat "$tmp/err")"
    failures=$((failures + 1))
fi
refuse "--lite: not with --game" --game "$install" --lite --trace
refuse "--icons: not with --game" --game "$install" --icons "$install" --trace
refuse "--config: not with --game" --game "$install" --config "$install/sampfuncs/ZORVEX.INI" --trace
refuse "--game: there is no folder '$tmp/nowhere'" --game "$tmp/nowhere" --trace
touch "$install/sampfuncs/Zorvex.sf"
refuse "--game: '$install' has both zorvex.sf and zorvex-lite.sf in SAMPFUNCS" --game "$install" --trace
rm "$install/sampfuncs/Zorvex.sf" "$install/sampfuncs/zorvex-lite.sf"
mkdir "$install/sampfuncs/zorvex.sf"
refuse "--game: '$install' has no Zorvex plug-in" --game "$install" --trace
# command:NAME: the chat command as a player enters it; hudreload is reload, and a name nothing
# registered (they are lower case) does nothing.
"$preview" --trace --run tick,command:hudreload,reload >"$tmp/out" 2>"$tmp/err"
[ "$(grep -c '^> onHudReloadCommand ""$' "$tmp/out")" -eq 2 ] ||
    { echo "FAIL: command:hudreload is not reload: $(cat "$tmp/err")"; failures=$((failures + 1)); }
"$preview" --trace --run tick >"$tmp/started" 2>"$tmp/err"
"$preview" --trace --run tick,command:HUDRELOAD,command:nothing,command: >"$tmp/out" 2>"$tmp/err"
cmp -s "$tmp/started" "$tmp/out" ||
    { echo "FAIL: an unregistered command printed: $(diff "$tmp/started" "$tmp/out")"; failures=$((failures + 1)); }
# With its slash, as the player types it, a command is the same.
"$preview" --trace --run tick,command:hudreload >"$tmp/bare-command" 2>"$tmp/err"
"$preview" --trace --run tick,command:/hudreload >"$tmp/out" 2>"$tmp/err"
cmp -s "$tmp/bare-command" "$tmp/out" ||
    { echo "FAIL: command:/hudreload: $(diff "$tmp/bare-command" "$tmp/out")"; failures=$((failures + 1)); }

# Without --trace the chat's notices go to standard error as the player reads them, and the
# status is still 0; with --trace they are in the trace alone.
printf 'layout = fit\r\nsclae = 2\r\n' >"$tmp/bad.ini"
"$preview" --config "$tmp/bad.ini" --run tick,reload --out "$tmp/chat.png" >"$tmp/out" 2>"$tmp/err"
status=$?
printf '%s\n' 'chat: Zorvex: zorvex.ini line 2: unknown key "sclae"' \
    'chat: Zorvex Loaded: c0d3d by Tavrin' \
    'chat: Zorvex: zorvex.ini line 2: unknown key "sclae"' \
    'chat: Zorvex: HUD Reloaded' >"$tmp/chat-expected"
if [ "$status" -ne 0 ] || ! cmp -s "$tmp/chat-expected" "$tmp/err"; then
    echo "FAIL: the chat without --trace (status $status): $(diff "$tmp/chat-expected" "$tmp/err")"
    failures=$((failures + 1))
fi
"$preview" --config "$tmp/bad.ini" --run tick --trace >"$tmp/out" 2>"$tmp/err"
[ -s "$tmp/err" ] && { echo "FAIL: the chat on standard error with --trace: $(cat "$tmp/err")"; failures=$((failures + 1)); }
# The sheet draws the layout the config asks for: in the fit layout nothing leaves the screen.
"$preview" --sheet --config "$tmp/fit.ini" --out "$tmp/fit-sheet.png" >"$tmp/out" 2>"$tmp/err"
if [ "$(wc -l <"$tmp/out")" -ne 16 ] || grep -q 'leaves the screen' "$tmp/out"; then
    echo "FAIL: --sheet --config: $(cat "$tmp/out" "$tmp/err")"
    failures=$((failures + 1))
fi
# The loader's private folder, with the module's copy and the config, is gone after the run.
if [ -n "$(ls -A "$tmp/private")" ]; then
    echo "FAIL: the loader left $(ls -A "$tmp/private") behind"
    failures=$((failures + 1))
fi

"$preview" --help >"$tmp/out" 2>&1 && grep -q -- '--missing' "$tmp/out" ||
    { echo "FAIL: --help"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" -eq 0 ]
