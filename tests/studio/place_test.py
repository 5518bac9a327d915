#!/usr/bin/env python3
"""Drag to place on Zorvex Studio's screen view, in headless Chromium, the pointer moved through
the DevTools protocol as a player's mouse moves it:

  place_test.py --page HTML drag --native PREVIEW
      Each element dragged on the screen view of 1920x1080 in the fit layout writes its [place]
      key, rounded to design pixels, and the page's trace is the native one for the text; each
      drag is one step of undo.
  place_test.py --page HTML shift --native PREVIEW
      Shift-dragging the background in each corner moves the panel by offset_x and offset_y.
  place_test.py --page HTML canvas
      A drag in the canvas layout writes layout = fit first and says so.
  place_test.py --page HTML drag-tasks
      A slow drag of the money on the screen view of 5120x1440 with fit at scale 3, forty
      moves: no main-thread task for 100 ms (the best of three tries).
  place_test.py --page HTML keyboard
      Tab selects an element of the screen view, the background first, the arrows move it 1
      design pixel, Shift and the arrows 10 (the background without a [place] key moves the
      panel); the outline names it; the presses are one step of undo.
"""

import argparse
import os
import re
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, BrowserError  # noqa: E402
from design_test import WATCH_LONG_TASKS, best_of_three  # noqa: E402
from page_test import Failed, act, expect, native_trace, open_page  # noqa: E402
from studio_test import READY, page_alone_fault, trace_difference  # noqa: E402

FIT = "[zorvex]\nlayout = fit\n"
# The element's box on the screen, from the run's drawn elements, in the window's pixels.
BOX = """((element) => {
    const canvas = document.getElementById('screen-view');
    const rect = canvas.getBoundingClientRect();
    const [width] = ZorvexStudioUi.studio.scene('size').split('x').map(Number);
    const scale = rect.width / width;
    const calls = ZorvexPage.lastResult.drawn.filter((call) => call.element === element);
    if (calls.length === 0) return null;
    const left = Math.min(...calls.map((c) => c.extent[0]));
    const top = Math.min(...calls.map((c) => c.extent[1]));
    const right = Math.max(...calls.map((c) => c.extent[2]));
    const bottom = Math.max(...calls.map((c) => c.extent[3]));
    return {x: rect.left + (left + right) / 2 * scale, y: rect.top + (top + bottom) / 2 * scale,
            scale, screen: [left, top, right, bottom]};
})"""
ELEMENTS = ["background", "bars", "numbers", "icon", "ammo", "money", "stars", "name", "clock"]


def mouse(browser, kind, x, y, shift=False):
    browser.send("Input.dispatchMouseEvent", {
        "type": kind, "x": x, "y": y, "button": "left", "buttons": 0 if kind == "mouseReleased"
        else 1, "clickCount": 1, "modifiers": 8 if shift else 0})


def drag(browser, start, dx, dy, shift=False):
    """Drags from START by (dx, dy) window pixels in four moves, then waits for the redraw."""
    mouse(browser, "mouseMoved", start[0], start[1], shift)
    mouse(browser, "mousePressed", start[0], start[1], shift)
    for step in range(1, 5):
        mouse(browser, "mouseMoved", start[0] + dx * step / 4, start[1] + dy * step / 4, shift)
    mouse(browser, "mouseReleased", start[0] + dx, start[1] + dy, shift)
    browser.evaluate("new Promise((done) => setTimeout(done, 100))")
    browser.wait_for(READY, "the redraw after a drag")


def ini_text(browser):
    return browser.evaluate("ZorvexPage.state.ini") or ""


def key_value(text, section, key):
    """The value of the last line of KEY in SECTION."""
    found, current = None, "zorvex"
    for line in text.splitlines():
        header = re.match(r"\s*\[(\w+)\]", line)
        if header:
            current = header.group(1).lower()
            continue
        match = re.match(r"\s*(\w+)\s*=\s*(.*?)\s*$", line)
        if match and current == section and match.group(1) == key:
            found = match.group(2)
    return found


