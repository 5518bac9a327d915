#!/usr/bin/env python3
"""Zorvex Studio's page, build/web/zorvex-studio.html, opened from disk in headless Chromium with a
state in its address, held to the native preview.

  studio_test.py --page HTML trace --native PREVIEW --rows STATES.txt NAME
      The row NAME of STATES.txt, a STATE and FLAGS split as a shell would: the page's
      <pre id="trace"> for STATE equals `PREVIEW --trace FLAGS`, line for line (the clock's text
      aside), and its <pre id="notice"> is the notice of the native trace.
  studio_test.py --page HTML picture --checker PICTURE_CHECK STATE
      STATE with png=1: the <img id="png"> picture has the screen's size and passes
      picture-check's pixel checks at the coordinates of the page's own trace.
  studio_test.py --page HTML sheet --native PREVIEW STATE -- FLAGS...
      STATE with view=sheet: the <pre id="report"> lines are `PREVIEW --sheet FLAGS`'s, but for
      findings that name a text, whose ink the fonts decide.
  studio_test.py --page HTML icons --native PREVIEW --game-dir DIR FOLDER
      The page given the icon files of FOLDER ({bad-icons}, {some-icons}, {no-icons}: the game
      folders of tests/wine/wine_e2e.py) in place of its placeholders traces as the native
      preview with --icons FOLDER.
  studio_test.py --page HTML redraw --native PREVIEW STATE -- FLAGS... ++ STATE2 FLAGS2...
      The page opened at STATE, then its address changed to STATE2: each trace as natively, the
      second drawn by a fresh plug-in as the first was.

Every page opened must make no request beyond its own file, and throw nothing.

In STATE and FLAGS, {NAME.ini} stands for a config file of tests/wine/wine_e2e.py's CONFIG_FILES
(and {example.ini}, {defaults.ini}, {empty.ini}, {themes/NAME.ini} for docs/themes): in STATE as
its text, percent-encoded; in FLAGS as the path of a copy.
"""

import argparse
import base64
import os
import re
import shlex
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
from chromium import Browser, BrowserError  # noqa: E402
from wine_e2e import (CLOCK, CONFIG_FILES, EXAMPLE, THEMES, every_default,  # noqa: E402
                      game_folders, layout_findings, png_size)

READY = "document.body !== null && document.body.dataset.ready === '1'"
NOTICE = re.compile(r'^AddChatMessage 0x[0-9A-F]{8} "(\{ff9933\}Zorvex: .*)"$')
CONFIG_TOKEN = re.compile(r"\{((?:themes/)?[a-z0-9-]+\.ini)\}")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def masked(lines):
    return [CLOCK.sub(r'\1"HH:MM:SS"\2', line) for line in lines]


def unquoted(text):
    """A trace string's bytes: \\\\ and \\" escaped, others outside 0x20..0x7E as \\xHH."""
    out, i = bytearray(), 0
    while i < len(text):
        if text[i] == "\\" and text[i + 1] == "x":
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        elif text[i] == "\\":
            out.append(ord(text[i + 1]))
            i += 2
        else:
            out.append(ord(text[i]))
            i += 1
    return out.decode("utf-8", errors="replace")


def native_notice(trace_lines):
    for line in trace_lines:
        found = NOTICE.match(line)
        if found:
            return unquoted(found.group(1))
    return ""


class Configs:
    """The {NAME.ini} files, written into a folder of their own when a flag names them."""

    def __init__(self, folder):
        self.folder = folder
        with open(EXAMPLE, "rb") as example:
            shipped = example.read()
        self.files = dict(CONFIG_FILES, **{"example.ini": shipped,
                                           "defaults.ini": every_default(shipped),
                                           "empty.ini": b""})

    def text(self, name):
        if name.startswith("themes/"):
            with open(os.path.join(THEMES, name[len("themes/"):]), "rb") as theme:
                return theme.read()
        if name not in self.files:
            fail(f"no config file {{{name}}} (see CONFIG_FILES)")
        return self.files[name]

    def path(self, name):
        path = os.path.join(self.folder, name.replace("/", "-"))
        with open(path, "wb") as f:
            f.write(self.text(name))
        return path

    def expand_state(self, state):
        def encoded(match):
            # The page reads the text as UTF-8; bytes that are not are kept as they come.
            text = self.text(match.group(1)).decode("utf-8", errors="surrogateescape")
            return urllib.parse.quote(text, safe="", errors="surrogateescape")
        return CONFIG_TOKEN.sub(encoded, state)

    def expand_flags(self, flags):
        return [CONFIG_TOKEN.sub(lambda m: self.path(m.group(1)), flag) for flag in flags]


def page_url(page, state):
    return "file://" + urllib.parse.quote(os.path.abspath(page)) + "#" + state


