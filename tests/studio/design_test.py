#!/usr/bin/env python3
"""Zorvex Studio's page as a player designs a theme with it, in headless Chromium:

  design_test.py --page HTML screen WxH --native PREVIEW
      The screen view of a WxH screen: the whole screen fitted to the view, painted at the size
      it is shown at, its caption giving the true scale, its trace the native one.
  design_test.py --page HTML scale
      In a wide window and in one column the panel's caption gives the scale it is shown at.
  design_test.py --page HTML doubled
      In one column and on a phone, doubled shows the panel at twice the size and stays in its
      view, the page no wider than the window.
  design_test.py --page HTML sheet-labels
      With the views 520 and 370 pixels wide, no two of the sheet's labels meet.
  design_test.py --page HTML fit-only
      In the canvas layout the fit layout's controls are off and say why; with fit they write.
  design_test.py --page HTML undo
      Undo with a number box focused shows the step in it; quick changes of two controls are two
      steps; Ctrl+Z in the text steps back over a control's rewrite.
  design_test.py --page HTML line-ends
      Typing into a CRLF file keeps every line's CRLF, and a new line takes it too.
  design_test.py --page HTML copy
      Copy link gives the page's file name and state, no folder; Copy zorvex.ini the text.
  design_test.py --page HTML play-announce
      A play announces its start and its end only.
  design_test.py --page HTML contrast
      The page's text is 4.5:1 on what is behind it, its controls' edges and placeholders 3:1
      and 4.5:1; the chat keeps the game's colours.
  design_test.py --page HTML presets --native PREVIEW --themes DIR
      Each preset gives its theme's text and the native trace of it, one undo step.
  design_test.py --page HTML backdrop
      A screenshot opened as the backdrop is under the panel and the screen, not in the
      address and not in the trace; Flat backdrop brings the gradient back; a file that is no
      picture is refused, saying so.
  design_test.py --page HTML sheet-full
      Switching to the sheet at 1:1 with fit at scale 3, and scrolling it to its far corner,
      holds no main-thread task for 100 ms (the browser's long-task entries, the best of three
      tries), and paints the part in sight.
  design_test.py --page HTML screen-tasks
      The screen view of 5120x1440 with fit at scale 3, its scene changed ten times: no
      main-thread task for 100 ms (the best of three tries).
  design_test.py --page HTML colour-fields
      A colour's AARRGGBB field writes its key once the value is whole, and shows a picked one.
"""

import argparse
import glob
import json
import os
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, BrowserError  # noqa: E402
from page_test import LONGEST_TASK_MS, Failed, act, expect, open_page, type_text  # noqa: E402
from studio_test import page_alone_fault, trace_difference  # noqa: E402

FIT = "[zorvex]\nlayout = fit\n"
# The rectangle of a shown picture, its pixels and the number its caption gives.
SHOWN = """((canvasId, captionId) => {
    const canvas = document.getElementById(canvasId);
    const r = canvas.getBoundingClientRect();
    const caption = document.getElementById(captionId).textContent;
    const said = / shown at ([0-9.]+):1$/.exec(caption);
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
            painted: canvas.width, caption, said: said ? Number(said[1]) : null};
})"""


def shown(browser, canvas="panel-view", caption="panel-caption"):
    return browser.evaluate(f"{SHOWN}('{canvas}', '{caption}')")


def native_trace(preview, flags):
    return subprocess.run([preview, "--trace"] + flags, check=True, capture_output=True,
                          timeout=120).stdout.decode("latin-1").splitlines()


def page_trace(browser):
    return browser.evaluate("document.getElementById('trace').textContent").splitlines()


def input_event(element_id, value, event="input"):
    return (f"(() => {{ const e = document.getElementById({json.dumps(element_id)}); "
            f"e.value = {json.dumps(value)}; e.dispatchEvent(new Event('{event}', "
            "{bubbles: true})); })()")


def key_down(element_id, key, shift=False):
    return (f"document.getElementById({json.dumps(element_id)}).dispatchEvent(new KeyboardEvent("
            f"'keydown', {{key: {json.dumps(key)}, ctrlKey: true, shiftKey: {json.dumps(shift)}, "
            "bubbles: true, cancelable: true}))")


def ini_text(browser):
    return browser.evaluate("ZorvexPage.state.ini")


