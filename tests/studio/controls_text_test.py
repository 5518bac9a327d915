#!/usr/bin/env python3
# Zorvex Studio in headless Chromium: the theme controls and the zorvex.ini text edit one file.
# A control moved through the DOM rewrites its key's line and keeps the player's other lines; an
# edited text moves the controls; either way the page's trace is the native preview's for the text.
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studio_runner import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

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


def set_control(element_id, kind, value):
    """JS that sets a control as a player would and sends the event the page listens to."""
    if kind == "checkbox":
        return (f"(() => {{ const e = document.getElementById({json.dumps(element_id)}); "
                f"e.checked = {json.dumps(value)}; e.dispatchEvent(new Event('change')); }})()")
    event = "change" if kind == "select" else "input"
    return (f"(() => {{ const e = document.getElementById({json.dumps(element_id)}); "
            f"e.value = {json.dumps(value)}; e.dispatchEvent(new Event('{event}')); }})()")


def source_tables(root):
    """The sheet's sizes and the icon files by weapon id, as the C++ has them."""
    with open(os.path.join(root, "tools/preview/sheet_sizes.cpp"), encoding="utf-8") as source:
        text = source.read()
    block = text[text.index("defaultSheetSizes"):]
    block = block[:block.index("};")]
    sizes = [f"{w}x{h}" for w, h in re.findall(r"\{(\d+),\s*(\d+)\}", block)]
    with open(os.path.join(root, "hud/icon_table.h"), encoding="utf-8") as source:
        icons = [[int(weapon), name] for weapon, name in re.findall(
            r'\{(\d+), "SAMPFUNCS\\\\weapons_icons\\\\(\w+)\.png"\}', source.read())]
    return sizes, icons


def native_trace(preview, lite, ini_text, extra):
    with tempfile.TemporaryDirectory() as folder:
        args = [preview, "--trace"] + (["--lite"] if lite else []) + extra
        if ini_text:
            path = os.path.join(folder, "zorvex.ini")
            with open(path, "w", encoding="utf-8", newline="") as out:
                out.write(ini_text)
            args += ["--config", path]
        return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="zorvex-studio.html")
    parser.add_argument("--preview", required=True, help="the native zorvex-preview")
    args = parser.parse_args()
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f"{what}: got {got!r}, want {want!r}")

    url = "file://" + os.path.abspath(args.page)
    with Browser() as browser:
        page = browser.open(url + "#ini=" + urllib.parse.quote(PLAYER_FILE, safe=""))

        sizes, icons = source_tables(ROOT)
        expect("the page's sizes are the sheet's", page.evaluate("ZorvexStudioUi.sheetSizes"),
               sizes)
        expect("the page's weapons are the icon table's",
               page.evaluate("ZorvexStudioUi.weaponIcons"), icons)

        for what, text, section, key, value, want in REWRITES:
            got = page.evaluate(f"ZorvexStudioUi.withIniValue({json.dumps(text)}, "
                                f"{json.dumps(section)}, {json.dumps(key)}, {json.dumps(value)})")
            expect(what, got, want)

        expect("the address's text", page.evaluate("document.getElementById('ini-text').value"),
               PLAYER_FILE)
        expect("layout from the address",
               page.evaluate("document.getElementById('ini-zorvex-layout').value"), "fit")
        for element_id, kind, value in CONTROL_STEPS:
            page.evaluate(set_control(element_id, kind, value))
        page.wait_ready()
        text = page.evaluate("document.getElementById('ini-text').value")
        expect("the text after the controls", text, AFTER_CONTROLS)
        expect("the trace after the controls", page.evaluate(
            "document.getElementById('trace').textContent"),
            native_trace(args.preview, False, text, []))

        # The address carries the text the controls wrote: opening it gives the same state.
        address = page.evaluate("location.href")
        again = browser.open(address)
        expect("the text from the written address",
               again.evaluate("document.getElementById('ini-text').value"), AFTER_CONTROLS)
        expect("opacity from the written address",
               again.evaluate("document.getElementById('ini-zorvex-opacity-value').value"),
               "0.5")

        page.evaluate("(() => { const e = document.getElementById('ini-text'); "
                      f"e.value = {json.dumps(EDITED_TEXT)}; "
                      "e.dispatchEvent(new Event('input')); })()")
        page.wait_ready()
        for element_id, prop, value in EDITED_CONTROLS:
            expect(f"{element_id}.{prop} after the edit", page.evaluate(
                f"document.getElementById({json.dumps(element_id)}).{prop}"), value)
        expect("hours = 13 marks its control", page.evaluate(
            "document.getElementById('ini-clock-hours').closest('.row')"
            ".classList.contains('bad')"), True)
        trace = native_trace(args.preview, False, EDITED_TEXT, [])
        expect("the trace after the edit",
               page.evaluate("document.getElementById('trace').textContent"), trace)
        notice = [line for line in trace.splitlines() if line.startswith("AddChatMessage") and
                  "ff9933" in line]
        expect("the native run names a bad line", len(notice), 1)
        expect("the chat shows the notice", page.evaluate(
            "(document.querySelector('#chat .chat-line.notice') || {}).textContent"),
            re.sub(r"\{[0-9a-fA-F]{6}\}", "", page.evaluate(
                "document.getElementById('notice').textContent")))

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the controls and the text edit the same zorvex.ini")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
