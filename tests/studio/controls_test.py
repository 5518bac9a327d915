#!/usr/bin/env python3
"""Zorvex Studio's controls in headless Chromium: the theme controls and the zorvex.ini text edit
one file, the scene controls give the preview's flags, the address carries the state, and a
dropped icon is matched by name as the game folder is.

  controls_test.py --page HTML --native PREVIEW --game DIR

DIR is the native build's game folder with the placeholder icon set. Each check that runs the
plug-in holds the page's trace to PREVIEW's for the same state.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, BrowserError  # noqa: E402
from studio_test import READY, page_url, stray_requests, trace_difference  # noqa: E402


# Rewrites of a key's line: (what, text, section, key, value, expected text). None removes.
REWRITES = [
    ("an empty file gets the section", "", "zorvex", "scale", "1.5",
     "[zorvex]\nscale = 1.5\n"),
    ("comments, spacing and the key's case stay",
     "; mine\n[ZORVEX]\nScale=2\n; keep\n[colors]\nred = FF0000\n", "zorvex", "scale", "1.5",
     "; mine\n[ZORVEX]\nScale=1.5\n; keep\n[colors]\nred = FF0000\n"),
    ("[colors] is [colours]; a new key follows the section's last",
     "[ Colors ]\nred = FF0000\n\n[show]\nbars = off\n", "colours", "blue", "FF00FF00",
     "[ Colors ]\nred = FF0000\nblue = FF00FF00\n\n[show]\nbars = off\n"),
    ("keys before any section are [zorvex]'s", "layout = fit\n[show]\nicon = off\n",
     "zorvex", "opacity", "0.5", "layout = fit\nopacity = 0.5\n[show]\nicon = off\n"),
    ("the line that counts is the last", "scale = 2\n[zorvex]\nscale = 3\n", "zorvex",
     "scale", "1", "scale = 2\n[zorvex]\nscale = 1\n"),
    ("another section's key of that name is not ours", "[other]\nscale = 2\n", "zorvex",
     "scale", "1", "[other]\nscale = 2\n\n[zorvex]\nscale = 1\n"),
    ("CRLF lines stay CRLF", "[zorvex]\r\nlayout = fit\r\n", "show", "bars", "off",
     "[zorvex]\r\nlayout = fit\r\n\r\n[show]\r\nbars = off\r\n"),
    ("a last line without a newline", "[show]\nbars = off", "clock", "hours", "12",
     "[show]\nbars = off\n\n[clock]\nhours = 12\n"),
    ("a bad value is replaced", "[zorvex]\ncorner = middle\n", "zorvex", "corner", "top-left",
     "[zorvex]\ncorner = top-left\n"),
    ("an emptied command removes its line", "[zorvex]\ntoggle_command = shot\nlayout = fit\n",
     "zorvex", "toggle_command", None, "[zorvex]\nlayout = fit\n"),
]

PLAYER_FILE = "; my theme\n[zorvex]\nlayout = fit\n\n[colors]\nred = FF0000\n"

# Controls set through the DOM, in order, and the text they leave.
CONTROL_STEPS = [
    ("ini-zorvex-opacity", "range", "0.5"),
    ("ini-colours-background-alpha", "number", "64"),
    ("ini-show-bars", "checkbox", False),
    ("ini-zorvex-corner", "select", "bottom-left"),
]
AFTER_CONTROLS = ("; my theme\n[zorvex]\nlayout = fit\nopacity = 0.5\ncorner = bottom-left\n\n"
                  "[colors]\nred = FF0000\nbackground = 40000000\n\n[show]\nbars = off\n")

EDITED_TEXT = ("[zorvex]\nlayout = fit\nscale = 2\ncorner = BOTTOM-LEFT\n[colours]\n"
               "text = #00ff00\n[show]\nclock = no\n[clock]\nhours = 13\n")
# What each control shows for EDITED_TEXT: (element id, property, value).
EDITED_CONTROLS = [
    ("ini-zorvex-layout", "value", "fit"),
    ("ini-zorvex-scale", "value", "2"),
    ("ini-zorvex-scale-value", "value", "2"),
    ("ini-zorvex-corner", "value", "bottom-left"),
    ("ini-colours-text", "value", "#00ff00"),
    ("ini-colours-text-alpha", "value", "255"),
    ("ini-show-clock", "checked", False),
    ("ini-show-money", "checked", True),
    ("ini-clock-hours", "value", "24"),
]

# Scene controls set through the DOM and the preview flags they stand for:
# (element id, kind, value, flags).
SCENE_STEPS = [
    ("size", "select", "1366x768", ["--size", "1366x768"]),
    ("build-zorvex-lite", "radio", True, ["--lite"]),
    ("weapon-name", "select", "24", ["--weapon", "24"]),
    ("clip", "text", "7", ["--clip", "7"]),
    ("ammo", "text", "-3", ["--ammo", "-3"]),
    ("money", "text", "2147483647", ["--money", "2147483647"]),
    ("stars", "text", "9", ["--stars", "9"]),
    ("orange", "text", "nan", ["--orange", "nan"]),
    ("blue", "text", "-inf", ["--blue", "-inf"]),
    ("red", "text", "0.25", ["--red", "0.25"]),
    ("white", "text", "1e9", ["--white", "1e9"]),
    ("name", "text", "A \"quoted\" n\u00e4me", ["--name", "A \"quoted\" n\u00e4me"]),
    ("id", "text", "65535", ["--id", "65535"]),
    ("missing-money", "checkbox", True, []),
    ("missing-hud", "checkbox", True, ["--missing", "money,hud"]),
]
SCENE_ADDRESS_KEYS = {"size", "lite", "weapon", "clip", "ammo", "money", "stars", "orange", "blue",
                      "red", "white", "name", "id", "missing"}

# A file the stand-in cannot decode, dropped under the name of the weapon in hand in another case.
REFUSED_ICON = ("M4Icon.PNG", "m4icon.png", b"\x89PNG\r\n\x1a\n not a picture")
# How many different files a player tries in turn for one icon.
TRIED_ICONS = 12


class Failures(list):
    def expect(self, what, got, want):
        if got != want:
            self.append(f"{what}: got {got!r}, want {want!r}")

    def expect_trace(self, what, web, native):
        difference = trace_difference(web.splitlines(), native.splitlines())
        if difference:
            self.append(f"{what}: {difference}")


def set_control(element_id, kind, value):
    """Script that sets a control as a player would and sends the event the page listens to."""
    target = f"document.getElementById({json.dumps(element_id)})"
    if kind in ("checkbox", "radio"):
        return (f"(() => {{ const e = {target}; e.checked = {json.dumps(value)}; "
                "e.dispatchEvent(new Event('change')); })()")
    event = "change" if kind == "select" else "input"
    return (f"(() => {{ const e = {target}; e.value = {json.dumps(value)}; "
            f"e.dispatchEvent(new Event('{event}')); }})()")


def property_of(element_id, prop):
    return f"document.getElementById({json.dumps(element_id)}).{prop}"


class Native:
    def __init__(self, preview, folder):
        self.preview = preview
        self.folder = folder

    def describe(self):
        return json.loads(subprocess.run([self.preview, "--describe"], check=True,
                                         capture_output=True, timeout=60).stdout)

    def trace(self, flags, ini_text=None):
        args = [self.preview, "--trace"] + flags
        if ini_text is not None:
            path = os.path.join(self.folder, "zorvex.ini")
            with open(path, "w", encoding="utf-8", newline="") as out:
                out.write(ini_text)
            args += ["--config", path]
        return subprocess.run(args, check=True, capture_output=True, timeout=120).stdout.decode(
            "utf-8", errors="replace")


class Page:
    def __init__(self, browser, path):
        self.browser = browser
        self.path = path
        self.url = page_url(path, "").rstrip("#")
        self.errors = []
        self.opened = False

    def leave(self):
        """The errors the page threw and the requests it made since it was opened."""
        if not self.opened:
            return
        self.errors += [f"threw: {error}" for error in self.browser.console_errors()]
        stray = stray_requests(self.browser, self.path)
        if stray:
            self.errors.append(stray)

    def open(self, url):
        self.leave()
        self.opened = True
        self.browser.open(url)
        self.browser.wait_for(READY, 'data-ready="1"')

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def act(self, expression):
        """Runs EXPRESSION, then waits for the redraw it made and for the address to follow."""
        self.evaluate(expression)
        self.browser.wait_for(READY, 'data-ready="1" after a change')
        self.browser.wait_for("(location.hash || '#') === ZorvexState.write(ZorvexPage.state)",
                              "the address of the state")

    def text(self, element_id):
        return self.evaluate(property_of(element_id, "textContent"))


def check_ini_text(page, native, failures):
    page.open(page.url + "#ini=" + urllib.parse.quote(PLAYER_FILE, safe=""))

    failures.expect("the page's tables are the preview's", page.evaluate(
        "ZorvexStudioAssets.tables"), native.describe())
    failures.expect("a control for each of zorvex.ini's keys", page.evaluate(
        "ZorvexStudioAssets.tables.keys.filter((key) => !document.getElementById("
        "'ini-' + key.section + '-' + key.name)).map((key) => key.name)"), [])

    for what, text, section, key, value, want in REWRITES:
        got = page.evaluate(f"ZorvexStudioUi.withIniValue({json.dumps(text)}, "
                            f"{json.dumps(section)}, {json.dumps(key)}, {json.dumps(value)})")
        failures.expect(what, got, want)

    failures.expect("the address's text", page.evaluate(property_of("ini-text", "value")),
                    PLAYER_FILE)
    failures.expect("layout from the address",
                    page.evaluate(property_of("ini-zorvex-layout", "value")), "fit")
    for element_id, kind, value in CONTROL_STEPS:
        page.act(set_control(element_id, kind, value))
    text = page.evaluate(property_of("ini-text", "value"))
    failures.expect("the text after the controls", text, AFTER_CONTROLS)
    failures.expect_trace("after the controls", page.text("trace"), native.trace([], text))

    # The address carries the text the controls wrote: opening it gives the same state.
    page.open(page.evaluate("location.href"))
    failures.expect("the text from the written address",
                    page.evaluate(property_of("ini-text", "value")), AFTER_CONTROLS)
    failures.expect("opacity from the written address",
                    page.evaluate(property_of("ini-zorvex-opacity-value", "value")), "0.5")

    page.act("(() => { const e = document.getElementById('ini-text'); "
             f"e.value = {json.dumps(EDITED_TEXT)}; e.dispatchEvent(new Event('input')); }})()")
    for element_id, prop, value in EDITED_CONTROLS:
        failures.expect(f"{element_id}.{prop} after the edit",
                        page.evaluate(property_of(element_id, prop)), value)
    failures.expect("hours = 13 marks its control", page.evaluate(
        "document.getElementById('ini-clock-hours').closest('.row').classList.contains('bad')"),
        True)
    failures.expect_trace("after the edit", page.text("trace"), native.trace([], EDITED_TEXT))
    notice = page.text("notice")
    failures.expect("the edit has a notice", notice != "", True)
    failures.expect("the chat shows the notice without its colour codes", page.evaluate(
        "(document.querySelector('#chat .chat-line.notice') || {}).textContent"),
        re.sub(r"\{[0-9a-fA-F]{6}\}", "", notice))

    # An emptied text is no file: the address drops it and the run is the default one.
    page.act("(() => { const e = document.getElementById('ini-text'); e.value = ''; "
             "e.dispatchEvent(new Event('input')); })()")
    failures.expect("an empty text leaves the address", "ini=" in page.evaluate("location.hash"),
                    False)
    failures.expect_trace("with the text emptied", page.text("trace"), native.trace([]))


def check_scene(page, native, failures):
    page.open(page.url)
    flags = []
    for element_id, kind, value, step_flags in SCENE_STEPS:
        page.act(set_control(element_id, kind, value))
        flags += step_flags
    failures.expect_trace("after the scene controls", page.text("trace"), native.trace(flags))
    pairs = urllib.parse.parse_qs(page.evaluate("location.hash.slice(1)"))
    failures.expect("the scene's address keys", set(pairs), SCENE_ADDRESS_KEYS)
    failures.expect("the name in the address", pairs.get("name"), ["A \"quoted\" n\u00e4me"])

    # A value the preview would refuse is marked and not handed on.
    page.evaluate(set_control("clip", "text", "12x"))
    failures.expect("a bad clip is marked", page.evaluate(
        "document.getElementById('clip').classList.contains('bad')"), True)
    failures.expect("a bad clip stays out of the state", page.evaluate("ZorvexPage.state.clip"),
                    "7")

    # Back to a default value: the key leaves the address.
    page.act(set_control("size", "select", "1920x1080"))
    failures.expect("the default size leaves the address",
                    "size" in urllib.parse.parse_qs(page.evaluate("location.hash.slice(1)")), False)


def check_icons(page, native, game, failures):
    dropped, on_disk, data = REFUSED_ICON
    folder = os.path.join(native.folder, "game")
    shutil.copytree(game, folder)
    with open(os.path.join(folder, "SAMPFUNCS", "weapons_icons", on_disk), "wb") as out:
        out.write(data)
    page.open(page.url)
    page.act(f"ZorvexStudioUi.studio.addIcons([new File([new Uint8Array({list(data)})], "
             f"{json.dumps(dropped)})])")
    web = page.text("trace")
    failures.expect_trace("with a refused icon", web, native.trace(["--icons", folder]))
    failures.expect("the refused icon loads no texture",
                    f'weapons_icons\\\\{on_disk}" -> null' in web, True)
    failures.expect("the icon list says so", page.evaluate(
        "document.getElementById('icon-list').textContent"), f"{on_disk} refused: draws no icon")

    page.act("document.getElementById('icons-clear').click()")
    failures.expect_trace("back to the shipped set", page.text("trace"), native.trace([]))

    # A player trying one file after another in the place of m4icon.png: each draws, and the
    # engine keeps the decoded files of the set in use, not of every file tried.
    kept = page.evaluate(f"""(async () => {{
        const engine = ZorvexPage.engine;
        const before = engine.decoded.size;
        const drawn = [];
        for (let i = 0; i < {TRIED_ICONS}; ++i) {{
            const canvas = new OffscreenCanvas(8, 8);
            const context = canvas.getContext('2d');
            context.fillStyle = 'rgb(' + (20 * i) + ', 0, 0)';
            context.fillRect(0, 0, 8, 8);
            const blob = await canvas.convertToBlob({{type: 'image/png'}});
            const bytes = new Uint8Array(await blob.arrayBuffer());
            const result = await engine.render({{flags: [], ini: null, view: 'trace',
                                                 icons: {{'m4icon.png': bytes}}}});
            drawn.push(/m4icon\.png" -> tex:/.test(result.trace));
        }}
        return {{before, after: engine.decoded.size, drawn}};
    }})()""")
    failures.expect("each file tried is drawn", kept["drawn"], [True] * TRIED_ICONS)
    failures.expect(f"no more decoded files kept after trying {TRIED_ICONS} than the "
                    f"{kept['before']} of the set, one of them replaced",
                    kept["after"] <= kept["before"] + 1, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="zorvex-studio.html")
    parser.add_argument("--native", required=True, help="the native zorvex-preview")
    parser.add_argument("--game", required=True, help="the native build's game folder")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page {args.page}: run `make web` first", file=sys.stderr)
        return 1
    failures = Failures()
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-controls-") as folder, \
                Browser() as browser:
            page = Page(browser, args.page)
            native = Native(args.native, folder)
            check_ini_text(page, native, failures)
            check_scene(page, native, failures)
            check_icons(page, native, args.game, failures)
            page.leave()
            failures += [f"the page: {error}" for error in page.errors]
    except BrowserError as e:
        failures.append(str(e))
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print(f"the controls and the text edit one zorvex.ini ({time.monotonic() - started:.1f} s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
