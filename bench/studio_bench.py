#!/usr/bin/env python3
"""Zorvex Studio's redraw time in headless Chromium, as `make bench` prints it:

  studio_bench.py --page build/web/zorvex-studio.html [--redraws N]

The page is opened from disk, then redrawn N times for each view as a player's drag does, each
redraw a change of the scene's money: the panel at 3840x2160 and the resolution sheet. Each time
runs from the change to its picture painted: the engine's render, a fresh plug-in instance
included, and a pixel read from the picture, which makes the browser paint what it may have
put off; the sheet at 1:1 is painted as the page paints it, the squares of a view's worth of it
(VIEW_WIDTH x VIEW_HEIGHT from its top left). The figure is the median of the N. Then the sheet
with the fit layout at each scale of SHEET_SCALES, whose largest tiles cost the most, fitted to
the views (`sheet max`, the slowest of those medians) and at 1:1 (`sheet 1:1 max`). Then the
money is dragged on the screen view, a pointer move at a time: `drag ms` is the median from a
move to the next frame after its redraw.
Then Play (tools/studio/play.js) runs its scene at 1920x1080 in the panel view, a frame a
browser frame from one start-up of the plug-in: `play fps` is its frames over its real time (the
browser's frame rate at most), and the median step, the frame drawn and shown, says how much of
a frame it takes. The last line is

  studio redraw ms: panel X, sheet Y, sheet max Z, sheet 1:1 max F, drag ms D, play fps P
"""

import argparse
import json
import os
import statistics
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "studio"))
from chromium import Browser, BrowserError  # noqa: E402

READY = "document.body !== null && document.body.dataset.ready === '1'"
VIEWS = {
    "panel": {"flags": ["--size", "3840x2160"], "view": "panel"},
    "sheet": {"flags": [], "view": "sheet"},
}
SHEET_SCALES = ["0.5", "1", "2", "3"]
# The sheet as the page shows it fitted to the views at 1920x1080, and the part of it in sight
# at 1:1 there.
SHEET_WIDTH = 720
VIEW_WIDTH, VIEW_HEIGHT = 720, 900
for scale in SHEET_SCALES:
    VIEWS[f"sheet at scale {scale}"] = {"flags": [], "view": "sheet", "sheetWidth": SHEET_WIDTH,
                                        "ini": f"[zorvex]\nlayout = fit\nscale = {scale}\n"}
for scale in SHEET_SCALES:
    VIEWS[f"sheet 1:1 at scale {scale}"] = {"flags": [], "view": "sheet",
                                            "ini": f"[zorvex]\nlayout = fit\nscale = {scale}\n"}


def redraw_times(browser, request, redraws):
    return browser.evaluate(f"""(async () => {{
        const request = {json.dumps(request)};
        const times = [];
        for (let i = -3; i < {redraws}; ++i) {{
            const flags = request.flags.concat(['--money', String(1500 + i)]);
            const started = performance.now();
            const result = await ZorvexPage.engine.render(Object.assign({{}}, request, {{flags}}));
            if (!result.trace) throw new Error('no trace: ' + result.error);
            // The browser may paint a canvas's drawing only when it is read: a pixel read
            // makes it paint it within the time. A tiled sheet's squares in sight, as the page
            // paints them (tools/studio/ui.js SheetTiles).
            const image = result.image;
            const canvases = [];
            if (image.tiled) {{
                for (let y = 0; y < Math.min(image.height, {VIEW_HEIGHT}); y += 512) {{
                    for (let x = 0; x < Math.min(image.width, {VIEW_WIDTH}); x += 512) {{
                        canvases.push(image.paint(x, y, Math.min(512, image.width - x),
                                                  Math.min(512, image.height - y)));
                    }}
                }}
            }} else {{
                canvases.push(image);
            }}
            for (const canvas of canvases) canvas.getContext('2d').getImageData(0, 0, 1, 1);
            if (i >= 0) times.push(performance.now() - started);
        }}
        return times;
    }})()""")


