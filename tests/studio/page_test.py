#!/usr/bin/env python3
"""Zorvex Studio's page at the player's screens and mistakes, in headless Chromium:

  page_test.py --page HTML in-view WxH
      At a window of WxH, scrolled to the last control, the panel picture is inside the window.
  page_test.py --page HTML bad-lines --native PREVIEW
      A file with five bad lines: each is listed and marked in the text with the reader's text
      for it, the first as the native notice names it; the chat shows the one notice.
  page_test.py --page HTML ignored --native PREVIEW
      A file the plug-in ignores whole (over 64 KiB) after a theme: the controls show the
      defaults and say why, and the trace is the native one.
  page_test.py --page HTML open --native PREVIEW
      The "Open zorvex.ini..." button loads a file as dropping it does: its text, the native trace.
  page_test.py --page HTML long-tasks INPUT
      INPUT (one of BIG_INPUTS) typed into the text at 1920x1080 in the panel view: no main-thread
      task of the page takes 100 ms or more (the browser's long-task entries).
  page_test.py --page HTML sheet-max
      The sheet with the fit layout at the scales 0.5, 1, 2 and 3, as `make bench` times it:
      the slowest of its medians, `sheet max`, stays under 100 ms.
  page_test.py --page HTML address
      A 1.5 MB state is not written to the address, and the page says why.
  page_test.py --page HTML names
      Every control has an accessible name of its own (the browser's accessibility tree), and
      the chat's announcement changes with the notice only.
  page_test.py --page HTML steps --native PREVIEW
      Twelve changes of the text and the controls are undone and redone in order; reset gives
      the default run.
  page_test.py --page HTML captions
      With nothing drawn, the caption and the picture's text say why.
  page_test.py --page HTML native-captions --native PREVIEW
      Each reason for an empty picture, in both builds: the caption says what the native
      preview's result says for the same request (`PREVIEW --result`); a screen of 10000x10000
      is drawn, its size box not marked bad.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from chromium import Browser, BrowserError  # noqa: E402
from studio_bench import sheet_max  # noqa: E402
from studio_test import READY, page_url, page_alone_fault, trace_difference  # noqa: E402

FIVE_BAD_LINES = ("[zorvex]\nlayout = fit\nscale = 9\ncolour = red\n[colours]\nmoney = green\n"
                  "[shw]\nbars = off\n[show]\nbars\nicon = off\n")
FIVE_BAD_TEXTS = [
    (3, 'zorvex.ini line 3: bad value "9" for scale (0.5 to 3)'),
    (4, 'zorvex.ini line 4: unknown key "colour"'),
    (6, 'zorvex.ini line 6: bad value "green" for [colours] money (AARRGGBB or RRGGBB)'),
    (7, 'zorvex.ini line 7: unknown section "[shw]"'),
    (10, 'zorvex.ini line 10: expected key = value, not "bars"'),
]
THEME = "[zorvex]\nlayout = fit\nscale = 2\ncorner = bottom-left\n[show]\nmoney = off\n"
# Over 64 KiB: the plug-in reads none of it.
IGNORED = THEME + ("; " + "x" * 78 + "\n") * 900
# What the tests type into the text, as JavaScript that makes it.
BIG_INPUTS = {
    "1mb": "('[colours]\\nmoney = FF00FF00\\n; a line of the theme\\n').repeat(20000)"
           ".slice(0, 1 << 20)",
    "long-line": "'x'.repeat(200000)",
    "5000-lines": "'k = v\\n'.repeat(5000)",
    "binary": "Array.from({length: 1 << 16}, (_, i) => String.fromCharCode(i % 256)).join('')",
}
LONGEST_TASK_MS = 100


class Failed(Exception):
    pass


def expect(what, got, want):
    if got != want:
        raise Failed(f"{what}: got {got!r}, want {want!r}")


def open_page(browser, page, state="", size=(1920, 1080)):
    browser.open("about:blank")
    browser.send("Emulation.setDeviceMetricsOverride", {
        "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})
    browser.events.clear()
    browser.send("Page.navigate", {"url": page_url(page, state)})
    browser.wait_for(READY, 'data-ready="1"')


def act(browser, expression):
    """Runs EXPRESSION, then waits for the redraw it starts."""
    browser.evaluate(expression)
    browser.wait_for(READY, 'data-ready="1" after a change')


def type_text(text_js):
    return ("(() => { const e = document.getElementById('ini-text'); e.value = " + text_js +
            "; e.dispatchEvent(new Event('input')); })()")


def native_trace(preview, text, folder):
    path = os.path.join(folder, "zorvex.ini")
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)
    return subprocess.run([preview, "--trace", "--config", path], check=True,
                          capture_output=True, timeout=120).stdout.decode("latin-1")


def check_in_view(browser, args):
    width, height = (int(side) for side in args.size.split("x"))
    open_page(browser, args.page, "ini=" + urllib.parse.quote(THEME, safe=""), (width, height))
    box = browser.evaluate("""(() => {
        const controls = [...document.querySelectorAll(
            '#controls input:not([hidden]), #controls select, #controls textarea, ' +
            '#controls button')].filter((e) => e.offsetParent !== null);
        const last = controls[controls.length - 1];
        last.scrollIntoView({block: 'end'});
        last.focus();
        const r = document.getElementById('panel-view').getBoundingClientRect();
        return {id: last.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                width: innerWidth, height: innerHeight, scrolled: scrollY};
    })()""")
    inside = (box["left"] >= 0 and box["top"] >= 0 and box["right"] <= box["width"] and
              box["bottom"] <= box["height"] and box["right"] > box["left"])
    if not inside or box["scrolled"] <= 0 and height < 1000:
        raise Failed(f"at {args.size}, scrolled to #{box['id']}, the picture is at "
                     f"({box['left']:.0f}, {box['top']:.0f})-({box['right']:.0f}, "
                     f"{box['bottom']:.0f}) in a {box['width']}x{box['height']} window")
    print(f"at {args.size} the picture stays at ({box['left']:.0f}, {box['top']:.0f})-"
          f"({box['right']:.0f}, {box['bottom']:.0f}) with #{box['id']} in sight")


def check_bad_lines(browser, args, folder):
    open_page(browser, args.page, "ini=" + urllib.parse.quote(FIVE_BAD_LINES, safe=""))
    listed = browser.evaluate("[...document.querySelectorAll('#bad-lines button')].map("
                              "(b) => [Number(b.dataset.line), b.textContent])")
    expect("the listed bad lines", [tuple(item) for item in listed], FIVE_BAD_TEXTS)
    marked = browser.evaluate("[...document.querySelectorAll('#ini-editor .gutter div.bad')]"
                              ".map((d) => [Number(d.dataset.line), d.title])")
    expect("the marked line numbers", [tuple(item) for item in marked], FIVE_BAD_TEXTS)
    expect("the bands in the text", browser.evaluate(
        "document.querySelectorAll('#ini-editor .marks div').length"), len(FIVE_BAD_TEXTS))
    # The caret on a bad line says its reason.
    browser.evaluate("(() => { const e = document.getElementById('ini-text'); e.focus(); "
                     "e.setSelectionRange(30, 30); e.dispatchEvent(new Event('keyup')); })()")
    expect("the caret's line", browser.evaluate(
        "document.getElementById('ini-caret').textContent"), FIVE_BAD_TEXTS[0][1])
    native = native_trace(args.native, FIVE_BAD_LINES, folder)
    difference = trace_difference(browser.evaluate(
        "document.getElementById('trace').textContent").splitlines(), native.splitlines())
    if difference:
        raise Failed(difference)
    notice = browser.evaluate("document.getElementById('notice').textContent")
    expect("the chat's one notice", notice.startswith("{ff9933}Zorvex: " + FIVE_BAD_TEXTS[0][1]) and
           notice.endswith("(and 4 more bad lines)"), True)
    print("\n".join(text for _, text in FIVE_BAD_TEXTS))


def control_values(browser):
    return browser.evaluate("""({layout: document.getElementById('ini-zorvex-layout').value,
        scale: document.getElementById('ini-zorvex-scale-value').value,
        corner: document.getElementById('ini-zorvex-corner').value,
        money: document.getElementById('ini-show-money').checked})""")


def check_ignored(browser, args, folder):
    open_page(browser, args.page, "ini=" + urllib.parse.quote(THEME, safe=""))
    expect("the theme's controls", control_values(browser),
           {"layout": "fit", "scale": "2", "corner": "bottom-left", "money": False})
    act(browser, type_text(json.dumps(IGNORED)))
    expect("the ignored file's controls", control_values(browser),
           {"layout": "canvas", "scale": "1", "corner": "top-right", "money": True})
    note = browser.evaluate("document.getElementById('ignored-note').textContent")
    expect("the page says why", note.startswith("zorvex.ini is over 64 KiB; ignored"), True)
    difference = trace_difference(browser.evaluate(
        "document.getElementById('trace').textContent").splitlines(),
        native_trace(args.native, IGNORED, folder).splitlines())
    if difference:
        raise Failed(difference)
    print(note)


def check_open(browser, args, folder):
    open_page(browser, args.page)
    document = browser.send("DOM.getDocument")
    node = browser.send("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                              "selector": "#ini-file"})
    # As saved by an editor, and by Notepad as "Unicode", which the plug-in reads the same.
    for name, data in (("mine.txt", THEME.encode()),
                       ("zorvex.ini", b"\xff\xfe" + THEME.encode("utf-16-le"))):
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        browser.evaluate("document.body.removeAttribute('data-ready')")
        browser.send("DOM.setFileInputFiles", {"files": [path], "nodeId": node["nodeId"]})
        browser.wait_for(READY, f'data-ready="1" after {name} was opened')
        expect(f"{name}'s text", browser.evaluate("document.getElementById('ini-text').value"),
               THEME)
        native = subprocess.run([args.native, "--trace", "--config", path], check=True,
                                capture_output=True, timeout=120).stdout.decode("latin-1")
        difference = trace_difference(browser.evaluate(
            "document.getElementById('trace').textContent").splitlines(), native.splitlines())
        if difference:
            raise Failed(f"{name}: {difference}")
    print("each opened file is drawn as natively")


def longest_task(browser, args):
    """The longest main-thread task of typing the input and then moving a control, in ms."""
    open_page(browser, args.page)
    browser.evaluate("""window.longTasks = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) longTasks.push(entry.duration);
        }).observe({type: 'longtask'}); 1""")
    act(browser, type_text(BIG_INPUTS[args.input]))
    # A control moved afterwards redraws with the big text too.
    act(browser, "(() => { const e = document.getElementById('ini-zorvex-opacity-value'); "
                 "e.value = '0.5'; e.dispatchEvent(new Event('input')); })()")
    browser.evaluate("new Promise((done) => setTimeout(done, 600))")
    return max(browser.evaluate("longTasks"), default=0)


def check_long_tasks(browser, args):
    if args.input not in BIG_INPUTS:
        raise Failed(f"no input {args.input} (one of {', '.join(BIG_INPUTS)})")
    # The best of a few tries: a machine busy with other work makes any task longer.
    tries = []
    for _ in range(3):
        tries.append(longest_task(browser, args))
        if tries[-1] < LONGEST_TASK_MS:
            break
    print(f"{args.input}: longest main-thread task {min(tries):.0f} ms "
          f"(tries: {', '.join(f'{t:.0f}' for t in tries)})")
    if min(tries) >= LONGEST_TASK_MS:
        raise Failed(f"{args.input}: a task of {min(tries):.0f} ms, over {LONGEST_TASK_MS} ms")


def check_sheet_max(browser, args):
    open_page(browser, args.page)
    tries = []
    for _ in range(3):
        slowest, medians = sheet_max(browser, 9)
        tries.append(slowest)
        print("sheet medians: " + ", ".join(f"scale {scale} {ms:.1f} ms"
                                            for scale, ms in medians.items()))
        if slowest < LONGEST_TASK_MS:
            break
    print(f"sheet max {min(tries):.1f} ms (tries: {', '.join(f'{t:.0f}' for t in tries)})")
    if min(tries) >= LONGEST_TASK_MS:
        raise Failed(f"sheet max {min(tries):.1f} ms, over {LONGEST_TASK_MS} ms")


def check_address(browser, args):
    open_page(browser, args.page, "ini=" + urllib.parse.quote(THEME, safe=""))
    before = browser.evaluate("location.hash")
    act(browser, type_text("'; a long comment\\n'.repeat(90000)"))
    browser.evaluate("new Promise((done) => setTimeout(done, 600))")
    expect("the address after a 1.5 MB state", browser.evaluate("location.hash"), before)
    note = browser.evaluate("document.getElementById('address-note').textContent")
    expect("the page says the theme is too large for a link", "too large" in note, True)
    print(note)


def check_names(browser, args):
    open_page(browser, args.page)
    tree = browser.send("Accessibility.getFullAXTree")["nodes"]
    roles = {"textbox", "checkbox", "radio", "combobox", "slider", "spinbutton", "button",
             "link", "ListBox"}
    names = {}
    for node in tree:
        role = node.get("role", {}).get("value")
        if role not in roles or node.get("ignored"):
            continue
        name = node.get("name", {}).get("value", "")
        names.setdefault(name, []).append(role)
    # The announcement: a change that leaves the notice as it was announces nothing new.
    announced = browser.evaluate("document.getElementById('chat-announce').textContent")
    act(browser, "(() => { const e = document.getElementById('ini-zorvex-opacity-value'); "
                 "e.value = '0.5'; e.dispatchEvent(new Event('input')); })()")
    expect("the announcement after a change that names no line", browser.evaluate(
        "document.getElementById('chat-announce').textContent"), announced)
    expect("the chat itself is not announced", browser.evaluate(
        "document.getElementById('chat').getAttribute('aria-live')"), None)
    act(browser, type_text(json.dumps("scale = 9\n")))
    expect("the announcement of a new notice", browser.evaluate(
        "document.getElementById('chat-announce').textContent"),
        'Zorvex: zorvex.ini line 1: bad value "9" for scale (0.5 to 3)')
    unnamed = names.pop("", [])
    shared = {name: found for name, found in names.items() if len(found) > 1}
    if unnamed or shared:
        raise Failed(f"{len(unnamed)} controls without a name ({unnamed[:5]}); shared names: "
                     f"{dict(list(shared.items())[:5])}")
    print(f"{len(names)} controls, each named apart")


def check_steps(browser, args, folder):
    open_page(browser, args.page)
    texts = []
    for step in range(12):
        # Apart by more than a drag's pause, so that each is a step of its own.
        browser.evaluate("new Promise((done) => setTimeout(done, 650))")
        if step % 2 == 0:
            act(browser, type_text(json.dumps(f"; step {step}\n[zorvex]\nopacity = 0.{step + 1}\n")))
        else:
            act(browser, "(() => { const e = document.getElementById('ini-show-bars'); "
                         "e.checked = !e.checked; e.dispatchEvent(new Event('change')); })()")
        texts.append(browser.evaluate("document.getElementById('ini-text').value"))
    text = "document.getElementById('ini-text').value"
    for want in reversed([""] + texts[:-1]):
        act(browser, "document.getElementById('undo').click()")
        expect("the text after an undo", browser.evaluate(text), want)
    expect("undo is off at the start", browser.evaluate(
        "document.getElementById('undo').disabled"), True)
    for want in texts:
        act(browser, "document.getElementById('redo').click()")
        expect("the text after a redo", browser.evaluate(text), want)
    act(browser, "document.getElementById('reset').click()")
    expect("the text after reset", browser.evaluate(text), "")
    native = subprocess.run([args.native, "--trace"], check=True, capture_output=True,
                            timeout=120).stdout.decode("latin-1")
    difference = trace_difference(browser.evaluate(
        "document.getElementById('trace').textContent").splitlines(), native.splitlines())
    if difference:
        raise Failed(f"after reset: {difference}")
    act(browser, "document.getElementById('undo').click()")
    expect("reset is undone", browser.evaluate(text), texts[-1])
    print(f"{len(texts)} steps undone and redone, and reset")


def check_captions(browser, args):
    for state, want in (("size=99999x99999", "a picture is 1 to 16384 pixels a side"),
                        ("missing=ped", "the local player is missing (missing: ped)"),
                        ("ini=" + urllib.parse.quote("[show]\n" + "".join(
                            f"{key} = off\n" for key in ("background", "bars", "numbers", "icon",
                                                         "ammo", "money", "stars", "name",
                                                         "clock")), safe=""),
                         "every element of the panel is switched off in [show]")):
        open_page(browser, args.page, state)
        caption = browser.evaluate("document.getElementById('panel-caption').textContent")
        label = browser.evaluate(
            "document.getElementById('panel-view').getAttribute('aria-label')")
        expect(f"{state}: the caption says why", want in caption and caption == label, True)
        print(caption)


SHOW_OFF = "[show]\n" + "".join(f"{key} = off\n" for key in (
    "background", "bars", "numbers", "icon", "ammo", "money", "stars", "name", "clock"))
# Each reason a frame draws nothing for, as the page's state, the native preview's flags and
# zorvex.ini's text; every row in both builds.
EMPTY_PICTURES = [
    ("game-state=8", ["--game-state", "8"], None),
    ("samp-ready=0", ["--samp-ready", "0"], None),
    ("no-game=1", ["--no-game"], None),
    ("begin-render=-1", ["--begin-render", "-1"], None),
    ("menu=1", ["--menu", "1"], None),
    ("missing=pool", ["--missing", "pool"], None),
    ("missing=local", ["--missing", "local"], None),
    ("missing=ped", ["--missing", "ped"], None),
    ("local-active=0", ["--local-active", "0"], None),
    ("size=99999x99999", ["--size", "99999x99999"], None),
    ("", [], SHOW_OFF),
    # zorvex-lite draws no clock: with the clock alone on, it draws nothing; zorvex the clock.
    ("", [], SHOW_OFF.replace("clock = off", "clock = on")),
]


def check_native_captions(browser, args, folder):
    wrong = []
    for lite in (False, True):
        for state, flags, ini in EMPTY_PICTURES:
            build = ["lite=1"] if lite else []
            text = ["ini=" + urllib.parse.quote(ini, safe="")] if ini else []
            address = "&".join([part for part in [state] if part] + build + text)
            native = [args.native, "--result"] + (["--lite"] if lite else []) + flags
            if ini:
                path = os.path.join(folder, "zorvex.ini")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(ini)
                native += ["--config", path]
            result = json.loads(subprocess.run(native, check=True, capture_output=True,
                                               timeout=120).stdout)
            open_page(browser, args.page, address)
            caption = browser.evaluate(
                "document.getElementById('panel-caption').textContent")
            size = "99999x99999" if "99999" in state else "1920x1080"
            # What natively drew something (the clock alone, in zorvex) is drawn here too, at
            # the scale the caption gives (design_test.py holds it).
            want = (f"Nothing drawn at {size}: {result['nothingDrawn']}" if result["nothingDrawn"]
                    else f"the panel at {size}, shown at ")
            if not (caption == want or not result["nothingDrawn"] and caption.startswith(want)):
                wrong.append(f"#{address}: the caption is {caption!r}, natively {want!r}")
            print(caption)
    open_page(browser, args.page, "size=10000x10000")
    shown = browser.evaluate("({caption: document.getElementById('panel-caption').textContent,"
                             " bad: document.getElementById('size-custom').classList"
                             ".contains('bad')})")
    if not shown["caption"].startswith("the panel at 10000x10000, shown at ") or shown["bad"]:
        wrong.append(f"#size=10000x10000: {shown}")
    if wrong:
        raise Failed("\n".join(wrong))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("in-view").add_argument("size")
    for name in ("bad-lines", "ignored", "open", "steps", "native-captions"):
        commands.add_parser(name).add_argument("--native", required=True)
    commands.add_parser("long-tasks").add_argument("input")
    commands.add_parser("sheet-max")
    commands.add_parser("address")
    commands.add_parser("names")
    commands.add_parser("captions")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page {args.page}: run `make web` first", file=sys.stderr)
        return 1
    checks = {"in-view": check_in_view, "long-tasks": check_long_tasks,
              "sheet-max": check_sheet_max, "captions": check_captions,
              "address": check_address, "names": check_names}
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-page-") as folder, \
                Browser() as browser:
            if args.command in checks:
                checks[args.command](browser, args)
            else:
                {"bad-lines": check_bad_lines, "ignored": check_ignored, "open": check_open,
                 "steps": check_steps, "native-captions": check_native_captions}[
                    args.command](browser, args, folder)
            fault = page_alone_fault(browser, args.page)
            if fault:
                raise Failed(fault)
    except (Failed, BrowserError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
