#!/usr/bin/env python3
"""Runs zorvex-check on a game folder laid out as a player's install, natively and as
zorvex-check.exe under Wine, for one case of CASES: the install as it comes, or with one thing
wrong. Both reports must hold the case's lines, end with its exit status, and be the same lines
once the readable declarations Windows adds in parentheses are taken out.

  check_install.py --list
      The case names, one a line.
  check_install.py --prefix DIR --windows-bin DIR --unmarked-host DLL --native CHECK
                   --game-dir DIR CASE
      One case. The install: SAMPFUNCS/zorvex.sf and zorvex-check.exe of the Windows build, the
      icons of the native build's game folder, and the stand-in host linked without its mark as
      SAMPFUNCS.asi. The native zorvex-check is given the folder; zorvex-check.exe runs from
      inside it without an argument (it checks the folder that holds it), from another current
      folder, with standard input from /dev/null.
  check_install.py --zip ZIP ... CASE
      The same, the install being the release zip unpacked into an empty folder, with the
      unmarked host added as SAMPFUNCS.asi.
"""

import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_e2e import READY_MARK, RUN_TIMEOUT, SERVER_RACE, RUN_ATTEMPTS, fail, wine_env  # noqa: E402

ICONS = os.path.join("SAMPFUNCS", "weapons_icons")
CREATE_NEW_FONT = b"?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z"


