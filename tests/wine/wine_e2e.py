#!/usr/bin/env python3
"""Runs the Windows preview under Wine and the native preview with the same flags and compares
their traces line for line.

  wine_e2e.py prefix  --prefix DIR --windows-bin DIR
      Checks that Wine and the Windows build are there and creates the Wine prefix once.
  wine_e2e.py compare --prefix DIR --windows-bin DIR --native PREVIEW --game-dir DIR -- FLAGS...
      One run of the table: FLAGS at --trace and at --trace=all, natively and under Wine.
  wine_e2e.py picture --prefix DIR --windows-bin DIR --checker PICTURE_CHECK --game-dir DIR
                      [--null FILE,...] -- FLAGS...
      FLAGS with --trace --out under Wine: the PNG must pass picture-check's pixel checks at the
      trace's coordinates, and each FILE must have loaded as a null texture.
  wine_e2e.py sheet   --prefix DIR --windows-bin DIR --native PREVIEW --game-dir DIR -- FLAGS...
      FLAGS --sheet natively and under Wine: the sheets have the same size, and the layout
      reports the same lines but for findings that name a text, whose ink the fonts decide.
  wine_e2e.py kit     --prefix DIR --checker PICTURE_CHECK --zip MODKIT.zip
      The modder kit unpacked alone: its zorvex-preview.exe loads every icon from beside itself
      and paints pictures that pass picture-check.
  wine_e2e.py digests --native PREVIEW --game-dir DIR --rows RUNS.txt --digests FILE [--write]
      Natively, every row of RUNS.txt that FILE names, at both levels: its trace must have the
      digest FILE holds for it (the traces before the theme keys), and so must the same row with
      a file of every default beside the plug-in, and with the player zip's example file, where
      the row brings no config of its own.
      --write records the digests of every row instead.
  wine_e2e.py chat    --prefix DIR --windows-bin DIR --native PREVIEW --game-dir DIR -- FLAGS...
      FLAGS without --trace, with --out, natively and under Wine: the same status and the same
      lines on standard error, the chat's notices among them.
  wine_e2e.py gtest   --prefix DIR --windows-bin DIR -- PROGRAM.exe [ARGS...]
      A GoogleTest program of the Windows build, or another program that prints its findings
      and exits with its status (the load tests', the Wine bench), under Wine; its status is the
      test's.

The clock line's text (a Print of HH:MM:SS) is masked: the two runs read the clock at different
moments. In FLAGS, {no-icons}, {some-icons} and {bad-icons} stand for game folders the driver
makes (none of the icons; a few and an unreadable star.png; all of them with fist.png empty,
m4icon.png cut short and star.png damaged after a good header), and {NAME.ini} for the config
files of CONFIG_FILES, {example.ini} and {defaults.ini} the zip's example file as it ships
and with every key taken in; {themes} for docs/themes.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import zipfile

READY_MARK = ".zorvex-prefix-ready"
RUN_TIMEOUT = 120
# Any of the clock's four forms: 24 or 12 hours, with or without seconds.
CLOCK = re.compile(r'^(Print \S+ )"\d\d:\d\d(?::\d\d)?(?: [AP]M)?"( .*)$')
# The zorvex.ini files rows may name: good ones, and one of each kind the notice names.
CONFIG_FILES = {
    "fit.ini": b"[zorvex]\nlayout = fit\n",
    "fit-scaled.ini": b"; a 4K screen, the panel a little smaller\nlayout = fit\nscale = 0.75\n",
    "canvas.ini": b"layout = canvas\nscale = 2\n",
    "bad.ini": b"[zorvex]\r\nlayout = fit\r\nsclae = 2\r\nscale = %n%s\r\n",
    "not-text.ini": b"layout = fit\n\0\n",
    "too-large.ini": b"layout = fit\n" + b";" * (64 * 1024),
    # Themes: every key but [show] away from its default, in each form a value may take; one of
    # each other corner; elements off; a file of every default; bad values of the new keys.
    "theme.ini": b"""[zorvex]