def check_drag(browser, args, folder):
    # k is 1 at 1920x1080 in the fit layout: a window pixel is 1 / scale design pixels.
    for element in ELEMENTS:
        open_page(browser, args.page, "view=screen&ini=" + urllib.parse.quote(FIT, safe=""))
        box = browser.evaluate(f"{BOX}('{element}')")
        if box is None:
            raise Failed(f"the run drew no {element}")
        before = ini_text(browser)
        drag(browser, (box["x"], box["y"]), 12, -8)
        want_dx, want_dy = round(12 / box["scale"]), round(-8 / box["scale"])
        value = key_value(ini_text(browser), "place", element)
        numbers = [int(part) for part in re.split(r"[\s,]+", value)] if value else []
        # The pointer's window pixels fall between the screen's: a design pixel either way.
        if len(numbers) < 2 or any(abs(got - want) > 1 for got, want in
                                   zip(numbers, (want_dx, want_dy))):
            raise Failed(f"dragging {element} by (12, -8) at {box['scale']:.3f} wrote "
                         f"[place] {element} = {value!r}, want about {want_dx} {want_dy}")
        difference = trace_difference(browser.evaluate(
            "document.getElementById('trace').textContent").splitlines(),
            native_trace(args.native, ini_text(browser), folder).splitlines())
        if difference:
            raise Failed(f"after dragging {element}: {difference}")
        moved = browser.evaluate(f"{BOX}('{element}')")
        if moved["screen"][0] == box["screen"][0] and moved["screen"][1] == box["screen"][1]:
            raise Failed(f"{element}'s drawn extent did not move: {moved['screen']}")
        act(browser, "document.getElementById('undo').click()")
        expect(f"one undo after dragging {element}", ini_text(browser), before)
        print(f"{element}: [place] {element} = {value}")


def check_shift(browser, args, folder):
    for corner, signs in (("top-right", (-1, 1)), ("bottom-left", (1, -1))):
        text = FIT + f"corner = {corner}\n"
        open_page(browser, args.page, "view=screen&ini=" + urllib.parse.quote(text, safe=""))
        box = browser.evaluate(f"{BOX}('background')")
        # Off the other elements: the background's own corner.
        start = (box["x"] - 180 * box["scale"], box["y"] - 100 * box["scale"])
        drag(browser, start, 20, 10, shift=True)
        got = (key_value(ini_text(browser), "zorvex", "offset_x"),
               key_value(ini_text(browser), "zorvex", "offset_y"))
        want = (str(signs[0] * round(20 / box["scale"])), str(signs[1] * round(10 / box["scale"])))
        expect(f"Shift-drag in the {corner} corner", got, want)
        if key_value(ini_text(browser), "place", "background") is not None:
            raise Failed("a Shift-drag wrote [place] background")
        difference = trace_difference(browser.evaluate(
            "document.getElementById('trace').textContent").splitlines(),
            native_trace(args.native, ini_text(browser), folder).splitlines())
        if difference:
            raise Failed(f"after a Shift-drag: {difference}")
        print(f"{corner}: offset_x = {got[0]}, offset_y = {got[1]}")


def check_canvas(browser, args):
    open_page(browser, args.page, "view=screen")
    box = browser.evaluate(f"{BOX}('money')")
    drag(browser, (box["x"], box["y"]), 0, 20)
    text = ini_text(browser)
    expect("the layout after a drag in the canvas layout", key_value(text, "zorvex", "layout"),
           "fit")
    expect("the page says so", "layout = fit" in browser.evaluate(
        "document.getElementById('place-note').textContent"), True)
    print(browser.evaluate("document.getElementById('place-note').textContent"))


