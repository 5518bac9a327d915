#!/usr/bin/env python3
"""Zorvex Studio's page, build/web/zorvex-studio.html, opened from disk in headless Chromium with a
state in its address, held to the native preview.

  studio_test.py trace --page HTML --native PREVIEW HASH -- FLAGS...
      The page's <pre id="trace"> for the state HASH equals `PREVIEW --trace FLAGS`, line for
      line (the clock's text aside), and its <pre id="notice"> is the notice of the native trace.

In HASH and FLAGS, {NAME.ini} stands for a config file of tests/wine/wine_e2e.py's CONFIG_FILES
(or of THEMES below): in HASH as ini=TEXT, percent-encoded; in FLAGS as the path of a copy.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
from chromium import Browser, BrowserError  # noqa: E402
from wine_e2e import CLOCK, CONFIG_FILES  # noqa: E402

READY = "document.body !== null && document.body.dataset.ready === '1'"
NOTICE = re.compile(r'^AddChatMessage 0x[0-9A-F]{8} "(\{ff9933\}Zorvex: .*)"$')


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
    """The {NAME.ini} files, written once into a folder of their own."""

    def __init__(self, folder):
        self.folder = folder

    def text(self, name):
        if name not in CONFIG_FILES:
            fail(f"no config file {{{name}}} (see CONFIG_FILES)")
        return CONFIG_FILES[name]

    def path(self, name):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(self.text(name))
        return path

    def expand_hash(self, state):
        def encoded(match):
            return urllib.parse.quote(self.text(match.group(1)).decode("latin-1"), safe="")
        return re.sub(r"\{([a-z0-9-]+\.ini)\}", encoded, state)

    def expand_flags(self, flags):
        return [re.sub(r"\{([a-z0-9-]+\.ini)\}", lambda m: self.path(m.group(1)), flag)
                for flag in flags]


def page_url(page, state):
    return "file://" + urllib.parse.quote(os.path.abspath(page)) + "#" + state


def open_ready(browser, page, state):
    browser.open(page_url(page, state))
    browser.wait_for(READY, 'data-ready="1"')


def text_of(browser, element_id):
    return browser.evaluate(f"document.getElementById('{element_id}').textContent")


def run_native(preview, flags):
    done = subprocess.run([preview] + flags, capture_output=True, timeout=120)
    if done.returncode != 0:
        fail(f"the native preview {' '.join(flags)} exited {done.returncode}: "
             f"{done.stderr.decode(errors='replace')}")
    return done.stdout.decode("latin-1")


def check_trace(args, configs):
    state = configs.expand_hash(args.state)
    flags = configs.expand_flags(args.flags)
    native = run_native(args.native, ["--trace"] + flags).splitlines()
    with Browser() as browser:
        open_ready(browser, args.page, state)
        web = text_of(browser, "trace").splitlines()
        notice = text_of(browser, "notice")
        errors = browser.console_errors()
    if not native:
        fail("the native preview printed no trace")
    if masked(web) != masked(native):
        first = next((i for i, (a, b) in enumerate(zip(masked(web), masked(native))) if a != b),
                     min(len(web), len(native)))
        fail(f"the page's trace differs from the native one at line {first + 1}:\n"
             f"  page:   {web[first] if first < len(web) else '(the end)'}\n"
             f"  native: {native[first] if first < len(native) else '(the end)'}")
    if notice != native_notice(native):
        fail(f"the page's notice is {notice!r}, the native one {native_notice(native)!r}")
    if errors:
        fail(f"the page threw: {errors[0]}")
    print(f"{len(web)} lines as natively")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    trace = commands.add_parser("trace")
    trace.add_argument("--page", required=True)
    trace.add_argument("--native", required=True)
    trace.add_argument("state")
    trace.add_argument("flags", nargs="*")
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        fail(f"no page {args.page}: run `make web` first")
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-test-") as folder:
            configs = Configs(folder)
            if args.command == "trace":
                check_trace(args, configs)
    except BrowserError as e:
        fail(str(e))


if __name__ == "__main__":
    main()
