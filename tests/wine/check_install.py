#!/usr/bin/env python3
"""Runs zorvex-check on a game folder laid out as a player's install, natively and as
zorvex-check.exe under Wine, for one case of CASES: the install as it comes, or with one thing
wrong. Both reports must be the case's whole report, line for line, end with its exit status,
and be the same lines once the readable declarations Windows adds in parentheses are taken out.
A case that takes a right away runs both checks without root's right to read every file, and
Wine in a prefix of its own (see own_prefix).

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
import collections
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

ICONS_DIR = "SAMPFUNCS/weapons_icons"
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
    write(os.path.join(game, ICONS_DIR, "star.png"),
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
    for name in os.listdir(os.path.join(game, ICONS_DIR)):
        os.remove(os.path.join(game, ICONS_DIR, name))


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


def move(game, source, target):
    os.makedirs(os.path.dirname(os.path.join(game, target)), exist_ok=True)
    shutil.move(os.path.join(game, source), os.path.join(game, target))


def moved(source, target):
    return lambda game, _: move(game, source, target)


def lite_as_zorvex(game, args):
    """The lite build copied over the plug-in, under the clock build's name."""
    shutil.copy(os.path.join(args.windows_bin, "zorvex-lite.sf"),
                os.path.join(game, "SAMPFUNCS", "zorvex.sf"))


def cut_and_renamed(game, _):
    move(game, "SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex-old.sf")
    cut_in_half(os.path.join(game, "SAMPFUNCS", "zorvex-old.sf"))


def other_case(game, _):
    """Every name the check looks for, in another case than its own, as Windows finds them."""
    move(game, "SAMPFUNCS.asi", "SampFuncs.asi")
    move(game, "SAMPFUNCS/zorvex.sf", "SAMPFUNCS/Zorvex.SF")
    move(game, "SAMPFUNCS/weapons_icons/fist.png", "SAMPFUNCS/weapons_icons/FIST.PNG")
    move(game, "SAMPFUNCS/weapons_icons", "SAMPFUNCS/Weapons_Icons")
    move(game, "SAMPFUNCS", "sampfuncs")
    write(os.path.join(game, "sampfuncs", "ZORVEX.INI"), b"layout = fit\r\n")


def example(edited):
    """The zip's example file as it ships, with Windows line ends, or with one key taken in."""
    def change(game, args):
        # The native build writes it from its template and the key table, beside its game folder.
        with open(os.path.join(args.game_dir, "..", "zorvex-example.ini"), "rb") as shipped:
            text = shipped.read()
        if edited:
            text = text.replace(b";layout = canvas", b"layout = fit")
        write(os.path.join(game, "SAMPFUNCS", "zorvex-example.ini"), text.replace(b"\n", b"\r\n"))
    return change