def drag_tasks(browser, args):
    open_page(browser, args.page, "size=5120x1440&view=screen&ini=" + urllib.parse.quote(
        FIT + "scale = 3\n", safe=""))
    browser.evaluate(WATCH_LONG_TASKS)
    box = browser.evaluate(f"{BOX}('money')")
    mouse(browser, "mouseMoved", box["x"], box["y"])
    mouse(browser, "mousePressed", box["x"], box["y"])
    for step in range(1, 41):
        mouse(browser, "mouseMoved", box["x"] + step, box["y"] + step / 2)
        browser.evaluate("new Promise((done) => requestAnimationFrame(() => done()))")
    mouse(browser, "mouseReleased", box["x"] + 40, box["y"] + 20)
    browser.evaluate("new Promise((done) => setTimeout(done, 300))")
    browser.wait_for(READY, "the redraw after the drag")
    return max(browser.evaluate("longTasks"), default=0)


def check_drag_tasks(browser, args):
    best_of_three("a drag at 5120x1440, scale 3", lambda: drag_tasks(browser, args))


def check_keyboard(browser, args):
    open_page(browser, args.page, "view=screen&ini=" + urllib.parse.quote(FIT, safe=""))
    browser.evaluate("document.getElementById('screen-view').focus()")
    placed = browser.evaluate("ZorvexStudioUi.iniKeys.filter((key) => key.section === 'place')"
                              ".map((key) => key.key)")

    def key(name, shift=False):
        codes = {"Tab": 9, "ArrowRight": 39, "ArrowDown": 40}
        for kind in ("rawKeyDown", "keyUp"):
            browser.send("Input.dispatchKeyEvent", {
                "type": kind, "key": name, "code": name, "windowsVirtualKeyCode": codes[name],
                "modifiers": 8 if shift else 0})

    # The elements in drawing order, the background first; past the last, Tab leaves.
    key("Tab")
    expect("the first Tab's element", browser.evaluate("ZorvexPlace.selected"), "background")
    key("ArrowRight")
    browser.wait_for(READY, "the redraw after an arrow")
    key("ArrowDown", shift=True)
    browser.evaluate("new Promise((done) => setTimeout(done, 100))")
    browser.wait_for(READY, "the redraw after Shift and an arrow")
    text = ini_text(browser)
    if "background" in placed:
        expect("[place] background after right and Shift+down",
               key_value(text, "place", "background"), "1 10")
    else:
        # The top-right corner's offsets: right is out of the corner, down is in.
        expect("the panel's offsets after right and Shift+down",
               (key_value(text, "zorvex", "offset_x"), key_value(text, "zorvex", "offset_y")),
               ("-1", "10"))
    label = browser.evaluate("document.querySelector('.place-label').textContent")
    expect("the outline's name", "offset_x" in label or "background" in label, True)
    act(browser, "document.getElementById('undo').click()")
    expect("one undo after the presses", ini_text(browser), FIT)
    seen = ["background"]
    for _ in placed:
        key("Tab")
        selected = browser.evaluate("ZorvexPlace.selected")
        if selected is None:
            break
        seen.append(selected)
    expect("the elements Tab steps through", sorted(seen), sorted(set(["background"] + placed)))
    print(f"Tab: {', '.join(seen)}; the arrows wrote {label}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("drag", "shift"):
        commands.add_parser(name).add_argument("--native", required=True)
    commands.add_parser("canvas")
    commands.add_parser("keyboard")
    commands.add_parser("drag-tasks")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page {args.page}: run `make web` first", file=sys.stderr)
        return 1
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-place-") as folder, \
                Browser() as browser:
            if args.command in ("drag", "shift"):
                {"drag": check_drag, "shift": check_shift}[args.command](browser, args, folder)
            else:
                {"canvas": check_canvas, "keyboard": check_keyboard,
                 "drag-tasks": check_drag_tasks}[args.command](browser, args)
            fault = page_alone_fault(browser, args.page)
            if fault:
                raise Failed(fault)
    except (Failed, BrowserError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
