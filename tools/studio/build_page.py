#!/usr/bin/env python3
"""Writes Zorvex Studio as one self-contained HTML file: the page (tools/studio/index.html) with
both WebAssembly programs and their Emscripten scripts, the page's scripts and styles, the
icons with their credit (their folder's CREDITS.txt) and the C++'s tables inlined, so that it
opens from disk with no request for anything.

  build_page.py --page DIR --program full=PATH.js --program lite=PATH.js --icons DIR
                --tables TABLES.json --themes DIR --version VERSION --out FILE.html

TABLES.json is what `zorvex-preview --describe` prints: the page builds its controls from it.
Each DIR/NAME.ini of --themes is a preset the page's menu starts a theme from.

Each PATH.js has its PATH.wasm beside it. The page's own scripts go in in this order: engine.js,
state.js, page.js, ui.js, place.js, play.js; ui.css goes in with the styles.
"""

import argparse
import base64
import html
import json
import os
import re
import sys

PAGE_SCRIPTS = ["engine.js", "state.js", "page.js", "ui.js", "place.js", "play.js"]
PAGE_STYLES = ["ui.css"]


def fail(message):
    print(f"build_page.py: {message}", file=sys.stderr)
    sys.exit(2)


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError as e:
        fail(f"cannot read '{path}': {e.strerror}")


def script(text):
    # A script ends at the first "</script", in any case, wherever it stands.
    return "<script>\n" + re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE) + \
        "\n</script>"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--program", action="append", required=True, metavar="NAME=PATH.js")
    parser.add_argument("--icons", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--themes", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    template = read(os.path.join(args.page, "index.html"))
    programs, glue = {}, []
    for entry in args.program:
        name, _, path = entry.partition("=")
        if not name or not path.endswith(".js"):
            fail(f"--program: '{entry}' is not NAME=PATH.js")
        programs[name] = base64.b64encode(read(path[:-3] + ".wasm", "rb")).decode("ascii")
        glue.append(read(path))

    if not os.path.isdir(args.icons):
        fail(f"--icons: '{args.icons}' is not a folder (make native draws the icons)")
    icons = {name: base64.b64encode(read(os.path.join(args.icons, name), "rb")).decode("ascii")
             for name in sorted(os.listdir(args.icons)) if name.endswith(".png")}
    if not icons:
        fail(f"--icons: '{args.icons}' holds no PNG file")
    credits = html.escape(" ".join(read(os.path.join(args.icons, "CREDITS.txt")).split()))

    try:
        tables = json.loads(read(args.tables))
    except ValueError as e:
        fail(f"--tables: '{args.tables}' is not JSON: {e}")

    if not os.path.isdir(args.themes):
        fail(f"--themes: '{args.themes}' is not a folder")
    themes = {name[:-4]: read(os.path.join(args.themes, name))
              for name in sorted(os.listdir(args.themes)) if name.endswith(".ini")}

    assets = {"version": args.version, "programs": programs, "icons": icons, "tables": tables,
              "themes": themes}
    scripts = [script("var ZorvexStudioAssets = " + json.dumps(assets) + ";")]
    scripts += [script(text) for text in glue]
    scripts += [script(read(os.path.join(args.page, name))) for name in PAGE_SCRIPTS]
    styles = [f"<style>\n{read(os.path.join(args.page, name))}\n</style>" for name in PAGE_STYLES]

    for mark in ("<!-- scripts -->", "<!-- styles -->", "<!-- version -->", "<!-- credits -->"):
        if template.count(mark) != 1:
            fail(f"index.html must hold '{mark}' once")
    page = (template.replace("<!-- styles -->", "\n".join(styles))
            .replace("<!-- version -->", args.version)
            .replace("<!-- credits -->", credits)
            .replace("<!-- scripts -->", "\n".join(scripts)))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    temporary = args.out + ".part"
    with open(temporary, "w") as f:
        f.write(page)
    os.replace(temporary, args.out)


if __name__ == "__main__":
    main()
