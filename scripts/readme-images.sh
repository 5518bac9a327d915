#!/usr/bin/env bash
# Draws the pictures the README and the docs/ pages show, with the preview: the default scene,
# the panel at 1366x768 cut out and doubled, natively and by zorvex-preview.exe under Wine, the
# default scene's resolution sheet in the canvas layout and in the fit layout
# (docs/zorvex-fit.ini), the panel of each example theme of docs/themes at 1920x1080, the panel
# in motion as an animated PNG (docs/motion.png, scripts/make-apng.py), Zorvex Studio's page with
# the theme docs/studio-theme.ini in headless Chromium (and its screen view after two drags), and the contact sheet of the icon set,
# docs/icons.png. Run from anywhere after `make test` (which builds both previews and the page
# and makes the Wine prefix used here).
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/native/bin/zorvex-preview
"$preview" --out docs/hud-1920x1080.png
"$preview" --size 1366x768 --crop panel --scale 2 --out docs/panel-1366x768.png
"$preview" --sheet --out docs/sheet.png
"$preview" --sheet --config docs/zorvex-fit.ini --out docs/sheet-fit.png
build/native/bin/zorvex-make-icons --contact-sheet docs/icons.png build/native/game
for theme in compact high-contrast minimal colour-blind split; do
    "$preview" --config "docs/themes/$theme.ini" --crop panel --out "docs/themes/$theme.png"
done
# The reactive theme 200 ms after the red bar dropped from 100 to 20: its trail and its warning.
"$preview" --config docs/themes/reactive.ini --red 100 --crop panel \
    --run tick,frame,set:red=20,frame,wait:200,frame --out docs/themes/reactive.png
# The same drop as 40 frames 50 ms apart on the plug-in's clock, one preview run for each frame
# (the preview writes the last frame of its run): the trail fades over 800 ms and the bar blinks
# in the warning colour every 600 ms.
frames=$(mktemp -d)
events=tick,frame
for i in $(seq -w 0 39); do
    if [ "$i" = 04 ]; then events=$events,set:red=20; fi
    "$preview" --config docs/themes/reactive.ini --red 100 --crop panel --run "$events" \
        --out "$frames/$i.png" >/dev/null
    events=$events,wait:50,frame
done
scripts/make-apng.py --delay 50 --out docs/motion.png "$frames"/*.png
rm -rf "$frames"
scripts/studio-screenshot.py --page build/web/zorvex-studio.html --ini docs/studio-theme.ini \
    --state 'size=1366x768&zoom=2' --out docs/studio.png
# The screen view of an ultrawide screen after two drags: the money down, the bars up and right.
scripts/studio-screenshot.py --page build/web/zorvex-studio.html --ini docs/studio-theme.ini \
    --state 'size=2560x1080&view=screen' --drag money:0,25 --drag bars:30,-12 \
    --out docs/studio-screen.png

prefix=$PWD/build/native/tests/wine/wineprefix
python3 tests/wine/wine_e2e.py prefix --prefix "$prefix" --windows-bin build/windows/bin >/dev/null
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY='' \
    wine build/windows/bin/zorvex-preview.exe --size 1366x768 --crop panel --scale 2 \
    --out "Z:$PWD/docs/panel-1366x768-wine.png"
