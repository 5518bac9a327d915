#!/usr/bin/env python3
"""Takes a picture of Zorvex Studio's page in headless Chromium: the page opened from disk with a
state in its address, photographed once it has drawn that state.

  studio-screenshot.py --page HTML --out FILE.png [--ini FILE] [--state PAIRS] [--width W]
                       [--height H] [--drag ELEMENT:DX,DY ...]

--ini puts FILE's text in the address as ini=TEXT; --state adds more key=value pairs (as the
address has them, joined by '&'). Each --drag, in order, drags ELEMENT on the screen view
(view=screen) by DX, DY pixels of the window, from its middle, as a mouse does.
"""

import argparse
import base64
import os
import sys
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "studio"))
from chromium import Browser  # noqa: E402

READY = "document.body !== null && document.body.dataset.ready === '1'"


def drag_element(browser, element, dx, dy):
    """Drags ELEMENT of the screen view by (dx, dy) window pixels, then waits for the redraw."""
    middle = browser.evaluate(f"""(() => {{
        const rect = document.getElementById('screen-view').getBoundingClientRect();
        const [width] = ZorvexStudioUi.studio.scene('size').split('x').map(Number);
        const calls = ZorvexPage.lastResult.drawn.filter((c) => c.element === {element!r});
        if (calls.length === 0) return null;
        const x = (Math.min(...calls.map((c) => c.extent[0])) +
                   Math.max(...calls.map((c) => c.extent[2]))) / 2;
        const y = (Math.min(...calls.map((c) => c.extent[1])) +
                   Math.max(...calls.map((c) => c.extent[3]))) / 2;
        return [rect.left + x * rect.width / width, rect.top + y * rect.width / width];
    }})()""")
    if middle is None:
        sys.exit(f"studio-screenshot.py: --drag: the screen view draws no {element}")
    x, y = middle
    for kind, at in (("mouseMoved", 0), ("mousePressed", 0), ("mouseMoved", 0.5),
                     ("mouseMoved", 1), ("mouseReleased", 1)):
        browser.send("Input.dispatchMouseEvent", {
            "type": kind, "x": x + dx * at, "y": y + dy * at, "button": "left",
            "buttons": 0 if kind == "mouseReleased" else 1, "clickCount": 1})
    browser.evaluate("new Promise((done) => setTimeout(done, 100))")
    browser.wait_for(READY, "the redraw after a drag")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--ini")
    parser.add_argument("--state", default="")
    parser.add_argument("--width", type=int, default=1600)
    parser.add_argument("--height", type=int, default=900)
    parser.add_argument("--drag", action="append", default=[], metavar="ELEMENT:DX,DY")
    args = parser.parse_args()

    pairs = [args.state] if args.state else []
    if args.ini:
        with open(args.ini, encoding="utf-8") as f:
            pairs.append("ini=" + urllib.parse.quote(f.read(), safe=""))
    url = "file://" + urllib.parse.quote(os.path.abspath(args.page)) + "#" + "&".join(pairs)

    with Browser() as browser:
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {
            "width": args.width, "height": args.height, "deviceScaleFactor": 1,
            "mobile": False})
        browser.send("Page.navigate", {"url": url})
        browser.wait_for(READY, 'data-ready="1"')
        for drag in args.drag:
            element, _, move = drag.partition(":")
            try:
                dx, dy = (float(part) for part in move.split(","))
            except ValueError:
                sys.exit(f"studio-screenshot.py: --drag: '{drag}' is not ELEMENT:DX,DY")
            drag_element(browser, element, dx, dy)
        errors = browser.console_errors()
        if errors:
            sys.exit(f"studio-screenshot.py: the page threw: {errors[0]}")
        shot = browser.send("Page.captureScreenshot", {"format": "png"})
    with open(args.out, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


if __name__ == "__main__":
    main()