layout = fit
scale = 1.25
corner = Bottom-Left
offset_x = +24
offset_y = -8
opacity = 0.415
toggle_command = /HudToggle
[Colours]
background = C0101820
orange = #FFB000
blue = 0xFF00B4FF
red = ffe03030
white = 0XF0F0F0
border = FF202020
text = FFFFF8E0
money = 40E060
icon = E0FFFFFF
star = FFFFD000
[clock]
hours = 12
seconds = off
""",
    "top-left.ini": b"layout = fit\ncorner = top-left\noffset_x = 40\n",
    "bottom-right.ini": b"layout = fit\ncorner = bottom-right\noffset_y = 1080\n",
    "bottom-left.ini": b"[zorvex]\nlayout = fit\ncorner = bottom-left\nscale = 0.5\n",
    "show-off.ini": b"""[show]
background = off
bars = no
numbers = false
icon = 0
ammo = OFF
money = off
stars = off
name = off
clock = off
""",
    "show-some.ini": b"[show]\nbackground = off\nnumbers = off\nname = off\nstars = yes\n",
    "clock-12.ini": b"[clock]\nhours = 12\n",
    "clock-12-short.ini": b"[clock]\nhours = 12\nseconds = no\n",
    "toggle.ini": b"toggle_command = /HudToggle\n",
    "toggle-other.ini": b"toggle_command = hudhide\nlayout = fit\n",
    "canvas-corner.ini": b"corner = bottom-left\nlayout = canvas\noffset_x = 5\n",
    "trail.ini": b"[motion]\ntrail = on\n[show]\nnumbers = off\n",
    "warn.ini": b"[warn]\nred = 40\nwhite = 100\n[colours]\nwarn = FFFF00\n",
    "warn-steady.ini": b"[warn]\nred = 40\nblink = off\n",
    "auto.ini": b"""[show]
bars = auto
numbers = auto
icon = auto
ammo = auto
money = auto
stars = auto
[motion]
auto_ms = 500
""",
    "motion-all.ini": b"""[motion]
trail = on
[warn]
orange = 100
blue = 50
red = 60
white = 100
[show]
money = auto
stars = auto
ammo = auto
""",
    "motion-bad.ini": b"""[motion]
trail = fade
trail_ms = 49
auto_ms = 60001
[warn]
red = low
blink = fast
blink_ms = 199
[show]
money = hidden
""",
    "theme-bad.ini": b"""[zorvex]