def wait_ready(browser):
    browser.wait_for(READY, 'data-ready="1"')


def open_ready(browser, page, state):
    browser.open(page_url(page, state))
    wait_ready(browser)


def text_of(browser, element_id):
    return browser.evaluate(f"document.getElementById('{element_id}').textContent")


def stray_requests(browser, page):
    """What is wrong with the requests since the page was opened: one beyond its own file, or
    no report of its own file, which would mean they are not being watched; None when nothing."""
    own = "file://" + urllib.parse.quote(os.path.abspath(page))
    requests = browser.requests()
    if not any(url.split("#")[0] == own for url in requests):
        return f"the browser reported no request for the page itself ({own})"
    others = [url for url in requests
              if url.split("#")[0] != own and not url.startswith(("data:", "blob:"))]
    if others:
        return f"the page requested {others[0]} ({len(others)} requests beyond its own file)"
    return None


def page_alone_fault(browser, page):
    """A request beyond the page's own file, or what the page threw; None when neither."""
    stray = stray_requests(browser, page)
    if stray:
        return stray
    errors = browser.console_errors()
    return f"the page threw: {errors[0]}" if errors else None


def check_page_alone(browser, page):
    """No request but for the page's own file, nothing thrown."""
    fault = page_alone_fault(browser, page)
    if fault:
        fail(fault)


def run_native(preview, flags):
    done = subprocess.run([preview] + flags, capture_output=True, timeout=120)
    if done.returncode != 0:
        fail(f"the native preview {' '.join(flags)} exited {done.returncode}: "
             f"{done.stderr.decode(errors='replace')}")
    return done.stdout.decode("latin-1")


def trace_difference(web, native_lines):
    """Where the page's trace lines first differ from the native ones, the clock's text aside,
    as a report; None when they are the same."""
    web, native_lines = masked(web), masked(native_lines)
    if web == native_lines:
        return None
    first = next((i for i, (a, b) in enumerate(zip(web, native_lines)) if a != b),
                 min(len(web), len(native_lines)))
    return (f"the trace differs from the native one at line {first + 1}:\n"
            f"  page:   {web[first] if first < len(web) else '(the end)'}\n"
            f"  native: {native_lines[first] if first < len(native_lines) else '(the end)'}")


def compare_traces(web, notice, native_lines, what):
    if not native_lines:
        fail("the native preview printed no trace")
    difference = trace_difference(web, native_lines)
    if difference:
        fail(f"{what}: {difference}")
    if notice != native_notice(native_lines):
        fail(f"{what}: the page's notice is {notice!r}, the native one "
             f"{native_notice(native_lines)!r}")


def page_trace(browser):
    return text_of(browser, "trace").splitlines(), text_of(browser, "notice")


def table_row(path, name):
    with open(path, encoding="utf-8") as table:
        for line in table:
            found = re.match(r"([a-z0-9x-]+)[ \t]+(\S+)[ \t]*(.*)$", line.rstrip("\n"))
            if found and found.group(1) == name:
                return found.group(2), shlex.split(found.group(3))
    fail(f"no row {name} in {path}")


def check_trace(args, configs):
    state, flags = table_row(args.rows, args.state)
    native = run_native(args.native, ["--trace"] + configs.expand_flags(flags)).splitlines()
    with Browser() as browser:
        open_ready(browser, args.page, configs.expand_state(state))
        web, notice = page_trace(browser)
        check_page_alone(browser, args.page)
    compare_traces(web, notice, native, "the state")
    print(f"{len(web)} lines as natively")


def check_redraw(args, configs):
    if args.flags.count("++") != 1 or args.flags[-1] == "++":
        fail("redraw: STATE -- FLAGS... ++ STATE2 FLAGS2...")
    split = args.flags.index("++")
    first_flags, second_state, second_flags = (args.flags[:split], args.flags[split + 1],
                                               args.flags[split + 2:])
    with Browser() as browser:
        open_ready(browser, args.page, configs.expand_state(args.state))
        first = page_trace(browser)
        address = "#" + configs.expand_state(second_state)
        # The page takes its ready mark away when the change reaches it, before this resolves.
        browser.evaluate("new Promise((done) => { addEventListener('hashchange', () => done(),"
                         f" {{once: true}}); location.hash = {address!r}; }})")
        wait_ready(browser)
        again = page_trace(browser)
        check_page_alone(browser, args.page)
    for (web, notice), flags, what in ((first, first_flags, "the first state"),
                                       (again, second_flags, "the second state")):
        native = run_native(args.native, ["--trace"] + configs.expand_flags(flags)).splitlines()
        compare_traces(web, notice, native, what)
    print(f"{len(first[0])} and {len(again[0])} lines as natively")