def check_screen(browser, args):
    width, height = (int(side) for side in args.size.split("x"))
    open_page(browser, args.page, f"size={args.size}&view=screen", (1600, 900))
    got = shown(browser, "screen-view", "screen-caption")
    room = browser.evaluate("document.querySelector('.view-screen').getBoundingClientRect()"
                            ".toJSON()")
    if got["left"] < room["left"] or got["right"] > room["right"] + 0.5 or got["bottom"] > 900:
        raise Failed(f"the screen at {got} leaves its view {room} or the window")
    scale = got["width"] / width
    if got["said"] is None or abs(got["said"] - scale) > 0.006:
        raise Failed(f"the caption says {got['caption']!r}, the screen is shown at {scale:.3f}")
    # Painted at the size it is shown at: a 5120 x 1440 screen is not painted at 1:1 to shrink.
    if got["painted"] > min(width, got["width"] + 1):
        raise Failed(f"the screen is painted {got['painted']} pixels wide, shown "
                     f"{got['width']:.0f}")
    aspect = (got["bottom"] - got["top"]) / got["width"]
    expect("the screen's shape", abs(aspect - height / width) < 0.01, True)
    difference = trace_difference(page_trace(browser), native_trace(args.native,
                                                                    ["--size", args.size]))
    if difference:
        raise Failed(difference)
    print(got["caption"])


def check_scale(browser, args):
    for window, state in (((1920, 1080), ""), ((800, 600), ""), ((800, 600), "size=3840x2160")):
        open_page(browser, args.page, state, window)
        got = shown(browser)
        scale = got["width"] / got["painted"]
        if got["said"] is None or abs(got["said"] - scale) > 0.006:
            raise Failed(f"at {window}: the caption says {got['caption']!r}, the panel is shown "
                         f"at {scale:.3f}")
        print(f"{window[0]}x{window[1]} {state or 'default'}: {got['caption']}")


def check_doubled(browser, args):
    for window, mobile in (((800, 600), False), ((390, 844), True)):
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {
            "width": window[0], "height": window[1], "deviceScaleFactor": 1, "mobile": mobile})
        browser.send("Page.navigate", {"url": "file://" + os.path.abspath(args.page) +
                                       "#size=1920x1080"})
        browser.wait_for("document.body && document.body.dataset.ready === '1'", "the page")
        single = shown(browser)
        act(browser, "document.getElementById('zoom').click()")
        double = shown(browser)
        if abs(double["width"] - 2 * single["width"]) > 1:
            raise Failed(f"at {window}: doubled shows the panel {double['width']:.0f} wide, "
                         f"{single['width']:.0f} without")
        view = browser.evaluate("""(() => {
            const box = document.querySelector('.view-panel .picture-box').getBoundingClientRect();
            const views = document.getElementById('views').getBoundingClientRect();
            return {box: box.toJSON(), views: views.toJSON(), window: innerWidth,
                    page: document.documentElement.scrollWidth};
        })()""")
        box, views = view["box"], view["views"]
        if (box["right"] > views["right"] + 0.5 or box["bottom"] > views["bottom"] + 0.5 or
                view["page"] > view["window"]):
            raise Failed(f"at {window}: doubled, the picture's box {box} leaves the views {views}"
                         f" or the page is {view['page']} wide in {view['window']}")
        print(f"{window[0]}x{window[1]}: {single['caption']}; {double['caption']}")


SHEET_LABELS = """(() => {
    const sheet = document.querySelector('#sheet-picture canvas');
    return {width: sheet.width, labels: sheet.zorvexLabels};
})()"""


def check_sheet_labels(browser, args):
    for width in (520, 370):
        # The window that gives the sheet that width, the page's scroll bar aside.
        open_page(browser, args.page, "view=sheet", (width + 20, 900))
        labels = browser.evaluate(SHEET_LABELS)
        if labels["width"] != width:
            browser.send("Emulation.setDeviceMetricsOverride", {
                "width": 2 * width + 20 - labels["width"], "height": 900,
                "deviceScaleFactor": 1, "mobile": False})
            browser.wait_for(f"{SHEET_LABELS}.width === {width} && "
                             "document.body.dataset.ready === '1'", f"a sheet {width} wide")
            labels = browser.evaluate(SHEET_LABELS)
        found = labels["labels"]
        expect(f"at {labels['width']} px the sheet's labels", len(found), 16)
        for i, one in enumerate(found):
            for other in found[i + 1:]:
                if (one["left"] < other["right"] and other["left"] < one["right"] and
                        one["top"] < other["bottom"] and other["top"] < one["bottom"]):
                    raise Failed(f"at {labels['width']} px {one['text']!r} meets "
                                 f"{other['text']!r}: {one} {other}")
        print(f"{labels['width']} px: " + ", ".join(label["text"] for label in found))


