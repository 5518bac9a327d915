"""What the release zip's and the modder kit's checks share: their command line (ZIP
ICON_TABLE_HEADER), the icon file names read from the plug-in's icon table, the test of a 32-bit
Windows image, the comparison of the members with the expected ones, and the report."""

import re
import struct
import sys
import zipfile

PE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000


def pe_problem(data, dll):
    """What keeps data from being a 32-bit Windows DLL (dll) or program (not dll), or None."""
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


def members_problems(members, expected):
    """The difference between the zip's member names and the expected ones, as problems."""
    if sorted(members) == expected:
        return []
    extra = sorted(set(members) - set(expected))
    lacking = sorted(set(expected) - set(members))
    return [f"members differ: extra {extra}, lacking {lacking}"
            + (", some twice" if len(set(members)) != len(members) else "")]


def run(usage, check):
    """Reads the command line, calls check(archive, icons) with the open zip and the sorted icon
    file names, which returns (problems, summary), and prints each problem, or the summary when
    there is none. Returns the exit status: 0 checked, 1 problems, 2 a bad command line."""
    if len(sys.argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    zip_path, table = sys.argv[1:]
    with open(table) as header:
        icons = sorted(set(re.findall(r'"SAMPFUNCS\\\\weapons_icons\\\\([^"\\]+)"',
                                      header.read())))
    with zipfile.ZipFile(zip_path) as archive:
        problems, summary = check(archive, icons)
    for problem in problems:
        print(f"FAIL: {zip_path}: {problem}")
    if not problems:
        print(f"{zip_path}: {summary}")
    return 1 if problems else 0
