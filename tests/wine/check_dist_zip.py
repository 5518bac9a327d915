#!/usr/bin/env python3
"""Checks the release zip, which unpacks into a game folder as one install: zorvex-install.txt,
zorvex-check.exe, SAMPFUNCS/zorvex.sf, one icon file under SAMPFUNCS/weapons_icons for each file
name the plug-in loads (read from its icon table) and the icons' CREDITS.txt beside them,
SAMPFUNCS/zorvex-example.ini,
zorvex-lite/zorvex-lite.sf outside SAMPFUNCS, nothing else, no folder entries; the plug-ins are
32-bit Windows DLLs and the check a 32-bit Windows program; the install text gives its four steps
in order, names only files the zip holds, and has Windows line ends; it and CREDITS.txt credit
the icons' art (set, authors, licence, source); the example sets nothing
(every line blank, a comment or a section), with Windows line ends.

  check_dist_zip.py ZIP ICON_TABLE_HEADER
"""

import re
import sys

import zip_check

INSTALL_TEXT = "zorvex-install.txt"
PLUGINS = ("SAMPFUNCS/zorvex.sf", "zorvex-lite/zorvex-lite.sf")
EXAMPLE = "SAMPFUNCS/zorvex-example.ini"
CREDITS = "SAMPFUNCS/weapons_icons/CREDITS.txt"
CHECK = "zorvex-check.exe"
# Each step of the install text, in order: words it must hold.
STEPS = (("Unpack", "game folder"), ("zorvex-check.exe",), ("Start the game",),
         ("zorvex-lite/zorvex-lite.sf", "SAMPFUNCS/zorvex.sf"))
NAMED_FILE = re.compile(r"[\w./-]+\.(?:sf|exe|txt|ini)\b")
# What the text names that the zip does not ship: the player's own files and the host.
NOT_SHIPPED = {"SAMPFUNCS/zorvex.ini", "SAMPFUNCS.asi"}
WEB_ADDRESS = re.compile(r"https?://\S+")


def install_text_problems(text, members):
    problems = []
    if "\r\n" not in text:
        problems.append(f"{INSTALL_TEXT} does not have Windows line ends")
    steps = re.findall(r"^\s*(\d)\. (.*(?:\r?\n {5,}.*)*)", text, re.M)
    if [number for number, _ in steps] != ["1", "2", "3", "4"]:
        problems.append(f"{INSTALL_TEXT}: steps {[number for number, _ in steps]}, not 1 to 4")
    for (number, step), words in zip(steps, STEPS):
        step = " ".join(step.split())
        lacking = [word for word in words if word not in step]
        if lacking:
            problems.append(f"{INSTALL_TEXT}: step {number} does not say {lacking}")
    for name in sorted(set(NAMED_FILE.findall(WEB_ADDRESS.sub("", text))) - NOT_SHIPPED):
        if name not in members:
            problems.append(f"{INSTALL_TEXT} names {name}, which the zip does not hold")
    for words in ("weapons_icons", "save them first", "problem:", "whole report"):
        if words not in text:
            problems.append(f"{INSTALL_TEXT} does not say {words!r}")
    return problems + zip_check.credit_problems(INSTALL_TEXT, text)


def example_problems(text):
    """Where the example would change a setting, or lacks Windows line ends."""
    problems = []
    if text.count("\r\n") != text.count("\n"):
        problems.append(f"{EXAMPLE} does not have Windows line ends throughout")
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if line and not line.startswith((";", "#")) and not re.fullmatch(r"\[\w+\]", line):
            problems.append(f"{EXAMPLE}:{number} sets something: {line!r}")
    return problems


def check(archive, icons):
    expected = sorted([INSTALL_TEXT, CHECK, EXAMPLE, CREDITS, *PLUGINS] +
                      [f"SAMPFUNCS/weapons_icons/{name}" for name in icons])
    members = archive.namelist()
    problems = zip_check.members_problems(members, expected)
    for plugin in PLUGINS:
        if plugin in members:
            problem = zip_check.pe_problem(archive.read(plugin), dll=True)
            if problem:
                problems.append(f"{plugin}: {problem}")
    if CHECK in members:
        problem = zip_check.pe_problem(archive.read(CHECK), dll=False)
        if problem:
            problems.append(f"{CHECK}: {problem}")
    for name in members:
        if name.endswith(".png") and not archive.read(name).startswith(b"\x89PNG\r\n\x1a\n"):
            problems.append(f"{name} is not a PNG file")
    if INSTALL_TEXT in members:
        problems += install_text_problems(archive.read(INSTALL_TEXT).decode("ascii"), members)
    if CREDITS in members:
        credits = archive.read(CREDITS).decode("ascii")
        problems += zip_check.credit_problems(CREDITS, credits)
        if credits.count("\r\n") != credits.count("\n"):
            problems.append(f"{CREDITS} does not have Windows line ends throughout")
    if EXAMPLE in members:
        problems += example_problems(archive.read(EXAMPLE).decode("ascii"))
    return problems, f"{len(members)} files, {len(icons)} of them icons, as expected"


if __name__ == "__main__":
    sys.exit(zip_check.run(__doc__, check))