FIT_ONLY = ["ini-zorvex-scale", "ini-zorvex-scale-value", "ini-zorvex-corner",
            "ini-zorvex-offset_x", "ini-zorvex-offset_x-value"]


def check_fit_only(browser, args):
    open_page(browser, args.page)
    state = browser.evaluate("""((ids) => ids.map((id) => {
        const e = document.getElementById(id);
        const said = e.getAttribute('aria-describedby').split(' ').map(
            (r) => document.getElementById(r).textContent).join(' ');
        return [id, e.disabled, said];
    }))""" + f"({json.dumps(FIT_ONLY)})")
    for control, disabled, said in state:
        if not disabled or "needs layout = fit" not in said:
            raise Failed(f"in the canvas layout #{control} is {'off' if disabled else 'on'} "
                         f"and says {said!r}")
    expect("opacity in the canvas layout", browser.evaluate(
        "document.getElementById('ini-zorvex-opacity').disabled"), False)
    act(browser, input_event("ini-zorvex-layout", "fit", "change"))
    expect("the controls with fit", browser.evaluate(
        f"{json.dumps(FIT_ONLY)}.some((id) => document.getElementById(id).disabled)"), False)
    act(browser, input_event("ini-zorvex-corner", "bottom-left", "change"))
    expect("the text once fit is chosen", ini_text(browser),
           "[zorvex]\nlayout = fit\ncorner = bottom-left\n")
    print("off in the canvas layout, saying why; written with fit")


def check_undo(browser, args):
    open_page(browser, args.page, "ini=" + urllib.parse.quote(FIT, safe=""))
    # A number box with the focus shows the step undone.
    browser.evaluate("document.getElementById('ini-zorvex-scale-value').focus()")
    act(browser, input_event("ini-zorvex-scale-value", "2"))
    act(browser, key_down("ini-zorvex-scale-value", "z"))
    expect("the focused box after Ctrl+Z", browser.evaluate(
        "document.getElementById('ini-zorvex-scale-value').value"), "1")
    expect("the text after Ctrl+Z", ini_text(browser), FIT)
    # Two controls moved at once are two steps.
    browser.evaluate("document.activeElement.blur()")
    act(browser, input_event("ini-zorvex-opacity-value", "0.5"))
    act(browser, "(() => { const e = document.getElementById('ini-show-bars'); e.checked = false;"
                 " e.dispatchEvent(new Event('change')); })()")
    both = ini_text(browser)
    act(browser, "document.getElementById('undo').click()")
    expect("one undo after two quick changes", ini_text(browser), FIT + "opacity = 0.5\n")
    act(browser, "document.getElementById('redo').click()")
    expect("redo", ini_text(browser), both)
    # Ctrl+Z in the text after a control rewrote it.
    browser.evaluate("document.getElementById('ini-text').focus()")
    act(browser, key_down("ini-text", "z"))
    expect("Ctrl+Z in the text", ini_text(browser), FIT + "opacity = 0.5\n")
    expect("the text box", browser.evaluate("document.getElementById('ini-text').value"),
           FIT + "opacity = 0.5\n")
    act(browser, key_down("ini-text", "z", shift=True))
    expect("Ctrl+Shift+Z in the text", ini_text(browser), both)
    print("undo shows the focused box, keeps the controls' steps apart, works in the text")


def check_line_ends(browser, args):
    crlf = "; mine\r\n[zorvex]\r\nlayout = fit\r\nscale = 2\r\n"
    open_page(browser, args.page, "ini=" + urllib.parse.quote(crlf, safe=""))
    for typed, want in (
            # One character in the second line, as the box holds it (line feeds only).
            ("; mine\n[zorvexx]\nlayout = fit\nscale = 2\n",
             "; mine\r\n[zorvexx]\r\nlayout = fit\r\nscale = 2\r\n"),
            # A new line at the end takes the file's line end.
            ("; mine\n[zorvexx]\nlayout = fit\nscale = 2\nopacity = 1\n",
             "; mine\r\n[zorvexx]\r\nlayout = fit\r\nscale = 2\r\nopacity = 1\r\n"),
            # A line taken out.
            ("; mine\n[zorvexx]\nscale = 2\nopacity = 1\n",
             "; mine\r\n[zorvexx]\r\nscale = 2\r\nopacity = 1\r\n")):
        act(browser, type_text(json.dumps(typed)))
        expect("the file after typing", ini_text(browser), want)
    print("CRLF kept")