opacity = 0.4125
[colors]
background = FF000000FF
[show]
clock = maybe
[clock]
hours = 13
""",
}
# Every element moved on its own and the background grown, in each corner; the corners of a 16:9
# area, alone and with the elements moved; bad values of [place] and area; both in the canvas
# layout, which ignores them.
PLACES = b"""[place]
background = -20 -10 40 20
bars = 5, 3
numbers = -6 2
icon = -300 40
ammo = -300 40
money = 0 40
stars = 10 -4
name = 0 12
clock = -8 12
"""
for _corner in ("top-right", "top-left", "bottom-right", "bottom-left"):
    CONFIG_FILES[f"place-{_corner}.ini"] = (b"layout = fit\ncorner = " + _corner.encode() +
                                            b"\n" + PLACES)
CONFIG_FILES["area.ini"] = b"layout = fit\narea = 16:9\n"
CONFIG_FILES["place-area.ini"] = b"layout = fit\narea = 16:9\n" + PLACES
CONFIG_FILES["place-canvas.ini"] = b"area = 21:9\n" + PLACES
CONFIG_FILES["place-bad.ini"] = b"""layout = fit
area = 16 : 9
[place]
money = 0 40 1
background = 0 0 -406 0
clock = 1,,2
stars = 1921 0
name = 7
sideways = 1 1
"""
# theme.ini and theme-bad.ini as Notepad saves them in "Unicode" and "Unicode big endian".
for _name in ("theme", "theme-bad"):
    _text = CONFIG_FILES[_name + ".ini"].decode("ascii").replace("\n", "\r\n")
    CONFIG_FILES[_name + "-utf16le.ini"] = b"\xff\xfe" + _text.encode("utf-16-le")
    CONFIG_FILES[_name + "-utf16be.ini"] = b"\xfe\xff" + _text.encode("utf-16-be")
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The example themes shipped in docs/themes, named in rows as {themes}/NAME.ini.
THEMES = os.path.join(SOURCE, "docs", "themes")
# The player zip's example file, every key at its default and commented out: as it ships
# ({example.ini}), and with every key's line taken in but toggle_command's, which has no
# default ({defaults.ini}). The native build writes it from the key table.
EXAMPLE = os.environ.get("ZORVEX_EXAMPLE_INI",
                         os.path.join(SOURCE, "build", "native", "zorvex-example.ini"))


def every_default(example):
    lines = []
    for line in example.splitlines(keepends=True):
        if re.match(rb";[a-z_]+ = ", line) and not line.startswith(b";toggle_command "):
            line = line[1:]
        lines.append(line)
    return b"".join(lines)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wine_env(prefix):
    env = dict(os.environ)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    # No Mono or Gecko installer when the prefix is made; no window either.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def require_tools(windows_bin):
    if shutil.which("wine") is None:
        fail("wine is not installed: install Debian's wine and wine32:i386 "
             "(scripts/install-deps.sh does, with the i386 architecture)")
    exe = os.path.join(windows_bin, "zorvex-preview.exe")
    missing = [name for name in ("zorvex-preview.exe", "SAMPFUNCS.asi", "zorvex-standin.dll",
                                 "zorvex.sf", "zorvex-lite.sf")
               if not os.path.isfile(os.path.join(windows_bin, name))]
    if missing:
        fail(f"the Windows build is missing {', '.join(missing)} in {windows_bin}: "
             "run `make windows` first")
    return exe


def make_prefix(args):
    require_tools(args.windows_bin)
    if os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        return 0
    shutil.rmtree(args.prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(args.prefix) or ".", exist_ok=True)
    env = wine_env(args.prefix)
    try:
        boot = subprocess.run(["wineboot", "--init"], env=env, capture_output=True, text=True,
                              timeout=240)
        # The registry is written out when the prefix's wineserver ends.
        subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        fail(f"wineboot did not finish creating {args.prefix}")
    if boot.returncode != 0 or not os.path.isfile(os.path.join(args.prefix, "system.reg")):
        fail(f"wineboot could not create the Wine prefix {args.prefix} "
             f"(status {boot.returncode}):\n{boot.stderr}")
    with open(os.path.join(args.prefix, READY_MARK), "w") as mark:
        mark.write("made by wineboot --init\n")
    print(f"Wine prefix ready: {args.prefix}")
    return 0


def game_folders(root, game_dir):
    """The two game folders rows may name: one without icons, one with a few and a bad one."""
    none = os.path.join(root, "no-icons")
    os.makedirs(none)
    some = os.path.join(root, "some-icons")
    icons = os.path.join(some, "SAMPFUNCS", "weapons_icons")
    os.makedirs(icons)
    source = os.path.join(game_dir, "SAMPFUNCS", "weapons_icons")
    for name in ("fist.png", "m4icon.png", "colt45icon.png"):
        if not os.path.isfile(os.path.join(source, name)):
            fail(f"no icon {name} in {source}: build the native tree first")
        shutil.copy(os.path.join(source, name), icons)
    with open(os.path.join(icons, "star.png"), "wb") as bad:
        bad.write(b"not a picture\n")
    broken = os.path.join(root, "bad-icons")
    shutil.copytree(os.path.join(game_dir, "SAMPFUNCS"), os.path.join(broken, "SAMPFUNCS"))
    icons = os.path.join(broken, "SAMPFUNCS", "weapons_icons")
    open(os.path.join(icons, "fist.png"), "wb").close()
    with open(os.path.join(icons, "m4icon.png"), "r+b") as cut:
        cut.truncate(60)
    with open(os.path.join(icons, "star.png"), "r+b") as damaged:
        star = bytearray(damaged.read())
        for i in range(40, len(star), 7):
            star[i] = i & 0xFF
        damaged.seek(0)
        damaged.write(star)
    folders = {"{no-icons}": none, "{some-icons}": some, "{bad-icons}": broken}
    with open(EXAMPLE, "rb") as example:
        shipped = example.read()
    files = dict(CONFIG_FILES, **{"example.ini": shipped, "defaults.ini": every_default(shipped)})
    for name, content in files.items():
        path = os.path.join(root, name)
        with open(path, "wb") as config:
            config.write(content)
        folders["{" + name + "}"] = path
    folders["{themes}"] = THEMES
    return folders


def substitute(flags, folders, windows):
    out = []
    for flag in flags:
        for token, path in folders.items():
            # Wine's drive Z: is the Unix root.
            flag = flag.replace(token, "Z:" + path if windows else path)
        out.append(flag)
    return out


# A wineserver ends a few seconds after its last client; a client that connects in that moment
# fails before the program starts, with this on its standard error. Such a run is made again.
SERVER_RACE = b"wine client error"
RUN_ATTEMPTS = 3


def run(command, env, what):
    for _ in range(RUN_ATTEMPTS):
        try:
            done = subprocess.run(command, env=env, capture_output=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            fail(f"{what} did not finish within {RUN_TIMEOUT} s: {' '.join(command)}")
        if done.returncode == 0 or SERVER_RACE not in done.stderr:
            break
    return done


def masked(trace):
    return [CLOCK.sub(r'\1"HH:MM:SS"\2', line) for line in trace.split("\n")]


def compare(args):
    exe = require_tools(args.windows_bin)
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    env = wine_env(args.prefix)
    flags = args.flags[1:] if args.flags[:1] == ["--"] else args.flags
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zorvex-wine-") as root:
        folders = game_folders(root, args.game_dir)
        for level in ("--trace", "--trace=all"):
            native_cmd = [args.native] + substitute(flags, folders, False) + [level]
            wine_cmd = ["wine", exe] + substitute(flags, folders, True) + [level]
            native = run(native_cmd, env, "the native preview")
            wine = run(wine_cmd, env, "the Windows preview under Wine")
            shown = " ".join(flags + [level])
            if native.returncode != 0:
                fail(f"the native preview failed ({native.returncode}) for {shown}:\n"
                     f"{native.stderr.decode(errors='replace')}")
            if wine.returncode != native.returncode:
                print(f"DIFFER {shown}: native status {native.returncode}, "
                      f"Wine status {wine.returncode}\n"
                      f"Wine stderr: {wine.stderr.decode(errors='replace')}")
                if b"wine32" in wine.stderr:
                    print("Wine runs 32-bit programs with Debian's wine32:i386: install it "
                          "(scripts/install-deps.sh does)")
                failures += 1
                continue
            ours = native.stdout.decode("latin-1")
            theirs = wine.stdout.decode("latin-1")
            if not ours.startswith("> DllMain 1\n"):
                fail(f"the native trace for {shown} does not start with the module's load:\n"
                     f"{ours[:500]}")
            a, b = masked(ours), masked(theirs)
            for number in range(max(len(a), len(b))):
                left = a[number] if number < len(a) else "(end of trace)"
                right = b[number] if number < len(b) else "(end of trace)"
                if left != right:
                    print(f"DIFFER {shown}: first difference at line {number + 1}\n"
                          f"  native: {left}\n"
                          f"  Wine:   {right}")
                    failures += 1
                    break
            else:
                print(f"same    {shown}: {len(a) - 1} lines")
    return 1 if failures else 0


def table_rows(path):
    """The rows of runs.txt: (name, flags), the flags split as a shell splits them."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            found = re.match(r"^([a-z0-9-]+)[ \t]*(.*)$", line.rstrip("\n"))
            if found:
                rows.append((found.group(1), shlex.split(found.group(2))))
    return rows


