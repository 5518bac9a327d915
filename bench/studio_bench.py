#!/usr/bin/env python3
"""Zorvex Studio's redraw time in headless Chromium, as `make bench` prints it:

  studio_bench.py --page build/web/zorvex-studio.html [--redraws N]

The page is opened from disk, then redrawn N times for each view as a player's drag does, each
redraw a change of the scene's money: the panel at 3840x2160 and the resolution sheet. Each time
runs from the change to its picture painted: the engine's render, a fresh plug-in instance
included, and a pixel read from the picture, which makes the browser paint what it may have
put off. The figure is the median of the N. Then the sheet with the fit layout at each scale of
SHEET_SCALES, whose largest tiles cost the most: `sheet max` is the slowest of those medians. The
last line is

  studio redraw ms: panel X, sheet Y, sheet max Z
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
# The sheet as the page shows it fitted to the views at 1920x1080.
SHEET_WIDTH = 720
for scale in SHEET_SCALES:
    VIEWS[f"sheet at scale {scale}"] = {"flags": [], "view": "sheet", "sheetWidth": SHEET_WIDTH,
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
            // makes it paint it within the time.
            result.image.getContext('2d').getImageData(0, 0, 1, 1);
            if (i >= 0) times.push(performance.now() - started);
        }}
        return times;
    }})()""")


def sheet_max(browser, redraws):
    """The slowest of the medians of the sheet at SHEET_SCALES, in ms, and the medians."""
    medians = {}
    for scale in SHEET_SCALES:
        medians[scale] = statistics.median(
            redraw_times(browser, VIEWS[f"sheet at scale {scale}"], redraws))
    return max(medians.values()), medians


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
    except BrowserError as e:
        sys.exit(f"studio_bench.py: {e}")
    slowest = max(medians[f"sheet at scale {scale}"] for scale in SHEET_SCALES)
    print(f"studio redraw ms: panel {medians['panel']:.1f}, sheet {medians['sheet']:.1f}, "
          f"sheet max {slowest:.1f}")


if __name__ == "__main__":
    main()
