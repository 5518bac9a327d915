#!/usr/bin/env python3
"""Checks the modder kit's members: one folder, zorvex-preview/, holding README.txt, the preview,
the stand-in host (SAMPFUNCS.asi and its core zorvex-standin.dll), the two plug-ins and one icon file for each file name the plug-in loads (read
from its icon table) under SAMPFUNCS/weapons_icons/, nothing else, no folder entries. The README
warns first that the folder is a preview never to be copied into the game, and shows the three
commands.

  check_modkit_zip.py ZIP ICON_TABLE_HEADER
"""

import re
import struct
import sys
import zipfile

PE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000
FOLDER = "zorvex-preview/"


def pe_problem(data, dll):
    if data[:2] != b"MZ" or len(data) < 0x40:
        return "not an MZ image"
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return "no PE header"
    machine, = struct.unpack_from("<H", data, pe + 4)
    characteristics, = struct.unpack_from("<H", data, pe + 22)
    if machine != PE_I386:
        return f"machine 0x{machine:X}, not i386"
    if bool(characteristics & IMAGE_FILE_DLL) != dll:
        return "a DLL" if not dll else "not a DLL"
    return None


def readme_problems(text):
    problems = []
    head = " ".join(text.splitlines()[:4])
    for words in ("PREVIEW", "NEVER COPY", "SAMPFUNCS.asi", "replace"):
        if words not in head:
            problems.append(f"README.txt's first lines do not say {words!r}")
    for command in ("zorvex-preview.exe --out ", "zorvex-preview.exe --size ",
                    "zorvex-preview.exe --icons "):
        if command not in text:
            problems.append(f"README.txt shows no command {command.strip()!r}")
    if "\r\n" not in text:
        problems.append("README.txt does not have Windows line ends")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, table = sys.argv[1:]
    with open(table) as header:
        icons = sorted(set(re.findall(r'"SAMPFUNCS\\\\weapons_icons\\\\([^"\\]+)"',
                                      header.read())))
    programs = {"zorvex-preview.exe": False, "SAMPFUNCS.asi": True, "zorvex-standin.dll": True,
                "zorvex.sf": True, "zorvex-lite.sf": True}
    expected = sorted([FOLDER + name for name in ["README.txt", *programs]] +
                      [f"{FOLDER}SAMPFUNCS/weapons_icons/{name}" for name in icons])
    problems = []
    with zipfile.ZipFile(zip_path) as archive:
        members = archive.namelist()
        if sorted(members) != expected:
            extra = sorted(set(members) - set(expected))
            lacking = sorted(set(expected) - set(members))
            problems.append(f"members differ: extra {extra}, lacking {lacking}")
        for name, dll in programs.items():
            if FOLDER + name in members:
                problem = pe_problem(archive.read(FOLDER + name), dll)
                if problem:
                    problems.append(f"{name}: {problem}")
        if FOLDER + "README.txt" in members:
            problems += readme_problems(archive.read(FOLDER + "README.txt").decode("ascii"))
        size = sum(info.compress_size for info in archive.infolist())
    for problem in problems:
        print(f"FAIL: {zip_path}: {problem}")
    if not problems:
        print(f"{zip_path}: {len(members)} files in {FOLDER}, {len(icons)} of them icons; "
              f"{size} bytes packed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