def trace_digest(native, flags, level):
    done = run([native] + flags + [level], None, "the native preview")
    if done.returncode != 0:
        fail(f"the native preview failed ({done.returncode}) for {' '.join(flags)} {level}:\n"
             f"{done.stderr.decode(errors='replace')}")
    text = "\n".join(masked(done.stdout.decode("latin-1")))
    return hashlib.sha256(text.encode("latin-1")).hexdigest()


def brings_config(flags):
    return any(flag == "--config" or "config:" in flag for flag in flags)


def digests(args):
    rows = table_rows(args.rows)
    levels = ("--trace", "--trace=all")
    with tempfile.TemporaryDirectory(prefix="zorvex-digests-") as root:
        folders = game_folders(root, args.game_dir)
        if args.write:
            with open(args.digests, "w", encoding="utf-8") as out:
                out.write("# The traces of the rows of runs.txt before the theme keys: NAME LEVEL\n"
                          "# SHA-256 of the trace, the clock's text masked. Made by\n"
                          "# `wine_e2e.py digests --write`; change a line only on purpose.\n")
                for name, flags in rows:
                    for level in levels:
                        digest = trace_digest(args.native, substitute(flags, folders, False),
                                              level)
                        out.write(f"{name} {level} {digest}\n")
            print(f"{len(rows)} rows written to {args.digests}")
            return 0
        expected = {}
        with open(args.digests, encoding="utf-8") as held:
            for line in held:
                if line.strip() and not line.startswith("#"):
                    name, level, digest = line.split()
                    expected[(name, level)] = digest
        runs = []
        for name, flags in rows:
            variants = [("", flags)]
            if not brings_config(flags):
                variants += [(" with every default", flags + ["--config", "{defaults.ini}"]),
                             (" with the example file", flags + ["--config", "{example.ini}"])]
            runs += [(name, level, what, substitute(variant, folders, False))
                     for level in levels if (name, level) in expected
                     for what, variant in variants]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            found = list(pool.map(lambda r: trace_digest(args.native, r[3], r[1]), runs))
        failures = 0
        for (name, level, what, _), digest in zip(runs, found):
            if digest != expected[(name, level)]:
                print(f"DIFFER {name} {level}{what}: the trace is not the one held")
                failures += 1
        checked = len(runs)
        named = {name for name, _ in expected}
        gone = named - {name for name, _ in rows}
        if gone:
            print(f"DIFFER: rows held but gone from {args.rows}: {', '.join(sorted(gone))}")
            failures += 1
        print(f"{checked} traces of {len(named)} rows checked, {failures} differ")
        return 1 if failures else 0


