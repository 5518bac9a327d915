#!/usr/bin/env python3
"""Checks the release zip's members: INSTALL.txt, the two plug-ins and one icon file for each
file name the plug-in loads (read from its icon table), nothing else, no folder entries; the
plug-ins are 32-bit Windows DLLs.

  check_dist_zip.py ZIP ICON_TABLE_HEADER
"""

import sys

import zip_check


def check(archive, icons):
    expected = sorted(["INSTALL.txt", "SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex-lite.sf"] +
                      [f"SAMPFUNCS/weapons_icons/{name}" for name in icons])
    members = archive.namelist()
    problems = zip_check.members_problems(members, expected)
    for plugin in ("SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex-lite.sf"):
        if plugin in members:
            problem = zip_check.pe_problem(archive.read(plugin), dll=True)
            if problem:
                problems.append(f"{plugin}: {problem}")
    for name in members:
        if name.endswith(".png") and not archive.read(name).startswith(b"\x89PNG\r\n\x1a\n"):
            problems.append(f"{name} is not a PNG file")
    if "INSTALL.txt" in members and b"SAMPFUNCS" not in archive.read("INSTALL.txt"):
        problems.append("INSTALL.txt does not say where the files go")
    return problems, f"{len(members)} files, {len(icons)} of them icons, as expected"


if __name__ == "__main__":
    sys.exit(zip_check.run(__doc__, check))