def png(width, height):
    """A whole PNG, every pixel white."""
    rows = b"".join(b"\0" + b"\xff" * 4 * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def locked(relative):
    """The file or folder at relative made unreadable, for a user without the right to read
    everything (the check runs so when it is root)."""
    return lambda game, _: os.chmod(os.path.join(game, relative), 0)


def locked_folder(game, _):
    os.makedirs(os.path.join(game, "locked"))
    os.chmod(os.path.join(game, "locked"), 0)
    return os.path.join(game, "locked")


def beside(name):
    """A second copy of the plug-in beside it, under name."""
    return lambda game, _: shutil.copy(os.path.join(game, "SAMPFUNCS", "zorvex.sf"),
                                       os.path.join(game, "SAMPFUNCS", name))


def folder_at(relative):
    return lambda game, _: os.makedirs(os.path.join(game, relative))


def fifo_at(relative):
    return lambda game, _: os.mkfifo(os.path.join(game, relative))


def dangling_at(relative):
    return lambda game, _: os.symlink("gone", os.path.join(game, relative))


def in_place_of(relative, make):
    """The file at relative taken away, and make's thing put there."""
    def change(game, args):
        os.remove(os.path.join(game, relative))
        make(game, args)
    return change


def looped_sampfuncs(game, _):
    shutil.rmtree(os.path.join(game, "SAMPFUNCS"))
    os.symlink("SAMPFUNCS-2", os.path.join(game, "SAMPFUNCS"))
    os.symlink("SAMPFUNCS", os.path.join(game, "SAMPFUNCS-2"))


def extract_all(game, _):
    """The zip unpacked by Windows' Extract All: its files in a folder of the zip's name."""
    os.makedirs(os.path.join(game, UNPACKED))
    shutil.move(os.path.join(game, "SAMPFUNCS"), os.path.join(game, UNPACKED, "SAMPFUNCS"))


def icons_moved(target):
    """The icon files unpacked into target (from SAMPFUNCS) in place of weapons_icons."""
    def change(game, _):
        icons = os.path.join(game, ICONS_DIR)
        into = os.path.join(game, "SAMPFUNCS", target)
        os.makedirs(into, exist_ok=True)
        for name in os.listdir(icons):
            shutil.move(os.path.join(icons, name), os.path.join(into, name))
        os.rmdir(icons)
    return change


def icons_as_file(game, _):
    shutil.rmtree(os.path.join(game, ICONS_DIR))
    write(os.path.join(game, ICONS_DIR), b"not a folder")


def example_as_ini(game, args):
    """The example copied to zorvex.ini as it comes: every setting behind its ';'."""
    with open(os.path.join(args.game_dir, "..", "zorvex-example.ini"), "rb") as shipped:
        write(os.path.join(game, "SAMPFUNCS", "zorvex.ini"), shipped.read().replace(b"\n", b"\r\n"))


def stray_names(count):
    """count files named like the plug-in, each holding MZ, and no plug-in."""
    def change(game, _):
        os.remove(os.path.join(game, "SAMPFUNCS", "zorvex.sf"))
        for i in range(count):
            write(os.path.join(game, "SAMPFUNCS", f"zorvex{i:06}.bak"), b"MZ")
    return change


UNPACKED = "zorvex-1.1.0"
STRAYS = 100000
FIRST_TEN_ICONS = ("fist.png, brassknuckleicon.png, golfclubicon.png, nitestickicon.png, "
                   "knifecuricon.png, baticon.png, shovelicon.png, poolcueicon.png, "
                   "katanaicon.png, chnsawicon.png")
HOST = ["ok: SAMPFUNCS.asi is a 32-bit Windows DLL with 24 exported names"]
PLUGIN = ["ok: SAMPFUNCS/zorvex.sf is the one Zorvex plug-in (the HUD with the clock)",
          "ok: SAMPFUNCS.asi exports all 24 names zorvex.sf imports"]
ICONS = ["ok: SAMPFUNCS/weapons_icons holds the 44 icon files, each a whole PNG"]
NO_INI = ["ok: no zorvex.ini: the default layout"]
NO_PLUGIN = ["problem: no Zorvex plug-in: SAMPFUNCS holds neither zorvex.sf nor zorvex-lite.sf"]
DECODE_FIX = "; unpack the zip again, or save your picture again as PNG"
NO_ICONS = ["problem: no SAMPFUNCS/weapons_icons folder: the 44 icon files are missing; unpack the "
            "zip into the game folder again"]
REINSTALL = "; reinstall SAMPFUNCS"
DENIED = ("permission denied; give your Windows user the right to read it (Properties, Security) "
          "and run the check again")
DANGLING = "it is a link to a file that is not there"
HIDDEN = " (Windows may hide the {}: in File Explorer, View, show File name extensions)"


def report(host=None, plugin=None, icons=None, ini=None):
    """The whole report: a good install's, with the parts given in place of its own."""
    return [*(HOST if host is None else host), *(PLUGIN if plugin is None else plugin),
            *(ICONS if icons is None else icons), *(NO_INI if ini is None else ini)]


def ini(text):
    return lambda game, _: write(os.path.join(game, "SAMPFUNCS", "zorvex.ini"), text)

WINE_NO_HOST = report(host=[
    "problem: no SAMPFUNCS.asi in {folder} nor in its scripts folder: is it the game folder? If it "
    "is, install SAMPFUNCS"], plugin=PLUGIN[:1])


Case = collections.namedtuple("Case", "change status lines locked where run_in quote wine",
                              defaults=(False, "game", "", False, None))
# name: what changes in the install, the exit status, the whole report, and whether the change
# takes a right away (the check then runs without root's right to read every file). A status of
# 2 runs the check on the path that change returns instead. Then the game folder's path below the
# test's folder, the folder inside it that the check runs in (zorvex-check.exe moved there), and
# whether the folder is given with the stray quote of "C:\Games\GTA\" as typed. Last, where Wine
# shows the install otherwise than the system does, the Wine report: Wine lists no FIFO and no
# link that leads nowhere, and says of a name in a folder it may not read that it is not there,
# so that zorvex-check.exe sees nothing at all (Windows' folders hold no FIFO, and a link there
# is a reparse point, which it tells).
CASES = {
    "good": Case(None, 0, report()),
    "lite": Case(lite_only, 0, report(plugin=[
        "ok: SAMPFUNCS/zorvex-lite.sf is the one Zorvex plug-in (the HUD without the clock)",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex-lite.sf imports"])),
    "lite-as-zorvex": Case(lite_as_zorvex, 0, report(plugin=[
        "ok: SAMPFUNCS/zorvex.sf is the one Zorvex plug-in (the lite build, without the clock)",
        PLUGIN[1]])),
    "both-plugins": Case(both_plugins, 1, report(plugin=[
        "problem: both SAMPFUNCS/zorvex.sf and SAMPFUNCS/zorvex-lite.sf are installed: two "
        "panels would be drawn; delete one of them",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex.sf imports",
        "ok: SAMPFUNCS.asi exports all 24 names zorvex-lite.sf imports"])),
    "no-plugin": Case(lambda game, _: os.remove(os.path.join(game, "SAMPFUNCS", "zorvex.sf")), 1,
                      report(plugin=NO_PLUGIN)),
    "renamed-plugin": Case(moved("SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex (1).sf"), 0,
                           report(plugin=[
                               "ok: SAMPFUNCS/zorvex (1).sf is the one Zorvex plug-in (the HUD "
                               "with the clock)",
                               "note: rename SAMPFUNCS/zorvex (1).sf to zorvex.sf, so that the "
                               "next update replaces it",
                               "ok: SAMPFUNCS.asi exports all 24 names zorvex (1).sf imports"])),
    "copy-beside": Case(beside("zorvex (1).sf"), 1, report(plugin=[
        "problem: SAMPFUNCS holds 2 copies of Zorvex's plug-in, zorvex.sf and zorvex (1).sf: the "
        "game loads each and draws 2 panels; delete zorvex (1).sf",
        PLUGIN[1], "ok: SAMPFUNCS.asi exports all 24 names zorvex (1).sf imports"])),
    "old-copy-beside": Case(beside("zorvex-old.sf"), 1, report(plugin=[
        "problem: SAMPFUNCS holds 2 copies of Zorvex's plug-in, zorvex.sf and zorvex-old.sf: the "
        "game loads each and draws 2 panels; delete zorvex-old.sf",
        PLUGIN[1], "ok: SAMPFUNCS.asi exports all 24 names zorvex-old.sf imports"])),
    "backup-plugin": Case(moved("SAMPFUNCS/zorvex.sf", "SAMPFUNCS/ZORVEX.sf.bak"), 1,
                          report(plugin=NO_PLUGIN + [
                              "problem: SAMPFUNCS/ZORVEX.sf.bak is Zorvex's plug-in under "
                              "another name: rename it zorvex.sf"])),
    "plugin-in-game-folder": Case(moved("SAMPFUNCS/zorvex.sf", "zorvex.sf"), 1,
                                  report(plugin=NO_PLUGIN + [
                                      "problem: zorvex.sf is Zorvex's plug-in in the wrong "
                                      "folder: move it into SAMPFUNCS"])),
    "plugin-in-scripts": Case(moved("SAMPFUNCS/zorvex.sf", "scripts/hud.asi"), 1,
                              report(plugin=NO_PLUGIN + [
                                  "problem: scripts/hud.asi is Zorvex's plug-in in the wrong "
                                  "folder and under another name: move it into SAMPFUNCS as "
                                  "SAMPFUNCS/zorvex.sf"])),
    "cut-renamed-plugin": Case(cut_and_renamed, 1, report(plugin=NO_PLUGIN + [
        "problem: SAMPFUNCS/zorvex-old.sf is named like Zorvex's plug-in but is no Zorvex build: "
        "unpack the zip into the game folder again"])),
    "other-case": Case(other_case, 0, report(ini=["ok: SAMPFUNCS/zorvex.ini sets layout = fit"])),
    "changed-font": Case(change_font_export, 1, report(plugin=[
        PLUGIN[0],
        "problem: SAMPFUNCS.asi lacks SFRender::CreateNewFont as zorvex.sf imports it: "
        "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z; SAMPFUNCS.asi has "
        "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDJK@Z"])),
    "missing-icon": Case(lambda game, _: os.remove(os.path.join(game, ICONS_DIR, "fist.png")), 1,
                         report(icons=[
                             "problem: SAMPFUNCS/weapons_icons lacks 1 of the 44 icon files: "
                             "fist.png; the panel shows no picture for that weapon: unpack the "
                             "zip into the game folder again to restore it"])),
    "missing-star": Case(lambda game, _: [os.remove(os.path.join(game, ICONS_DIR, name))
                                          for name in ("star.png", "m4icon.png", "fist.png")],
                         1, report(icons=[
                             "problem: SAMPFUNCS/weapons_icons lacks 3 of the 44 icon files: "
                             "fist.png, m4icon.png, star.png; the panel shows no picture for "
                             "those weapons and no wanted stars: unpack the zip into the game "
                             "folder again to restore them"])),
    "cut-icon": Case(lambda game, _: cut_in_half(os.path.join(game, ICONS_DIR, "m4icon.png")), 1,
                     report(icons=[
                         "problem: SAMPFUNCS/weapons_icons/m4icon.png does not decode: it is cut "
                         "short in its IDAT chunk" + DECODE_FIX])),
    "undecodable-icon": Case(undecodable_star, 1, report(icons=[
        "problem: SAMPFUNCS/weapons_icons/star.png does not decode: its image data does not "
        "decode" + DECODE_FIX])),
    "tiny-icon": Case(lambda game, _: write(os.path.join(game, ICONS_DIR, "fist.png"), png(1, 1)),
                      0, report(icons=ICONS + [
                          "note: SAMPFUNCS/weapons_icons/fist.png is 1x1 pixels: under 16 on a "
                          "side, the panel draws it as a blur or a solid block; save it at 16 "
                          "pixels a side or more"])),
    "icons-in-sampfuncs": Case(icons_moved("."), 1, report(icons=[
        "problem: SAMPFUNCS holds 44 of the 44 icon files itself, and the game looks for them "
        "only in SAMPFUNCS/weapons_icons: make that folder and move them into it"])),
    "icons-misspelt": Case(icons_moved("weapon_icons"), 1, report(icons=[
        "problem: no SAMPFUNCS/weapons_icons folder, but SAMPFUNCS/weapon_icons holds 44 of the "
        "44 icon files: rename it weapons_icons"])),
    "icons-a-file": Case(icons_as_file, 1, report(icons=[
        "problem: SAMPFUNCS/weapons_icons is no folder: it is a file; delete it and unpack the "
        "zip into the game folder again"])),
    "squeezed-icon": Case(lambda game, _: write(os.path.join(game, ICONS_DIR, "fist.png"),
                                                png(6, 3)), 0,
                          report(icons=ICONS + [
                              "note: SAMPFUNCS/weapons_icons holds 1 of the 44 icon files that "
                              "are not square, which the panel draws squeezed into its square: "
                              "fist.png (6 x 3)",
                              "note: SAMPFUNCS/weapons_icons/fist.png is 6x3 pixels: under 16 on "
                              "a side, the panel draws it as a blur or a solid block; save it at "
                              "16 pixels a side or more"])),
    "no-icons": Case(no_icons, 1, report(icons=[
        f"problem: SAMPFUNCS/weapons_icons lacks 44 of the 44 icon files: {FIRST_TEN_ICONS} and "
        "34 more; the panel shows no picture for those weapons and no wanted stars: unpack the "
        "zip into the game folder again to restore them"])),
    "no-icon-folder": Case(lambda game, _: shutil.rmtree(os.path.join(game, ICONS_DIR)), 1,
                           report(icons=[
                               "problem: no SAMPFUNCS/weapons_icons folder: the 44 icon files "
                               "are missing; unpack the zip into the game folder again"])),
    "unreadable-host": Case(locked("SAMPFUNCS.asi"), 1, report(
        host=["problem: SAMPFUNCS.asi cannot be read: " + DENIED], plugin=PLUGIN[:1]), True),
    "unreadable-plugin": Case(locked("SAMPFUNCS/zorvex.sf"), 1, report(
        plugin=["problem: SAMPFUNCS/zorvex.sf cannot be read: " + DENIED]), True),
    "unreadable-icon": Case(locked(ICONS_DIR + "/fist.png"), 1, report(icons=[
        "problem: SAMPFUNCS/weapons_icons holds 1 of the 44 icon files that cannot be read "
        "(fist.png): " + DENIED]), True),
    "unlistable-icons": Case(locked(ICONS_DIR), 1, report(icons=[
        "problem: SAMPFUNCS/weapons_icons cannot be listed: " + DENIED]), True),
    "unreadable-ini": Case(lambda game, _: (ini(b"layout = fit\n")(game, _),
                                            locked("SAMPFUNCS/zorvex.ini")(game, _)), 1,
                           report(ini=["problem: SAMPFUNCS/zorvex.ini cannot be read: " + DENIED]),
                           True),
    "bad-ini": Case(ini(b"layout = fit\r\nsclae = 2\r\n"), 1, report(ini=[
        'problem: zorvex.ini line 2: unknown key "sclae"'])),
    "bad-lines-ini": Case(ini(b"layout = fit\r\nsclae = 2\r\nscale = 9\r\n[show]\r\n"
                              b"money = maybe\r\n"), 1, report(ini=[
        'problem: zorvex.ini line 2: unknown key "sclae"',
        'problem: zorvex.ini line 3: bad value "9" for scale (0.5 to 3)',
        'problem: zorvex.ini line 5: bad value "maybe" for [show] money (on, off or auto)'])),
    "utf16le-ini": Case(ini("\ufeff[zorvex]\r\nlayout = fit\r\nscale = 0.75\r\nsclae = 2\r\n"
                            .encode("utf-16-le")), 1, report(ini=[
        'problem: zorvex.ini line 4: unknown key "sclae"'])),
    "utf16be-ini": Case(ini("\ufeff[zorvex]\r\nlayout = fit\r\nscale = 0.75\r\n"
                            .encode("utf-16-be")), 0, report(ini=[
        "ok: SAMPFUNCS/zorvex.ini sets layout = fit, scale = 0.75"])),
    "good-ini": Case(ini(b"[zorvex]\nlayout = fit\nscale = 0.75\n"), 0, report(ini=[
        "ok: SAMPFUNCS/zorvex.ini sets layout = fit, scale = 0.75"])),
    "themed-ini": Case(ini(b"layout = fit\ncorner = bottom-left\nopacity = 0.5\n"
                           b"[colors]\ntext = 00ff00\n[show]\nmoney = no\n"), 0, report(ini=[
        "ok: SAMPFUNCS/zorvex.ini sets layout = fit, corner = bottom-left, opacity = 0.5, "
        "[colours] text = FF00FF00, [show] money = off"])),
    "unseen-ini": Case(ini(b"opacity = 0\n[show]\nbackground = off\nbars = off\nnumbers = off\n"
                           b"icon = off\nammo = off\nmoney = off\nstars = off\nname = off\n"
                           b"clock = off\n"), 0, report(ini=[
        "ok: SAMPFUNCS/zorvex.ini sets opacity = 0, [show] background = off, [show] bars = off, "
        "[show] numbers = off, [show] icon = off, [show] ammo = off, [show] money = off, "
        "[show] stars = off, [show] name = off, [show] clock = off",
        "note: SAMPFUNCS/zorvex.ini sets opacity = 0: the panel is drawn but cannot be seen",
        "note: SAMPFUNCS/zorvex.ini switches every [show] element off: the panel draws "
        "nothing"])),
    "ini-in-game-folder": Case(lambda game, _: write(os.path.join(game, "zorvex.ini"),
                                                     b"layout = fit\n"), 1, report(ini=[
        "problem: zorvex.ini in the game folder is never read: it belongs in SAMPFUNCS, as "
        "SAMPFUNCS/zorvex.ini", *NO_INI])),
    "ini-txt": Case(lambda game, _: write(os.path.join(game, "SAMPFUNCS", "zorvex.ini.txt"),
                                          b"layout = fit\r\n"), 1, report(ini=[
        "problem: SAMPFUNCS/zorvex.ini.txt is never read: rename it zorvex.ini" +
        HIDDEN.format(".txt"), *NO_INI])),
    "ini-ini": Case(lambda game, _: write(os.path.join(game, "SAMPFUNCS", "Zorvex.ini.ini"),
                                          b"layout = fit\r\n"), 1, report(ini=[
        "problem: SAMPFUNCS/Zorvex.ini.ini is never read: rename it zorvex.ini" +
        HIDDEN.format(".ini"), *NO_INI])),
    "txt-in-game-folder": Case(lambda game, _: write(os.path.join(game, "zorvex.txt"),
                                                     b"layout = fit\r\n"), 1, report(ini=[
        "problem: zorvex.txt in the game folder is never read: move it into SAMPFUNCS and rename "
        "it zorvex.ini" + HIDDEN.format(".txt"), *NO_INI])),
    "example-as-shipped": Case(example(False), 0, report()),
    "example-as-ini": Case(example_as_ini, 0, report(ini=[
        "ok: SAMPFUNCS/zorvex.ini sets nothing: the default layout",
        "note: every setting line of SAMPFUNCS/zorvex.ini is behind its ';': take away the ';' "
        "of each setting you change"])),
    "utf16-without-mark-ini": Case(ini("[zorvex]\r\nlayout = fit\r\n".encode("utf-16-le")), 1,
                                   report(ini=[
                                       "problem: zorvex.ini is not text (byte 0x00 on line 1); "
                                       "ignored",
                                       "note: SAMPFUNCS/zorvex.ini looks like UTF-16 without its "
                                       "byte-order mark: save it as UTF-8"])),
    "edited-example": Case(example(True), 1, report(ini=[
        "problem: SAMPFUNCS/zorvex-example.ini is changed, but only zorvex.ini is read: copy it "
        "to SAMPFUNCS/zorvex.ini", *NO_INI])),
    "host-missing": Case(lambda game, _: os.remove(host_of(game)), 1, report(host=[
        "problem: no SAMPFUNCS.asi in {folder} nor in its scripts folder: is it the game "
        "folder? If it is, install SAMPFUNCS"], plugin=PLUGIN[:1])),
    "host-empty": Case(lambda game, _: write(host_of(game), b""), 1, report(host=[
        "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: the file is empty"
        + REINSTALL], plugin=PLUGIN[:1])),
    "host-cut": Case(lambda game, _: cut_in_half(host_of(game)), 1, report(host=[
        "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: cut short: a section "
        "runs past the end of the file" + REINSTALL], plugin=PLUGIN[:1])),
    "host-random": Case(lambda game, _: write(host_of(game), random.Random(17).randbytes(6000)),
                        1, report(host=[
                            "problem: SAMPFUNCS.asi cannot be read as a 32-bit Windows DLL: it "
                            "does not start as a Windows image does (no MZ header)" + REINSTALL],
                            plugin=PLUGIN[:1])),
    "host-huge": Case(huge_host, 1, report(host=[
        "problem: SAMPFUNCS.asi is over 64 MiB, which no SAMPFUNCS is" + REINSTALL],
        plugin=PLUGIN[:1])),
    "host-stand-in": Case(stand_in_host, 1, report(host=[
        "problem: SAMPFUNCS.asi is Zorvex's preview stand-in, not SAMPFUNCS; reinstall "
        "SAMPFUNCS"], plugin=PLUGIN[:1])),
    "host-in-scripts": Case(host_in_scripts, 0, report(host=[
        "ok: scripts/SAMPFUNCS.asi is a 32-bit Windows DLL with 24 exported names"])),
    "host-a-folder": Case(in_place_of("SAMPFUNCS.asi", folder_at("SAMPFUNCS.asi")), 1,
                          report(host=["problem: SAMPFUNCS.asi cannot be read: it is a folder"],
                                 plugin=PLUGIN[:1])),
    "host-a-fifo": Case(in_place_of("SAMPFUNCS.asi", fifo_at("SAMPFUNCS.asi")), 1,
                        report(host=["problem: SAMPFUNCS.asi cannot be read: it is not a regular "
                                     "file"], plugin=PLUGIN[:1]), wine=WINE_NO_HOST),
    "host-a-dangling-link": Case(in_place_of("SAMPFUNCS.asi", dangling_at("SAMPFUNCS.asi")), 1,
                                 report(host=["problem: SAMPFUNCS.asi cannot be read: " +
                                              DANGLING], plugin=PLUGIN[:1]), wine=WINE_NO_HOST),
    "scripts-host-a-folder": Case(folder_at("scripts/SAMPFUNCS.asi"), 0, report(host=[
        "note: scripts/SAMPFUNCS.asi is not loaded by the game: it is a folder", *HOST])),
    "scripts-host-a-dangling-link": Case(lambda game, _: (os.makedirs(os.path.join(game, "scripts")),
                                                          dangling_at("scripts/SAMPFUNCS.asi")(
                                                              game, _)), 0, report(host=[
        "note: scripts/SAMPFUNCS.asi is not loaded by the game: " + DANGLING, *HOST]),
        wine=report()),
    "unreadable-scripts": Case(lambda game, _: (os.makedirs(os.path.join(game, "scripts")),
                                                locked("scripts")(game, _)), 0, report(host=[
        "note: whether scripts/SAMPFUNCS.asi is there cannot be told: " + DENIED, *HOST]), True,
        wine=report()),
    "lite-a-folder": Case(folder_at("SAMPFUNCS/zorvex-lite.sf"), 0, report(plugin=[
        "note: SAMPFUNCS/zorvex-lite.sf is not loaded by the game: it is a folder", *PLUGIN])),
    "lite-a-fifo": Case(fifo_at("SAMPFUNCS/zorvex-lite.sf"), 0, report(plugin=[
        "note: SAMPFUNCS/zorvex-lite.sf is not loaded by the game: it is not a regular file",
        *PLUGIN]), wine=report()),
    "lite-a-dangling-link": Case(dangling_at("SAMPFUNCS/zorvex-lite.sf"), 0, report(plugin=[
        "note: SAMPFUNCS/zorvex-lite.sf is not loaded by the game: " + DANGLING, *PLUGIN]),
        wine=report()),
    "plugin-a-folder": Case(in_place_of("SAMPFUNCS/zorvex.sf", folder_at("SAMPFUNCS/zorvex.sf")),
                            1, report(plugin=["problem: SAMPFUNCS/zorvex.sf cannot be read: it is "
                                              "a folder"])),
    "plugin-a-fifo": Case(in_place_of("SAMPFUNCS/zorvex.sf", fifo_at("SAMPFUNCS/zorvex.sf")), 1,
                          report(plugin=["problem: SAMPFUNCS/zorvex.sf cannot be read: it is not "
                                         "a regular file"]), wine=report(plugin=NO_PLUGIN)),
    "plugin-a-dangling-link": Case(in_place_of("SAMPFUNCS/zorvex.sf",
                                               dangling_at("SAMPFUNCS/zorvex.sf")), 1,
                                   report(plugin=["problem: SAMPFUNCS/zorvex.sf cannot be read: " +
                                                  DANGLING]), wine=report(plugin=NO_PLUGIN)),
    "unlistable-sampfuncs": Case(locked("SAMPFUNCS"), 1, HOST + [
        "problem: SAMPFUNCS cannot be listed: " + DENIED], True),
    "looped-sampfuncs": Case(looped_sampfuncs, 1, HOST + [
        "problem: SAMPFUNCS is a link that leads to no folder: delete it and unpack the zip into "
        "the game folder again"], wine=report(plugin=NO_PLUGIN, icons=NO_ICONS)),
    "extract-all": Case(extract_all, 1, report(plugin=NO_PLUGIN + [
        f"problem: {UNPACKED} holds the zip's files, unpacked into a folder of their own (as "
        f"Windows' Extract All does): move everything in {UNPACKED} up into the game folder"],
        icons=NO_ICONS)),
    "extract-all-inside": Case(extract_all, 1, [
        f"problem: {UNPACKED} holds the zip's files, unpacked into a folder of their own (as "
        "Windows' Extract All does) inside the game folder {folder}: move everything in "
        f"{UNPACKED} up into the game folder"], run_in=UNPACKED),
    "inside-sampfuncs": Case(None, 0, [
        "note: this is the SAMPFUNCS folder; the check reads the game folder above it, {folder}",
        *report()], run_in="SAMPFUNCS"),
    "stray-quote": Case(None, 0, report(), quote=True),
    "good-latin": Case(None, 0, report(), where="Users/Zoë Ångström/GTA San Andreas"),
    "good-cyrillic": Case(None, 0, report(), where="Users/Жора/Игры/GTA San Andreas"),
    "good-cjk": Case(None, 0, report(), where="Users/小明/ゲーム 한국/GTA San Andreas"),
    "stray-names": Case(stray_names(STRAYS), 1, report(plugin=NO_PLUGIN + [
        f"problem: SAMPFUNCS/zorvex{i:06}.bak is named like Zorvex's plug-in but is no Zorvex "
        "build: unpack the zip into the game folder again" for i in range(50)] + [
        f"problem: {STRAYS - 50} more files in the game folder, scripts and SAMPFUNCS are named "
        "like Zorvex's plug-in or are one"])),
    "two-hosts": Case(two_hosts, 1, report(host=[
        "problem: two hosts, SAMPFUNCS.asi and scripts/SAMPFUNCS.asi: the game loads both; keep "
        "one (this check reads SAMPFUNCS.asi)", *HOST])),
    "folder-missing": Case(lambda game, _: os.path.join(game, "no-such-folder"), 2,
                           ["there is no such folder"]),
    "folder-is-a-file": Case(lambda game, _: os.path.join(game, "SAMPFUNCS", "zorvex.sf"), 2,
                             ["it is a file, not a folder"]),
    "folder-unlistable": Case(locked_folder, 2, ["permission denied: it may not be listed"], True),
}


def install(root, args, where):
    """The game folder, at where below root, as the player's install has it: the zip unpacked,
    or the Windows build's files laid out as the zip has them."""
    if not os.path.isfile(args.unmarked_host):
        fail(f"no {args.unmarked_host}: run `make windows` first")
    game = os.path.join(root, where)
    if args.zip:
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(game)
    else:
        os.makedirs(os.path.join(game, "SAMPFUNCS"))
        shutil.copytree(os.path.join(args.game_dir, ICONS_DIR), os.path.join(game, ICONS_DIR))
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


# Root reads every file whatever its mode: a locked case's runs are without that right.
WITHOUT_DAC = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search",
               "--inh-caps", "-dac_override,-dac_read_search"]


def own_prefix(root, prefix):
    """A Wine prefix beside the shared one, its drive_c the same by link, so that its programs
    start a wineserver of their own, which opens files with their rights (the shared one's server
    may run as root)."""
    mine = os.path.join(root, "wineprefix")
    os.makedirs(mine)
    os.symlink(os.path.join(prefix, "drive_c"), os.path.join(mine, "drive_c"))
    shutil.copytree(os.path.join(prefix, "dosdevices"), os.path.join(mine, "dosdevices"),
                    symlinks=True)
    for name in ("system.reg", "user.reg", "userdef.reg", ".update-timestamp"):
        shutil.copy2(os.path.join(prefix, name), mine)
    return mine


def unlock(root):
    """Gives back the rights a locked case took, so that the folder can be removed."""
    for folder, names, files in os.walk(root):
        for name in names + files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                os.chmod(path, 0o755)
        if not os.path.islink(folder):
            os.chmod(folder, 0o755)


def check_case(args):
    case = CASES[args.case]
    if not os.path.isfile(os.path.join(args.prefix, READY_MARK)):
        fail(f"no Wine prefix at {args.prefix}: the test wine-prefix makes it")
    with tempfile.TemporaryDirectory(prefix="zorvex-check-") as root:
        try:
            return check_in(root, args, case)
        finally:
            unlock(root)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def check_in(root, args, case):
    change, status, lines, takes_rights = case.change, case.status, case.lines, case.locked
    game = install(root, args, case.where)
    prefix, limit = args.prefix, []
    if takes_rights:
        prefix = own_prefix(root, args.prefix)
        limit = WITHOUT_DAC if os.geteuid() == 0 else []
    target = change(game, args) if change else None
    exe = os.path.join(game, "zorvex-check.exe")
    if case.run_in:
        exe = shutil.move(exe, os.path.join(game, case.run_in, "zorvex-check.exe"))
    if status == 2:
        native_cmd = [args.native, target]
        wine_cmd = ["wine", exe, "Z:" + target]
    elif case.quote:
        # "C:\Games\GTA\" as typed: the last backslash takes the quote into the name.
        native_cmd = [args.native, game + '"']
        wine_cmd = ["wine", exe, windows_path(game) + '"']
    else:
        native_cmd = [args.native, os.path.join(game, case.run_in) if case.run_in else game]
        wine_cmd = ["wine", exe]
    native = run(limit + native_cmd, wine_env(prefix), root, "zorvex-check")
    wine = run(limit + wine_cmd, wine_env(prefix), root, "zorvex-check.exe under Wine")
    if takes_rights:
        run(["wineserver", "-k"], wine_env(prefix), root, "the own prefix's wineserver")
    reports = {}
    for name, done in (("native", native), ("Wine", wine)):
        text = done.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n")
        report = [line for line in text.split("\n") if line]
        print(f"{name} (status {done.returncode}):\n  " + "\n  ".join(report))
        if done.returncode != status:
            fail(f"{name}: status {done.returncode}, expected {status}; standard error:\n"
                 f"{done.stderr.decode(errors='replace')}")
        if status == 2:
            error = done.stderr.decode(errors="replace")
            if report or "not a readable folder: " + lines[0] not in error:
                fail(f"{name}: a bad folder must print nothing on standard output and name the "
                     f"folder and why on standard error, '{lines[0]}'; it printed:\n{error}")
            continue
        bad = [line for line in report if not line.startswith(("ok: ", "note: ", "problem: "))]
        if bad:
            fail(f"{name}: lines that are neither ok, note nor problem: {bad}")
        if (status == 0) != all(not line.startswith("problem: ") for line in report):
            fail(f"{name}: status {status} and the problem lines disagree")
        # The game folder's path, as each system writes it, stands as {folder}.
        for folder in (windows_path(game), game):
            report = [line.replace(folder, "{folder}") for line in report]
        reports[name] = report
    if status == 2:
        print(f"{args.case}: status 2, both name the folder and why")
        return 0
    if args.case == "good":
        # Natively too, the folder that holds the program is the default.
        own = os.path.join(game, "zorvex-check")
        shutil.copy(args.native, own)
        alone = run([own], wine_env(prefix), root, "zorvex-check from the game folder")
        if alone.returncode != 0 or alone.stdout != native.stdout:
            fail("zorvex-check in the game folder, run without an argument, reports otherwise "
                 f"(status {alone.returncode}):\n{alone.stdout.decode(errors='replace')}")
        # Windows programs' own request for help.
        helped = run(["wine", exe, "/?"], wine_env(prefix), root, "zorvex-check.exe /?")
        usage = run([args.native, "--help"], wine_env(prefix), root, "zorvex-check --help")
        if (helped.returncode, usage.returncode) != (0, 0) or \
                helped.stdout.replace(b"\r\n", b"\n") != usage.stdout or \
                not usage.stdout.startswith(b"usage: zorvex-check"):
            fail("zorvex-check.exe /? does not print the help that zorvex-check --help does:\n"
                 f"{helped.stdout.decode(errors='replace')}")
    stripped = [without_declarations(line) for line in reports["Wine"]]
    if args.case == "changed-font" and stripped == reports["Wine"]:
        fail("Wine: the lacking name carries no readable declaration in parentheses")
    if case.wine is not None:
        if stripped != case.wine:
            fail("the Wine report is not the case's Wine report:\n  " + "\n  ".join(case.wine))
    elif stripped != reports["native"]:
        fail("the Wine report, without the declarations, differs from the native one")
    if reports["native"] != lines:
        fail("the report is not the case's:\n  " + "\n  ".join(lines))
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