def painted_run(exe, flags, env, checker, root, nulls=(), loaded_all=False):
    """Runs zorvex-preview.exe FLAGS --trace --out under Wine and holds the PNG to picture-check.
    Each of nulls must have loaded as a null texture; with loaded_all, no icon may have."""
    png = os.path.join(root, "hud.png")
    command = ["wine", exe] + flags + ["--trace", "--out", "Z:" + png]
    done = run(command, env, "the Windows preview under Wine")
    shown = " ".join(flags)
    if done.returncode != 0 or not os.path.isfile(png):
        fail(f"zorvex-preview.exe {shown} --out failed (status {done.returncode}):\n"
             f"{done.stderr.decode(errors='replace')}")
    trace = done.stdout.decode("latin-1")
    lines = trace.split("\n")
    for name in nulls:
        loaded = f'LoadTextureFromFile "SAMPFUNCS\\\\weapons_icons\\\\{name}" -> null'
        if loaded not in lines:
            fail(f"{name} did not load as a null texture under Wine: no line {loaded}")
    if loaded_all:
        missing = [line for line in lines if line.startswith("LoadTextureFromFile") and
                   line.endswith("-> null")]
        if missing or not any(line.startswith("LoadTextureFromFile") for line in lines):
            fail(f"zorvex-preview.exe {shown} did not load every icon: {missing[:3]}")
    trace_file = os.path.join(root, "hud.trace")
    with open(trace_file, "w", encoding="latin-1") as out:
        out.write(trace)
    check = subprocess.run([checker, trace_file, png], capture_output=True, text=True)
    print(f"{shown}: {check.stdout.strip()}")
    if check.returncode != 0:
        print(check.stderr, file=sys.stderr)
    return check.returncode


def picture(args):
    exe = require_tools(args.windows_bin)
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    flags = args.flags[1:] if args.flags[:1] == ["--"] else args.flags
    with tempfile.TemporaryDirectory(prefix="zorvex-wine-") as root:
        folders = game_folders(root, args.game_dir)
        nulls = [name for name in (args.null or "").split(",") if name]
        return painted_run(exe, substitute(flags, folders, True), wine_env(args.prefix),
                           args.checker, root, nulls)


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def layout_findings(line):
    """A report line's size and the findings that name no text (a text's name is quoted)."""
    size, _, rest = line.partition(": ")
    findings = [] if rest == "ok" else rest.split("; ")
    return size, [finding for finding in findings if '"' not in finding]


