#!/usr/bin/env bash
# Draws the pictures the README and the docs/ pages show, with the preview: the default scene,
# the panel at 1366x768 cut out and doubled, natively and by zorvex-preview.exe under Wine, the
# default scene's resolution sheet in the canvas layout and in the fit layout
# (docs/zorvex-fit.ini), the panel of each example theme of docs/themes at 1920x1080, and
# Zorvex Studio's page with the theme docs/studio-theme.ini in headless Chromium, and the contact
# sheet of the icon set, docs/icons.png. Run from
# anywhere after `make test` (which builds both previews and the page and makes the Wine
# prefix used here).
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/native/bin/zorvex-preview
"$preview" --out docs/hud-1920x1080.png
"$preview" --size 1366x768 --crop panel --scale 2 --out docs/panel-1366x768.png
"$preview" --sheet --out docs/sheet.png
"$preview" --sheet --config docs/zorvex-fit.ini --out docs/sheet-fit.png
build/native/bin/zorvex-make-icons --contact-sheet docs/icons.png build/native/game
for theme in compact high-contrast minimal; do
    "$preview" --config "docs/themes/$theme.ini" --crop panel --out "docs/themes/$theme.png"
done
scripts/studio-screenshot.py --page build/web/zorvex-studio.html --ini docs/studio-theme.ini \
    --state 'size=1366x768&zoom=2' --out docs/studio.png

prefix=$PWD/build/native/tests/wine/wineprefix
python3 tests/wine/wine_e2e.py prefix --prefix "$prefix" --windows-bin build/windows/bin >/dev/null
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY='' \
    wine build/windows/bin/zorvex-preview.exe --size 1366x768 --crop panel --scale 2 \
    --out "Z:$PWD/docs/panel-1366x768-wine.png"
