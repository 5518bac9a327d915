#!/usr/bin/env python3
"""Checks the modder kit's members: one folder, zorvex-preview/, holding README.txt, the preview,
the stand-in host (SAMPFUNCS.asi and its core zorvex-standin.dll), the two plug-ins, Zorvex
Studio's page zorvex-studio.html (which credits the icons' art) and one icon file for each file name the plug-in loads (read
from its icon table) under SAMPFUNCS/weapons_icons/, nothing else, no folder entries. The README
warns first that the folder is a preview never to be copied into the game, shows the three
commands and the page, and credits the icons' art.

  check_modkit_zip.py ZIP ICON_TABLE_HEADER
"""

import sys

import zip_check

FOLDER = "zorvex-preview/"
PAGE = "zorvex-studio.html"


def readme_problems(text):
    problems = []
    head = " ".join(text.splitlines()[:4])
    for words in ("PREVIEW", "NEVER COPY", "SAMPFUNCS.asi", "replace"):
        if words not in head:
            problems.append(f"README.txt's first lines do not say {words!r}")
    for command in ("zorvex-preview.exe --out ", "zorvex-preview.exe --size ",
                    "zorvex-preview.exe --icons ", "zorvex-studio.html"):
        if command not in text:
            problems.append(f"README.txt shows no command {command.strip()!r}")
    if "\r\n" not in text:
        problems.append("README.txt does not have Windows line ends")
    return problems + zip_check.credit_problems("README.txt", text)


def check(archive, icons):
    programs = {"zorvex-preview.exe": False, "SAMPFUNCS.asi": True, "zorvex-standin.dll": True,
                "zorvex.sf": True, "zorvex-lite.sf": True}
    expected = sorted([FOLDER + name for name in ["README.txt", PAGE, *programs]] +
                      [f"{FOLDER}SAMPFUNCS/weapons_icons/{name}" for name in icons])
    members = archive.namelist()
    problems = zip_check.members_problems(members, expected)
    for name, dll in programs.items():
        if FOLDER + name in members:
            problem = zip_check.pe_problem(archive.read(FOLDER + name), dll)
            if problem:
                problems.append(f"{name}: {problem}")
    if FOLDER + PAGE in members:
        page = archive.read(FOLDER + PAGE)
        if not page.startswith(b"<!DOCTYPE html>") or b'id="trace"' not in page:
            problems.append(f"{PAGE} is not Zorvex Studio's page")
        problems += zip_check.credit_problems(PAGE, page.decode("utf-8"))
    if FOLDER + "README.txt" in members:
        problems += readme_problems(archive.read(FOLDER + "README.txt").decode("ascii"))
    size = sum(info.compress_size for info in archive.infolist())
    return problems, (f"{len(members)} files in {FOLDER}, {len(icons)} of them icons; "
                      f"{size} bytes packed")


if __name__ == "__main__":
    sys.exit(zip_check.run(__doc__, check))