def sheet(args):
    exe = require_tools(args.windows_bin)
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    flags = args.flags[1:] if args.flags[:1] == ["--"] else args.flags
    env = wine_env(args.prefix)
    with tempfile.TemporaryDirectory(prefix="zorvex-sheet-") as root:
        folders = game_folders(root, args.game_dir)
        ours, theirs = os.path.join(root, "native.png"), os.path.join(root, "wine.png")
        native = run([args.native] + substitute(flags, folders, False) + ["--sheet", "--out", ours],
                     env, "the native preview")
        wine = run(["wine", exe] + substitute(flags, folders, True) +
                   ["--sheet", "--out", "Z:" + theirs], env, "the Windows preview under Wine")
        for name, done, png in (("native", native, ours), ("Wine", wine, theirs)):
            if done.returncode != 0 or png_size(png) is None:
                fail(f"the {name} --sheet run failed (status {done.returncode}):\n"
                     f"{done.stderr.decode(errors='replace')}")
        if png_size(ours) != png_size(theirs):
            fail(f"the sheets differ in size: native {png_size(ours)}, Wine {png_size(theirs)}")
        a = native.stdout.decode("latin-1").splitlines()
        b = wine.stdout.decode("latin-1").splitlines()
        if len(a) != len(b):
            fail(f"the reports have {len(a)} and {len(b)} lines")
        failures = 0
        for left, right in zip(a, b):
            if layout_findings(left) != layout_findings(right):
                print(f"DIFFER beyond the texts' ink:\n  native: {left}\n  Wine:   {right}")
                failures += 1
            elif left != right:
                print(f"texts' ink only: {left.partition(':')[0]}")
        print(f"{len(a)} sizes, the sheets {png_size(ours)[0]}x{png_size(ours)[1]}")
        return 1 if failures else 0


def kit(args):
    """The modder kit unpacked on its own: its preview finds its plug-ins and icons beside it."""
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    with tempfile.TemporaryDirectory(prefix="zorvex-kit-") as root:
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(root)
        exe = os.path.join(root, "zorvex-preview", "zorvex-preview.exe")
        if not os.path.isfile(exe):
            fail(f"{args.zip} has no zorvex-preview/zorvex-preview.exe")
        status = 0
        for flags in ([], ["--lite", "--size", "1366x768"]):
            status |= painted_run(exe, flags, wine_env(args.prefix), args.checker, root,
                                  loaded_all=True)
        return status


# Folders of names outside ASCII, as players' are (C:\Users\Жора\...), with spaces; each run
# must give the trace of the same run in an ASCII folder.
FOLDER_NAMES = ("ascii folder", "Zoë Ångström", "Жора Игры", "小明 ゲーム 한국")


def folders(args):
    """zorvex-preview.exe, its plug-ins, icons and zorvex.ini copied into folders named in Latin,
    Cyrillic and CJK letters, and run there with --icons, --config and --out naming them."""
    require_tools(args.windows_bin)
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    traces = {}
    with tempfile.TemporaryDirectory(prefix="zorvex-folders-") as root:
        for name in FOLDER_NAMES:
            folder = os.path.join(root, "Users", name, "GTA San Andreas")
            shutil.copytree(os.path.join(args.game_dir, "SAMPFUNCS"),
                            os.path.join(folder, "SAMPFUNCS"))
            for built in os.listdir(args.windows_bin):
                if built.endswith((".sf", ".asi", ".dll")) or built == "zorvex-preview.exe":
                    shutil.copy(os.path.join(args.windows_bin, built), folder)
            with open(os.path.join(folder, "zorvex.ini"), "wb") as config:
                config.write(CONFIG_FILES["fit.ini"])
            windows = "Z:" + folder.replace("/", "\\")
            out = os.path.join(folder, "hud.png")
            done = run(["wine", os.path.join(folder, "zorvex-preview.exe"), "--icons", windows,
                        "--config", windows + "\\zorvex.ini", "--out", windows + "\\hud.png",
                        "--trace"], wine_env(args.prefix), f"the Windows preview in {name}")
            if done.returncode != 0 or not os.path.isfile(out):
                fail(f"zorvex-preview.exe in {folder} failed (status {done.returncode}) or wrote "
                     f"no picture:\n{done.stderr.decode(errors='replace')}")
            traces[name] = masked(done.stdout.decode("latin-1"))
            print(f"{name}: {len(traces[name]) - 1} lines, {os.path.getsize(out)} bytes of picture")
    for name in FOLDER_NAMES[1:]:
        if traces[name] != traces[FOLDER_NAMES[0]]:
            fail(f"the trace in '{name}' differs from the one in '{FOLDER_NAMES[0]}'")
    if not any("LoadTextureFromFile" in line and "nullptr" not in line
               for line in traces[FOLDER_NAMES[0]]):
        print("note: no texture line to show the icons were read")
    return 0