def check_picture(args, configs):
    state = configs.expand_state(args.state)
    with Browser() as browser:
        open_ready(browser, args.page, state + "&png=1")
        source = browser.evaluate("document.getElementById('png').getAttribute('src') || ''")
        trace = text_of(browser, "trace")
        check_page_alone(browser, args.page)
    prefix = "data:image/png;base64,"
    if not source.startswith(prefix):
        fail(f"<img id=\"png\"> holds no PNG data URL but {source[:40]!r}")
    png = os.path.join(configs.folder, "page.png")
    with open(png, "wb") as out:
        out.write(base64.b64decode(source[len(prefix):]))
    size = re.search(r"(?:^|&)size=(\d+)x(\d+)", state)
    screen = (int(size.group(1)), int(size.group(2))) if size else (1920, 1080)
    if png_size(png) != screen:
        fail(f"the picture is {png_size(png)}, the screen {screen}")
    trace_file = os.path.join(configs.folder, "page.trace")
    with open(trace_file, "w", encoding="latin-1") as out:
        out.write(trace)
    check = subprocess.run([args.checker, trace_file, png], capture_output=True, text=True)
    print(check.stdout.strip(), flush=True)
    if check.returncode != 0:
        fail(f"the page's picture fails the pixel checks {check.stderr.strip()}".strip())


def check_sheet(args, configs):
    picture = os.path.join(configs.folder, "sheet.png")
    native = run_native(args.native, configs.expand_flags(args.flags) +
                        ["--sheet", "--out", picture]).splitlines()
    with Browser() as browser:
        open_ready(browser, args.page, configs.expand_state(args.state) + "&view=sheet")
        web = text_of(browser, "report").splitlines()
        check_page_alone(browser, args.page)
    if len(web) != len(native):
        fail(f"the page's report has {len(web)} lines, the native one {len(native)}")
    differ = [(a, b) for a, b in zip(web, native) if layout_findings(a) != layout_findings(b)]
    for a, b in differ:
        print(f"DIFFER beyond the texts' ink:\n  page:   {a}\n  native: {b}")
    if differ:
        fail(f"{len(differ)} of {len(native)} report lines differ")
    ink_only = sum(1 for a, b in zip(web, native) if a != b)
    print(f"{len(native)} sizes as natively; {ink_only} differ in the texts' ink only")


def check_icons(args, configs):
    folders = game_folders(os.path.join(configs.folder, "games"), args.game_dir)
    if args.state not in folders:
        fail(f"no game folder {args.state} (one of {', '.join(folders)})")
    folder = folders[args.state]
    native = run_native(args.native, ["--trace", "--icons", folder]).splitlines()
    icons_dir = os.path.join(folder, "SAMPFUNCS", "weapons_icons")
    placeholders = os.listdir(os.path.join(args.game_dir, "SAMPFUNCS", "weapons_icons"))
    given = os.listdir(icons_dir) if os.path.isdir(icons_dir) else []
    # The folder's files over the placeholders, and the placeholders it lacks taken away.
    entries = []
    for name in sorted(set(placeholders) | set(given)):
        if name in given:
            with open(os.path.join(icons_dir, name), "rb") as icon:
                entries.append(f"[{name!r}, {base64.b64encode(icon.read()).decode()!r}]")
        else:
            entries.append(f"[{name!r}, null]")
    with Browser() as browser:
        open_ready(browser, args.page, "")
        browser.evaluate(
            "(() => { const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));"
            f" const icons = {{}}; for (const [name, text] of [{', '.join(entries)}])"
            " icons[name] = text === null ? null : bytes(text);"
            " ZorvexPage.setIcons(icons); })()")
        wait_ready(browser)
        web, notice = page_trace(browser)
        check_page_alone(browser, args.page)
    compare_traces(web, notice, native, f"the icons of {args.state}")
    nulls = sum(1 for line in web if line.startswith("LoadTextureFromFile") and
                line.endswith("-> null"))
    print(f"{len(web)} lines as natively, {nulls} loads of no texture")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("trace", "sheet", "redraw", "picture", "icons"):
        command = commands.add_parser(name)
        if name == "picture":
            command.add_argument("--checker", required=True)
        else:
            command.add_argument("--native", required=True)
        if name == "icons":
            command.add_argument("--game-dir", required=True)
        if name == "trace":
            command.add_argument("--rows", required=True)
        command.add_argument("state")
        command.add_argument("flags", nargs="*")
    args = parser.parse_args()
    if args.flags[:1] == ["--"]:
        args.flags = args.flags[1:]
    if not os.path.isfile(args.page):
        fail(f"no page {args.page}: run `make web` first")
    checks = {"trace": check_trace, "sheet": check_sheet, "redraw": check_redraw,
              "picture": check_picture, "icons": check_icons}
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-test-") as folder:
            checks[args.command](args, Configs(folder))
    except BrowserError as e:
        fail(str(e))


if __name__ == "__main__":
    main()