def sheet_max(browser, redraws, view="sheet at scale"):
    """The slowest of the medians of the sheet at SHEET_SCALES, in ms, and the medians."""
    medians = {}
    for scale in SHEET_SCALES:
        medians[scale] = statistics.median(
            redraw_times(browser, VIEWS[f"{view} {scale}"], redraws))
    return max(medians.values()), medians


def drag_times(browser, moves):
    """Each of MOVES pointer moves of a drag of the money on the screen view at 1920x1080 in
    the fit layout, from the move to the next frame after its redraw, in ms."""
    browser.evaluate("location.hash = 'view=screen&ini=' + encodeURIComponent("
                     "'[zorvex]\\nlayout = fit\\n')")
    browser.wait_for(READY + " && ZorvexPage.state.view === 'screen' && "
                     "ZorvexPage.lastResult && ZorvexPage.lastResult.drawn", "the screen view")
    return browser.evaluate(f"""(async () => {{
        const canvas = document.getElementById('screen-view');
        const rect = canvas.getBoundingClientRect();
        const scale = rect.width / 1920;
        const money = ZorvexPage.lastResult.drawn.find((call) => call.element === 'money');
        const x = rect.left + (money.extent[0] + 2) * scale;
        const y = rect.top + (money.extent[1] + 2) * scale;
        const event = (type, dx) => canvas.dispatchEvent(new PointerEvent(type, {{
            bubbles: true, clientX: x + dx, clientY: y, pointerId: 1, buttons: 1}}));
        event('pointerdown', 0);
        const times = [];
        for (let i = 1; i <= {moves}; ++i) {{
            const started = performance.now();
            event('pointermove', i * 3);
            await new Promise((done) => {{
                const wait = () => document.body.dataset.ready === '1'
                    ? requestAnimationFrame(() => done()) : setTimeout(wait, 0);
                setTimeout(wait, 0);
            }});
            times.push(performance.now() - started);
        }}
        event('pointerup', {moves} * 3);
        return times;
    }})()""")


def play_once(browser):
    """Play's scene in the page's default state, 1920x1080 in the panel view, to its end."""
    browser.evaluate("location.hash = ''")
    browser.wait_for(READY + " && !document.getElementById('play').disabled", "the panel view")
    browser.evaluate("ZorvexPlay.start()")
    browser.wait_for("ZorvexPlay.last !== null && !ZorvexPlay.playing", "the play's end")
    play = browser.evaluate("ZorvexPlay.last")
    if not play["ended"]:
        raise BrowserError(f"the play stopped before its end: {play['error']}")
    return play


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--redraws", type=int, default=31)
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        sys.exit(f"studio_bench.py: no page {args.page}: run `make web` first")
    medians = {}
    try:
        with Browser() as browser:
            browser.open("file://" + urllib.parse.quote(os.path.abspath(args.page)))
            browser.wait_for(READY, 'data-ready="1"')
            for name, request in VIEWS.items():
                times = redraw_times(browser, request, args.redraws)
                medians[name] = statistics.median(times)
                print(f"studio {name}: median {medians[name]:.1f} ms, fastest {min(times):.1f}, "
                      f"slowest {max(times):.1f} of {len(times)} redraws")
            drags = drag_times(browser, args.redraws)
            print(f"studio drag: median {statistics.median(drags):.1f} ms, slowest "
                  f"{max(drags):.1f} of {len(drags)} moves")
            play = play_once(browser)
            print(f"studio play: {play['frames']} frames in {play['ms'] / 1000:.1f} s, "
                  f"median step {statistics.median(play['stepMs']):.1f} ms, slowest "
                  f"{max(play['stepMs']):.1f}")
    except BrowserError as e:
        sys.exit(f"studio_bench.py: {e}")
    slowest = max(medians[f"sheet at scale {scale}"] for scale in SHEET_SCALES)
    slowest_full = max(medians[f"sheet 1:1 at scale {scale}"] for scale in SHEET_SCALES)
    print(f"studio redraw ms: panel {medians['panel']:.1f}, sheet {medians['sheet']:.1f}, "
          f"sheet max {slowest:.1f}, sheet 1:1 max {slowest_full:.1f}, "
          f"drag ms {statistics.median(drags):.1f}, play fps {play['fps']:.1f}")


if __name__ == "__main__":
    main()
