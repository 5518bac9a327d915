#!/usr/bin/env bash
# Draws the README's pictures with the preview: the default scene, the panel at 1366x768 cut
# out and doubled, the default scene's resolution sheet, and the panel at 800x600 in both
# layouts. Run from anywhere after the native build (make preview builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/native/bin/zorvex-preview
"$preview" --out docs/hud-1920x1080.png
"$preview" --size 1366x768 --crop panel --scale 2 --out docs/panel-1366x768.png
"$preview" --sheet --out docs/sheet.png
# The panel at 800x600 in the canvas layout and in the fit layout (docs/zorvex-fit.ini).
"$preview" --size 800x600 --crop panel --scale 2 --out docs/panel-800x600-canvas.png
"$preview" --config docs/zorvex-fit.ini --size 800x600 --crop panel --scale 2 \
    --out docs/panel-800x600-fit.png
