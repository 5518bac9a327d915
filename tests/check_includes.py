#!/usr/bin/env python3
"""Checks that the code's folders stay floors, every #include pointing down:

  host/      includes nothing of ours
  settings/  only host/
  hud/       only host/ and settings/theme.h (the theme's value types)
  shell/     host/, settings/ and hud/
  sim/       only host/

  check_includes.py ROOT

"Ours" is any folder at ROOT. A quoted include names a file from ROOT (the include path), or, when
it starts with "./" or "../" or has no folder, from the including file's own folder; an include in
angle brackets is a system or library header. Prints one line per include that points up or
sideways (FILE:LINE: #include "..." -- why) and exits 1, or says how many files it read and exits 0.
"""

import os
import re
import sys

# Each floor and what it may include beyond its own folder: whole folders, or single files.
FLOORS = {
    "host": set(),
    "settings": {"host"},
    "hud": {"host", "settings/theme.h"},
    "shell": {"host", "settings", "hud"},
    "sim": {"host"},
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


def allowed(floor, path):
    if path.split("/")[0] == floor:
        return True
    return any(path == rule or path.startswith(rule + "/") for rule in FLOORS[floor])


def violations(root):
    """(findings, number of files read); each finding is a printable line."""
    ours = our_folders(root)
    findings = []
    read = 0
    for floor in sorted(FLOORS):
        for folder, subfolders, files in os.walk(os.path.join(root, floor)):
            subfolders.sort()
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                source = os.path.join(folder, file)
                read += 1
                with open(source, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        path = included_path(root, source, match.group(1))
                        top = path.split("/")[0]
                        if (top in ours or top == "..") and not allowed(floor, path):
                            where = os.path.relpath(source, root).replace(os.sep, "/")
                            findings.append(f'{where}:{number}: #include "{match.group(1)}" -- '
                                            f"{floor}/ may not include {path}")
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
    print(f"{read} files of {', '.join(sorted(FLOORS))}: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
