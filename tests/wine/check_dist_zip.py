#!/usr/bin/env python3
"""Checks the release zip's members: INSTALL.txt, the two plug-ins and one icon file for each
file name the plug-in loads (read from its icon table), nothing else, no folder entries; the
plug-ins are 32-bit Windows DLLs.

  check_dist_zip.py ZIP ICON_TABLE_HEADER
"""

import re
import struct
import sys
import zipfile

PE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000


def dll_problem(data):
    if data[:2] != b"MZ" or len(data) < 0x40:
        return "not an MZ image"
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return "no PE header"
    machine, = struct.unpack_from("<H", data, pe + 4)
    characteristics, = struct.unpack_from("<H", data, pe + 22)
    if machine != PE_I386:
        return f"machine 0x{machine:X}, not i386"
    if not characteristics & IMAGE_FILE_DLL:
        return "not a DLL"
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, table = sys.argv[1:]
    with open(table) as header:
        icons = sorted(set(re.findall(r'"SAMPFUNCS\\\\weapons_icons\\\\([^"\\]+)"',
                                      header.read())))
    expected = sorted(["INSTALL.txt", "SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex-lite.sf"] +
                      [f"SAMPFUNCS/weapons_icons/{name}" for name in icons])
    with zipfile.ZipFile(zip_path) as archive:
        members = archive.namelist()
        problems = []
        if sorted(members) != expected:
            extra = sorted(set(members) - set(expected))
            lacking = sorted(set(expected) - set(members))
            problems.append(f"members differ: extra {extra}, lacking {lacking}"
                            + (", some twice" if len(set(members)) != len(members) else ""))
        for plugin in ("SAMPFUNCS/zorvex.sf", "SAMPFUNCS/zorvex-lite.sf"):
            if plugin in members:
                problem = dll_problem(archive.read(plugin))
                if problem:
                    problems.append(f"{plugin}: {problem}")
        for name in members:
            if name.endswith(".png") and not archive.read(name).startswith(b"\x89PNG\r\n\x1a\n"):
                problems.append(f"{name} is not a PNG file")
        if "INSTALL.txt" in members and b"SAMPFUNCS" not in archive.read("INSTALL.txt"):
            problems.append("INSTALL.txt does not say where the files go")
    for problem in problems:
        print(f"FAIL: {zip_path}: {problem}")
    if not problems:
        print(f"{zip_path}: {len(members)} files, {len(icons)} of them icons, as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
