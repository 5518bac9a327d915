#!/usr/bin/env python3
"""Checks that every folder includes only what its rule in RULES allows: the plug-in's folders stay
floors, each #include pointing down, and the tools, the benchmark, the fuzz targets and the tests
stay rooms of their own. docs/architecture.md shows the same rules as a table.

  check_includes.py ROOT

"Ours" is any folder at ROOT. A file follows the rule of the longest folder in RULES that holds
it; a file that no rule's folder holds is not read. A quoted include names a file from ROOT (the
include path), or, when it starts with "./" or "../" or has no folder, from the including file's
own folder; an include in angle brackets is a system or library header. Prints one line per
include its rule does not allow (FILE:LINE: #include "..." -- why) and exits 1, or says how many
files it read and exits 0.
"""

import os
import re
import sys

# Each folder and what it may include beyond its own files: whole folders, or single files.
RULES = {
    # The plug-in's floors.
    "host": set(),
    "settings": {"host"},
    "hud": {"host", "settings/theme.h"},
    "shell": {"host", "settings", "hud"},
    # The stand-in host and game.
    "sim": {"host"},
    # The tools: the install check reads what a player's install holds with the plug-in's own
    # reader, never the stand-in's or the painters' code; the preview drives the stand-in, and
    # names what the plug-in draws from its tables (plain data); Studio's programs drive the
    # preview through its request and result (and, for Play, the command line and events that
    # make one); the icon set's generator and the host's names read one table each.
    "tools/check": {"host", "settings", "hud/icon_table.h"},
    "tools/preview": {"host", "sim", "settings", "hud/icon_table.h", "hud/panel_elements.h"},
    "tools/studio": {"host", "sim", "settings", "tools/preview/request.h",
                     "tools/preview/result_json.h", "tools/preview/json_text.h",
                     "tools/preview/options.h", "tools/preview/run_events.h",
                     "tools/preview/platform.h", "tools/preview/panel_crop.h"},
    "tools/make-icons": {"hud/icon_table.h"},
    "tools/host-names": {"host", "sim/msvc"},
    # The benchmark replays the host's calls on the stand-in; the fuzz targets feed the stand-in,
    # the settings reader and the check's PE reader.
    "bench": {"host", "sim"},
    "fuzz": {"host", "sim", "settings", "tools/check/pe_image.h"},
    # The tests reach every floor but the shell, which they drive through the loaded module, and
    # the tools' and the fuzz targets' code they test.
    "tests": {"host", "settings", "hud", "sim", "tools", "fuzz"},
}
SOURCES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def our_folders(root):
    return {name for name in os.listdir(root)
            if os.path.isdir(os.path.join(root, name)) and not name.startswith(".")}


def included_path(root, source, name):
    """The included file's path from root, with "/" between folders."""
    if name.startswith(("./", "../")) or "/" not in name:
        name = os.path.relpath(os.path.join(os.path.dirname(source), name), root)
    return os.path.normpath(name).replace(os.sep, "/")


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def rule_of(path):
    """The folder in RULES whose rule the file at path (from root) follows, or None."""
    holders = [folder for folder in RULES if inside(path, folder)]
    return max(holders, key=len) if holders else None


def allowed(folder, path):
    return inside(path, folder) or any(inside(path, rule) for rule in RULES[folder])


def violations(root):
    """(findings, number of files read); each finding is a printable line."""
    ours = our_folders(root)
    findings = []
    read = 0
    for top in sorted({folder.split("/")[0] for folder in RULES}):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for file in sorted(files):
                source = os.path.join(folder, file)
                where = os.path.relpath(source, root).replace(os.sep, "/")
                room = rule_of(where)
                if not file.endswith(SOURCES) or room is None:
                    continue
                read += 1
                with open(source, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        path = included_path(root, source, match.group(1))
                        first = path.split("/")[0]
                        if (first in ours or first == "..") and not allowed(room, path):
                            findings.append(f'{where}:{number}: #include "{match.group(1)}" -- '
                                            f"{room}/ may not include {path}")
    return findings, read


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    findings, read = violations(sys.argv[1])
    for finding in findings:
        print(finding)
    if findings:
        return 1
    print(f"{read} files of {', '.join(sorted(RULES))}: every include as its folder's rule allows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
