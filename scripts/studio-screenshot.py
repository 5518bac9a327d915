#!/usr/bin/env python3
"""Takes a picture of Zorvex Studio's page in headless Chromium: the page opened from disk with a
state in its address, photographed once it has drawn that state.

  studio-screenshot.py --page HTML --out FILE.png [--ini FILE] [--state PAIRS] [--width W]
                       [--height H]

--ini puts FILE's text in the address as ini=TEXT; --state adds more key=value pairs (as the
address has them, joined by '&').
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--ini")
    parser.add_argument("--state", default="")
    parser.add_argument("--width", type=int, default=1600)
    parser.add_argument("--height", type=int, default=900)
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
        errors = browser.console_errors()
        if errors:
            sys.exit(f"studio-screenshot.py: the page threw: {errors[0]}")
        shot = browser.send("Page.captureScreenshot", {"format": "png"})
    with open(args.out, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


if __name__ == "__main__":
    main()