def check_copy(browser, args):
    crlf = "[zorvex]\r\nlayout = fit\r\n"
    open_page(browser, args.page, "size=1366x768&ini=" + urllib.parse.quote(crlf, safe=""))
    browser.evaluate("window.copied = []; navigator.clipboard.writeText = async (text) => "
                     "{ copied.push(text); }; 1")
    browser.evaluate("document.getElementById('link-copy').click()")
    browser.evaluate("document.getElementById('ini-copy').click()")
    browser.wait_for("copied.length === 2", "two copies")
    link, text = browser.evaluate("copied")
    name = os.path.basename(args.page)
    expect("the copied link", link, name + browser.evaluate("location.hash"))
    expect("the copied zorvex.ini", text, crlf)
    print(link[:60] + "...")


def check_play_announce(browser, args):
    open_page(browser, args.page)
    browser.evaluate("""window.announced = [];
        new MutationObserver(() => announced.push(
            document.getElementById('play-announce').textContent)).observe(
            document.getElementById('play-announce'),
            {childList: true, characterData: true, subtree: true}); 1""")
    browser.evaluate("document.getElementById('play').click()")
    browser.wait_for("ZorvexPlay.last !== null && !ZorvexPlay.playing", "the play's end")
    announced = browser.evaluate("announced")
    frames = browser.evaluate("ZorvexPlay.last.frames")
    live = browser.evaluate("[...document.querySelectorAll('[aria-live], [role=status]')]"
                            ".map((e) => e.id)")
    if len(announced) != 2 or "play-status" in live:
        raise Failed(f"{len(announced)} announcements in a play of {frames} frames "
                     f"({announced[:3]}); live regions: {live}")
    print(f"a play of {frames} frames announced: {announced}")


CONTRAST = """(() => {
    const rgb = (text) => (text.match(/[\\d.]+/g) || []).map(Number);
    const luminance = ([r, g, b]) => [r, g, b].map((c) => {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const ratio = (a, b) => {
        const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
        return (x + 0.05) / (y + 0.05);
    };
    // What is behind an element: the first opaque background under it.
    const behind = (element) => {
        for (let e = element; e; e = e.parentElement) {
            const colour = rgb(getComputedStyle(e).backgroundColor);
            if (colour.length === 3 || colour[3] === 1) return colour.slice(0, 3);
        }
        return [255, 255, 255];
    };
    const seen = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'
        && !e.closest('.visually-hidden, #chat, [hidden]');
    const low = [];
    for (const e of document.querySelectorAll('body *')) {
        if (!seen(e) || e.disabled || e.closest(':disabled')) continue;
        const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
        const style = getComputedStyle(e);
        if (own) {
            const r = ratio(rgb(style.color), behind(e));
            if (r < 4.5) low.push(['text', e.id || e.className || e.tagName, r.toFixed(2)]);
        }
        if (e.matches('input[type=text], input[type=number], select, button, .editor, .tab') &&
                parseFloat(style.borderTopWidth) > 0) {
            const r = ratio(rgb(style.borderTopColor), behind(e.parentElement));
            if (r < 3) low.push(['edge', e.id || e.className || e.tagName, r.toFixed(2)]);
        }
        if (e.matches('input[placeholder]')) {
            const r = ratio(rgb(getComputedStyle(e, '::placeholder').color), behind(e));
            if (r < 4.5) low.push(['placeholder', e.id, r.toFixed(2)]);
        }
    }
    return low;
})()"""


def check_contrast(browser, args):
    open_page(browser, args.page, "ini=" + urllib.parse.quote(FIT + "scale = 9\n", safe=""))
    low = browser.evaluate(CONTRAST)
    if low:
        raise Failed(f"{len(low)} below the contrast asked: {low[:8]}")
    # The chat is the game's: the notice keeps the game's orange, under 4.5:1 on its blue.
    expect("the notice's colour in the chat", "rgb(255, 153, 51)" in browser.evaluate(
        "[...document.querySelectorAll('#chat span')].map((s) => getComputedStyle(s).color)"),
        True)
    print("text 4.5:1, edges 3:1, placeholders 4.5:1")


