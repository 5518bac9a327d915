"""What the release zip's and the modder kit's checks share: their command line (ZIP
ICON_TABLE_HEADER), the icon file names read from the plug-in's icon table, the test of a 32-bit
Windows image, the comparison of the members with the expected ones, the icons' credit, the
entries' order, permissions and time, which make the zip the same bytes from every clone, and the
report."""

import re
import struct
import sys
import zipfile

PE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000
MEMBER_MODE = 0o100644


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


# What a credit of the icons' art holds: the set, its authors as the package gives them, the
# licence and where it comes from.
CREDIT_WORDS = ("Game Icons", "GameIcons", "CC BY 3.0", "https://github.com/game-icons/icons",
                "@iconify-json/game-icons")


def credit_problems(name, text):
    """What the text lacks of the icons' credit, as problems."""
    return [f"{name} does not credit the icons: no {words!r}" for words in CREDIT_WORDS
            if words not in " ".join(text.split())]


def members_problems(members, expected):
    """The difference between the zip's member names and the expected ones, as problems."""
    if sorted(members) == expected:
        return []
    extra = sorted(set(members) - set(expected))
    lacking = sorted(set(expected) - set(members))
    return [f"members differ: extra {extra}, lacking {lacking}"
            + (", some twice" if len(set(members)) != len(members) else "")]


def entries_problems(archive):
    """Where the entries are not in sorted order, not all rw-r--r--, or not all of one time."""
    entries = archive.infolist()
    problems = []
    names = [entry.filename for entry in entries]
    if names != sorted(names):
        problems.append("the entries are not in sorted order")
    modes = {oct(entry.external_attr >> 16) for entry in entries if entry.external_attr >> 16 !=
             MEMBER_MODE or entry.create_system != 3}
    if modes:
        problems.append(f"entries with permissions {sorted(modes)}, not {oct(MEMBER_MODE)}")
    times = {entry.date_time for entry in entries}
    if len(times) > 1:
        problems.append(f"the entries have {len(times)} times, not one: {sorted(times)[:3]}")
    return problems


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
        problems += entries_problems(archive)
    for problem in problems:
        print(f"FAIL: {zip_path}: {problem}")
    if not problems:
        print(f"{zip_path}: {summary}")
    return 1 if problems else 0