def run_gtest(args):
    require_tools(args.windows_bin)
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    command = args.program[1:] if args.program[:1] == ["--"] else args.program
    exe = os.path.join(args.windows_bin, command[0])
    if not os.path.isfile(exe):
        fail(f"the Windows build has no {command[0]} in {args.windows_bin}: run `make windows`")
    try:
        done = subprocess.run(["wine", exe] + command[1:], env=wine_env(args.prefix),
                              timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        fail(f"{command[0]} did not finish within {RUN_TIMEOUT} s under Wine")
    return done.returncode


def chat(args):
    """FLAGS without the trace, natively and under Wine: the same status, and the same lines on
    standard error, where the chat's notices go."""
    exe = require_tools(args.windows_bin)
    env = wine_env(args.prefix)
    flags = args.flags[1:] if args.flags[:1] == ["--"] else args.flags
    with tempfile.TemporaryDirectory(prefix="zorvex-wine-") as root:
        folders = game_folders(root, args.game_dir)
        out = os.path.join(root, "hud.png")
        native = run([args.native] + substitute(flags, folders, False) + ["--out", out], env,
                     "the native preview")
        wine = run(["wine", exe] + substitute(flags, folders, True) + ["--out", "Z:" + out], env,
                   "the Windows preview under Wine")
    lines = {name: done.stderr.decode(errors="replace").replace("\r\n", "\n").splitlines()
             for name, done in (("native", native), ("Wine", wine))}
    shown = " ".join(flags)
    print(f"native (status {native.returncode}):\n  " + "\n  ".join(lines["native"]))
    print(f"Wine (status {wine.returncode}):\n  " + "\n  ".join(lines["Wine"]))
    if native.returncode != wine.returncode:
        fail(f"{shown}: native status {native.returncode}, Wine status {wine.returncode}")
    if not any(line.startswith("chat: ") for line in lines["native"]):
        fail(f"{shown}: no chat line on the native preview's standard error")
    if lines["native"] != lines["Wine"]:
        fail(f"{shown}: the Windows preview's standard error differs from the native one")
    print(f"{shown}: the same chat lines natively and under Wine")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    # What every command takes: the Wine prefix, and all but kit the Windows build's folder.
    in_prefix = argparse.ArgumentParser(add_help=False)
    in_prefix.add_argument("--prefix", required=True)
    with_bin = argparse.ArgumentParser(add_help=False, parents=[in_prefix])
    with_bin.add_argument("--windows-bin", required=True)
    sub.add_parser("prefix", parents=[with_bin])
    for name in ("compare", "sheet", "chat"):
        run = sub.add_parser(name, parents=[with_bin])
        run.add_argument("--native", required=True)
        run.add_argument("--game-dir", required=True)
        run.add_argument("flags", nargs=argparse.REMAINDER)
    pic = sub.add_parser("picture", parents=[with_bin])
    pic.add_argument("--checker", required=True)
    pic.add_argument("--game-dir", required=True)
    pic.add_argument("--null")
    pic.add_argument("flags", nargs=argparse.REMAINDER)
    kit_run = sub.add_parser("kit", parents=[in_prefix])
    kit_run.add_argument("--checker", required=True)
    kit_run.add_argument("--zip", required=True)
    held = sub.add_parser("digests")
    held.add_argument("--native", required=True)
    held.add_argument("--game-dir", required=True)
    held.add_argument("--rows", required=True)
    held.add_argument("--digests", required=True)
    held.add_argument("--write", action="store_true")
    named = sub.add_parser("folders", parents=[with_bin])
    named.add_argument("--game-dir", required=True)
    gtest = sub.add_parser("gtest", parents=[with_bin])
    gtest.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    # Wine takes only an absolute prefix; the others are made absolute for the messages.
    for name in ("prefix", "windows_bin", "native", "game_dir", "checker", "zip", "rows",
                 "digests"):
        if getattr(args, name, None):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    commands = {"prefix": make_prefix, "compare": compare, "picture": picture, "sheet": sheet,
                "kit": kit, "digests": digests, "gtest": run_gtest, "chat": chat,
                "folders": folders}
    return commands[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