def check_presets(browser, args):
    themes = sorted(glob.glob(os.path.join(args.themes, "*.ini")))
    open_page(browser, args.page)
    names = browser.evaluate("[...document.getElementById('preset').options].slice(1)"
                             ".map((o) => o.value)")
    expect("the presets", names, [os.path.basename(path)[:-4] for path in themes])
    for path in themes:
        name = os.path.basename(path)[:-4]
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        act(browser, input_event("preset", name, "change"))
        expect(f"{name}'s text", ini_text(browser), text)
        difference = trace_difference(page_trace(browser),
                                      native_trace(args.native, ["--config", path]))
        if difference:
            raise Failed(f"{name}: {difference}")
    act(browser, "document.getElementById('undo').click()")
    with open(themes[-2], encoding="utf-8", newline="") as f:
        expect("undo after a preset", ini_text(browser), f.read())
    print("presets: " + ", ".join(names))


def png_file(path, width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8,
                                                                    2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# A pixel of a view's canvas, near its top left corner: the backdrop around the panel.
CORNER_PIXEL = ("((id) => Array.from(document.getElementById(id).getContext('2d')"
                ".getImageData(2, 2, 1, 1).data.slice(0, 3)))")


def check_backdrop(browser, args, folder):
    picture = os.path.join(folder, "screenshot.png")
    png_file(picture, 64, 36, (200, 30, 40))
    not_picture = os.path.join(folder, "notes.png")
    with open(not_picture, "w") as out:
        out.write("not a picture")
    open_page(browser, args.page)
    flat = browser.evaluate(f"{CORNER_PIXEL}('panel-view')")
    address, trace = browser.evaluate("location.hash"), page_trace(browser)
    document = browser.send("DOM.getDocument")
    node = browser.send("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                              "selector": "#backdrop-file"})["nodeId"]

    def open_file(path):
        browser.evaluate("document.body.removeAttribute('data-ready')")
        browser.send("DOM.setFileInputFiles", {"files": [path], "nodeId": node})
        browser.wait_for("document.body.dataset.ready === '1' || /not a PNG/.test("
                         "document.getElementById('backdrop-note').textContent)", "the backdrop")

    open_file(picture)
    for view, canvas in (("panel", "panel-view"), ("screen", "screen-view")):
        if view != "panel":
            act(browser, f"document.getElementById('view-{view}').click()")
        expect(f"the {view} view's backdrop", browser.evaluate(f"{CORNER_PIXEL}('{canvas}')"),
               [200, 30, 40])
    act(browser, "document.getElementById('view-panel').click()")
    difference = trace_difference(page_trace(browser), trace)
    if difference:
        raise Failed(f"the trace over the screenshot: {difference}")
    # Once the address has followed the last change.
    browser.evaluate("new Promise((done) => setTimeout(done, 600))")
    expect("the address with a backdrop", browser.evaluate("location.hash"), address)
    open_file(not_picture)
    expect("a file that is no picture", "notes.png is not a PNG or JPEG" in browser.evaluate(
        "document.getElementById('backdrop-note').textContent"), True)
    expect("the backdrop it leaves", browser.evaluate(f"{CORNER_PIXEL}('panel-view')"),
           [200, 30, 40])
    act(browser, "document.getElementById('backdrop-flat').click()")
    expect("the flat backdrop again", browser.evaluate(f"{CORNER_PIXEL}('panel-view')"), flat)
    print(f"the screenshot under the panel and the screen; flat {flat}")


TILES_PAINTED = ("document.body.dataset.ready === '1' && ZorvexStudioUi.studio.sheetTiles && "
                 "ZorvexStudioUi.studio.sheetTiles.pending === 0 && "
                 "ZorvexStudioUi.studio.sheetTiles.holder.querySelector('canvas') !== null")
WATCH_LONG_TASKS = """window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) longTasks.push(entry.duration);
    }).observe({type: 'longtask'}); 1"""


def best_of_three(what, tries_of):
    """The shortest of up to three tries' longest tasks (a busy machine makes any task
    longer), held under LONGEST_TASK_MS."""
    tries = []
    for _ in range(3):
        tries.append(tries_of())
        if tries[-1] < LONGEST_TASK_MS:
            break
    print(f"{what}: longest task {min(tries):.0f} ms (tries: "
          f"{', '.join(f'{t:.0f}' for t in tries)})")
    if min(tries) >= LONGEST_TASK_MS:
        raise Failed(f"{what}: a task of {min(tries):.0f} ms, over {LONGEST_TASK_MS} ms")


def sheet_full_tasks(browser, args):
    open_page(browser, args.page, "view=sheet&ini=" + urllib.parse.quote(
        FIT + "scale = 3\n", safe=""))
    browser.evaluate(WATCH_LONG_TASKS)
    browser.evaluate("document.body.removeAttribute('data-ready'); "
                     "document.getElementById('sheet-zoom').click()")
    browser.wait_for(TILES_PAINTED, "the sheet at 1:1 painted")
    browser.evaluate("document.getElementById('sheet-picture').scrollLeft = 1e6; "
                     "document.getElementById('views').scrollTop = 1e6")
    browser.evaluate("new Promise((done) => setTimeout(done, 300))")
    browser.wait_for(TILES_PAINTED, "the sheet's far corner painted")
    painted = browser.evaluate("ZorvexStudioUi.studio.sheetTiles.holder"
                               ".querySelectorAll('canvas').length")
    print(f"{painted} squares of the sheet painted")
    return max(browser.evaluate("longTasks"), default=0)


def screen_tasks(browser, args):
    open_page(browser, args.page, "size=5120x1440&view=screen&ini=" + urllib.parse.quote(
        FIT + "scale = 3\n", safe=""))
    browser.evaluate(WATCH_LONG_TASKS)
    for money in range(10):
        act(browser, input_event("money", str(1000 + money)))
    return max(browser.evaluate("longTasks"), default=0)


def check_screen_tasks(browser, args):
    best_of_three("the screen view at 5120x1440, scale 3",
                  lambda: screen_tasks(browser, args))


def check_sheet_full(browser, args):
    best_of_three("the sheet at 1:1, scale 3", lambda: sheet_full_tasks(browser, args))


def check_colour_fields(browser, args):
    open_page(browser, args.page)
    act(browser, input_event("ini-colours-red-hex", "80ff0044"))
    expect("the text after a whole value", ini_text(browser), "[colours]\nred = 80FF0044\n")
    expect("the picker and the alpha", browser.evaluate(
        "[document.getElementById('ini-colours-red').value, "
        "document.getElementById('ini-colours-red-alpha').value]"), ["#ff0044", "128"])
    browser.evaluate(input_event("ini-colours-red-hex", "80ff00"))
    expect("a value not yet whole", [ini_text(browser), browser.evaluate(
        "document.getElementById('ini-colours-red-hex').classList.contains('bad')")],
        ["[colours]\nred = 80FF0044\n", True])
    act(browser, input_event("ini-colours-money", "#112233"))
    expect("a picked colour's field", browser.evaluate(
        "document.getElementById('ini-colours-money-hex').value"), "FF112233")
    print("typed and picked colours")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    commands = parser.add_subparsers(dest="command", required=True)
    screen = commands.add_parser("screen")
    screen.add_argument("size")
    screen.add_argument("--native", required=True)
    presets = commands.add_parser("presets")
    presets.add_argument("--native", required=True)
    presets.add_argument("--themes", required=True)
    checks = {"screen": check_screen, "scale": check_scale, "doubled": check_doubled,
              "sheet-labels": check_sheet_labels, "fit-only": check_fit_only,
              "undo": check_undo, "line-ends": check_line_ends, "copy": check_copy,
              "play-announce": check_play_announce, "contrast": check_contrast,
              "presets": check_presets, "backdrop": check_backdrop,
              "colour-fields": check_colour_fields, "sheet-full": check_sheet_full,
              "screen-tasks": check_screen_tasks}
    for name in checks:
        if name not in ("screen", "presets"):
            commands.add_parser(name)
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        print(f"FAIL: no page {args.page}: run `make web` first", file=sys.stderr)
        return 1
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-design-") as folder, \
                Browser() as browser:
            check = checks[args.command]
            if check is check_backdrop:
                check(browser, args, folder)
            else:
                check(browser, args)
            fault = page_alone_fault(browser, args.page)
            if fault:
                raise Failed(fault)
    except (Failed, BrowserError) as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