def host_of(game):
    return os.path.join(game, "SAMPFUNCS.asi")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def cut_in_half(path):
    with open(path, "r+b") as file:
        file.truncate(os.path.getsize(path) // 2)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data))


def undecodable_star(game, _):
    """A whole PNG by its chunks whose rows name filter type 9, which PNG does not have."""
    header = struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0)
    rows = b"".join(b"\x09" + bytes(64) for _ in range(16))
    write(os.path.join(game, ICONS, "star.png"),
          b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
          png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def change_font_export(game, _):
    """The host's CreateNewFont decorated with a long where the plug-in has an int."""
    with open(host_of(game), "rb") as file:
        image = file.read()
    if image.count(CREATE_NEW_FONT) != 1:
        fail("the unmarked host does not export CreateNewFont once by its expected name")
    write(host_of(game), image.replace(CREATE_NEW_FONT, CREATE_NEW_FONT.replace(b"PBDHK",
                                                                                   b"PBDJK")))


def both_plugins(game, args):
    shutil.copy(os.path.join(args.windows_bin, "zorvex-lite.sf"), os.path.join(game, "SAMPFUNCS"))


def lite_only(game, args):
    """The lite build in the plug-in's place; from the zip, as its install text says: moved in
    from zorvex-lite/, and zorvex.sf deleted."""
    if args.zip:
        shutil.move(os.path.join(game, "zorvex-lite", "zorvex-lite.sf"),
                    os.path.join(game, "SAMPFUNCS"))
    else:
        both_plugins(game, args)
    os.remove(os.path.join(game, "SAMPFUNCS", "zorvex.sf"))


def no_icons(game, _):
    for name in os.listdir(os.path.join(game, ICONS)):
        os.remove(os.path.join(game, ICONS, name))


def stand_in_host(game, args):
    shutil.copy(os.path.join(args.windows_bin, "SAMPFUNCS.asi"), host_of(game))


def huge_host(game, _):
    """A host one byte over 64 MiB, sparse on disk: refused by its size, never read."""
    with open(host_of(game), "r+b") as file:
        file.truncate((64 << 20) + 1)


def host_in_scripts(game, _):
    os.makedirs(os.path.join(game, "scripts"))
    shutil.move(host_of(game), os.path.join(game, "scripts", "SAMPFUNCS.asi"))


def two_hosts(game, _):
    os.makedirs(os.path.join(game, "scripts"))
    shutil.copy(host_of(game), os.path.join(game, "scripts", "SAMPFUNCS.asi"))


FIRST_TEN_ICONS = ("fist.png, brassknuckleicon.png, golfclubicon.png, nitestickicon.png, "
                   "knifecuricon.png, baticon.png, shovelicon.png, poolcueicon.png, "
                   "katanaicon.png, chnsawicon.png")
GOOD = [
    "ok: SAMPFUNCS.asi is a 32-bit Windows DLL with 24 exported names",
    "ok: SAMPFUNCS/zorvex.sf is the one Zorvex plug-in (the HUD with the clock)",
    "ok: SAMPFUNCS.asi exports all 24 names zorvex.sf imports",
    "ok: SAMPFUNCS/weapons_icons holds the 44 icon files, each a whole PNG",
    "ok: no zorvex.ini: the default layout",
]
REINSTALL = "; reinstall SAMPFUNCS"

# name: (what changes in the install, the exit status, lines the report must hold). A status of 2
# runs the check on the path that change returns instead.
CASES = {
    "good": (None, 0, GOOD),
    "lite": (lite_only, 0, [
        "ok: SAMPFUNCS/zorvex-lite.sf is the one Zorvex plug-in (the HUD without the clock)",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex-lite.sf imports"]),
    "both-plugins": (both_plugins, 1, [
        "problem: both SAMPFUNCS/zorvex.sf and SAMPFUNCS/zorvex-lite.sf are installed: two "
        "panels would be drawn; delete one of them",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex.sf imports",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex-lite.sf imports"]),
    "no-plugin": (lambda game, _: os.remove(os.path.join(game, "SAMPFUNCS", "zorvex.sf")), 1, [
        "problem: no Zorvex plug-in: SAMPFUNCS holds neither zorvex.sf nor zorvex-lite.sf"]),
    "changed-font": (change_font_export, 1, [
        "problem: SAMPFUNCS.asi lacks SFRender::CreateNewFont as zorvex.sf imports it: "
        "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z; SAMPFUNCS.asi has "
        "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDJK@Z"]),
    "missing-icon": (lambda game, _: os.remove(os.path.join(game, ICONS, "fist.png")), 1, [
        "problem: SAMPFUNCS/weapons_icons lacks 1 of the 44 icon files: fist.png"]),
    "cut-icon": (lambda game, _: cut_in_half(os.path.join(game, ICONS, "m4icon.png")), 1, [
        "problem: SAMPFUNCS/weapons_icons/m4icon.png does not decode: it is cut short in its "
        "IDAT chunk"]),
    "undecodable-icon": (undecodable_star, 1, [
        "problem: SAMPFUNCS/weapons_icons/star.png does not decode: its image data does not "
        "decode"]),
    "no-icons": (no_icons, 1, [
        f"problem: SAMPFUNCS/weapons_icons lacks 44 of the 44 icon files: {FIRST_TEN_ICONS} and "
        "34 more"]),
    "bad-ini": (lambda game, _: write(os.path.join(game, "SAMPFUNCS", "zorvex.ini"),
                                      b"layout = fit\r\nsclae = 2\r\n"), 1, [
        'problem: zorvex.ini line 2: unknown key "sclae"']),
    "good-ini": (lambda game, _: write(os.path.join(game, "SAMPFUNCS", "zorvex.ini"),
                                       b"[zorvex]\nlayout = fit\nscale = 0.75\n"), 0, [
        "ok: SAMPFUNCS/zorvex.ini sets layout = fit, scale = 0.75"]),
    "themed-ini": (lambda game, _: write(os.path.join(game, "SAMPFUNCS", "zorvex.ini"),
                                         b"layout = fit\ncorner = bottom-left\nopacity = 0.5\n"
                                         b"[colors]\ntext = 00ff00\n[show]\nmoney = no\n"), 0, [
        "ok: SAMPFUNCS/zorvex.ini sets layout = fit, corner = bottom-left, opacity = 0.5, "
        "[colours] text = FF00FF00, [show] money = off"]),
    "ini-in-game-folder": (lambda game, _: write(os.path.join(game, "zorvex.ini"),
                                                 b"layout = fit\n"), 1, [
        "problem: zorvex.ini in the game folder is never read: it belongs in SAMPFUNCS, as "
        "SAMPFUNCS/zorvex.ini",
        "ok: no zorvex.ini: the default layout"]),
    "host-missing": (lambda game, _: os.remove(host_of(game)), 1, [
        "problem: no SAMPFUNCS.asi in {folder} nor in its scripts folder: is it the game "
        "folder? If it is, install SAMPFUNCS"]),
    "host-empty": (lambda game, _: write(host_of(game), b""), 1, [
        "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: the file is empty"
        + REINSTALL]),
    "host-cut": (lambda game, _: cut_in_half(host_of(game)), 1, [
        "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: cut short: a section "
        "runs past the end of the file" + REINSTALL]),
    "host-random": (lambda game, _: write(host_of(game), random.Random(17).randbytes(6000)), 1, [
        "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: it does not start as a "
        "Windows image does (no MZ header)" + REINSTALL]),
    "host-huge": (huge_host, 1, [
        "problem: SAMPFUNCS.asi is over 64 MiB, which no SAMPFUNCS is" + REINSTALL]),
    "host-stand-in": (stand_in_host, 1, [
        "problem: SAMPFUNCS.asi is Zorvex's preview stand-in, not SAMPFUNCS; reinstall "
        "SAMPFUNCS"]),
    "host-in-scripts": (host_in_scripts, 0, [
        "ok: scripts/SAMPFUNCS.asi is a 32-bit Windows DLL with 24 exported names",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex.sf imports"]),
    "two-hosts": (two_hosts, 1, [
        "problem: two hosts, SAMPFUNCS.asi and scripts/SAMPFUNCS.asi: the game loads both; keep "
        "one (this check reads SAMPFUNCS.asi)"]),
    "folder-missing": (lambda game, _: os.path.join(game, "no-such-folder"), 2, []),
    "folder-is-a-file": (lambda game, _: os.path.join(game, "SAMPFUNCS", "zorvex.sf"), 2, []),
}


def install(root, args):
    """The game folder as the player's install has it: the zip unpacked, or the Windows build's
    files laid out as the zip has them."""
    if not os.path.isfile(args.unmarked_host):
        fail(f"no {args.unmarked_host}: run `make windows` first")
    game = os.path.join(root, "game")
    if args.zip:
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(game)
    else:
        os.makedirs(os.path.join(game, "SAMPFUNCS"))
        shutil.copytree(os.path.join(args.game_dir, ICONS), os.path.join(game, ICONS))
        for name, target in (("zorvex.sf", "SAMPFUNCS"), ("zorvex-check.exe", ".")):
            source = os.path.join(args.windows_bin, name)
            if not os.path.isfile(source):
                fail(f"no {source}: run `make windows` first")
            shutil.copy(source, os.path.join(game, target))
    shutil.copy(args.unmarked_host, host_of(game))
    return game


def without_declarations(line):
    """The line without the " (declaration)" that follows each decorated name on Windows."""
    out, at = [], 0
    for match in re.finditer(r"\?\S*? \(", line):
        if match.start() < at:
            continue
        depth, end = 0, match.end() - 1
        for end in range(match.end() - 1, len(line)):
            depth += {"(": 1, ")": -1}.get(line[end], 0)
            if depth == 0:
                break
        out.append(line[at:match.end() - 2])
        at = end + 1
    return "".join(out) + line[at:]


def run(command, env, cwd, what):
    for _ in range(RUN_ATTEMPTS):
        try:
            done = subprocess.run(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            fail(f"{what} did not finish within {RUN_TIMEOUT} s (waiting for input?)")
        if SERVER_RACE not in done.stderr:
            break
    return done


def check_case(args):
    change, status, lines = CASES[args.case]
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    with tempfile.TemporaryDirectory(prefix="zorvex-check-") as root:
        game = install(root, args)
        target = change(game, args) if change else None
        exe = os.path.join(game, "zorvex-check.exe")
        if status == 2:
            native_cmd = [args.native, target]
            wine_cmd = ["wine", exe, "Z:" + target]
        else:
            native_cmd = [args.native, game]
            wine_cmd = ["wine", exe]
        native = run(native_cmd, wine_env(args.prefix), root, "zorvex-check")
        wine = run(wine_cmd, wine_env(args.prefix), root, "zorvex-check.exe under Wine")
        reports = {}
        for name, done in (("native", native), ("Wine", wine)):
            text = done.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n")
            report = [line for line in text.split("\n") if line]
            print(f"{name} (status {done.returncode}):\n  " + "\n  ".join(report))
            if done.returncode != status:
                fail(f"{name}: status {done.returncode}, expected {status}; standard error:\n"
                     f"{done.stderr.decode(errors='replace')}")
            if status == 2:
                if report or b"not a readable folder" not in done.stderr:
                    fail(f"{name}: a bad folder must print nothing on standard output and name "
                         "the folder on standard error")
                continue
            bad = [line for line in report if not line.startswith(("ok: ", "problem: "))]
            if bad:
                fail(f"{name}: lines that are neither ok nor problem: {bad}")
            if (status == 0) != all(line.startswith("ok: ") for line in report):
                fail(f"{name}: status {status} and the problem lines disagree")
            folders = (game, "Z:" + game.replace("/", "\\"))
            report = [re.sub(r"in (.*) nor in", lambda m: "in {folder} nor in"
                             if m.group(1) in folders else m.group(0), line) for line in report]
            reports[name] = report
        if status == 2:
            return 0
        if args.case == "good":
            # Natively too, the folder that holds the program is the default.
            own = os.path.join(game, "zorvex-check")
            shutil.copy(args.native, own)
            alone = run([own], wine_env(args.prefix), root, "zorvex-check from the game folder")
            if alone.returncode != 0 or alone.stdout != native.stdout:
                fail("zorvex-check in the game folder, run without an argument, reports otherwise "
                     f"(status {alone.returncode}):\n{alone.stdout.decode(errors='replace')}")
        stripped = [without_declarations(line) for line in reports["Wine"]]
        if args.case == "changed-font" and stripped == reports["Wine"]:
            fail("Wine: the lacking name carries no readable declaration in parentheses")
        if stripped != reports["native"]:
            fail("the Wine report, without the declarations, differs from the native one")
        missing = [line for line in lines if line not in reports["native"]]
        if missing:
            fail("the report lacks:\n  " + "\n  ".join(missing))
    print(f"{args.case}: status {status}, the native and the Wine report agree")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--zip")
    for flag in ("--prefix", "--windows-bin", "--unmarked-host", "--native", "--game-dir"):
        parser.add_argument(flag)
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    for name in ("prefix", "windows_bin", "unmarked_host", "native", "game_dir"):
        if not getattr(args, name):
            parser.error(f"--{name.replace('_', '-')} is needed with a case")
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.zip:
        args.zip = os.path.abspath(args.zip)
    if not args.case:
        parser.error("name a case (--list lists them)")
    return check_case(args)


if __name__ == "__main__":
    sys.exit(main())
