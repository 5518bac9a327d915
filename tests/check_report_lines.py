#!/usr/bin/env python3
"""Holds docs/zorvex-check.md to the texts zorvex-check can print: every piece of text in the
check's sources (tools/check/*.cpp: its lines, their reasons, the PE reader's faults, the command
line's messages and its help) must be on the page, so that a new line cannot go undocumented.

  check_report_lines.py SOURCE_ROOT

A piece is a run of adjacent string literals, cut where a printf directive or a line end stands;
whitespace is compared collapsed, since the page wraps its prose. The literals that are names the
check looks up or reads, never printed on their own, are listed below.
"""

import glob
import os
import re
import sys

# Literals the check uses but never prints on their own.
NOT_PRINTED = {
    "rb", "MZ", "Zorvex", "ProductName", "FileDescription", "StringFileInfo", "VS_VERSION_INFO",
    "scripts/", "SAMPFUNCS/", "SAMPFUNCS/weapons_icons/", "::", "@@", "#", "--help", "-h", "/?",
    "?member@class@outer@@", "/proc/self/exe", "/*", "*", "\\x89PNG\\r", "gdiplus.dll",
    "GdiplusStartup", "GdipCreateBitmapFromStream", "GdipGetImageWidth", "GdipGetImageHeight",
    "GdipBitmapLockBits", "GdipBitmapUnlockBits", "GdipDisposeImage",
}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Adjacent literals, joined by whitespace alone, are one piece of text.
RUN = re.compile(r'"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*')
DIRECTIVE = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[sdiuxXcf]")


def unescaped(text):
    return (text.replace(r"\n", "\n").replace(r"\"", '"').replace(r"\\", "\\")
            .replace(r"\t", "\t"))


def pieces(source):
    """The texts of the source's string literals, cut at line ends and printf directives."""
    code = "\n".join(line for line in source.splitlines()
                     if not line.lstrip().startswith(("#include", "//")))
    for run in RUN.finditer(code):
        text = "".join(unescaped(m.group(1)) for m in LITERAL.finditer(run.group(0)))
        for part in re.split(r"\n|" + DIRECTIVE.pattern, text):
            part = part.strip()
            if re.search(r"[A-Za-z]{2}", part) and part not in NOT_PRINTED:
                yield part


def collapsed(text):
    return re.sub(r"\s+", " ", text)


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "docs", "zorvex-check.md"), encoding="utf-8") as page:
        documented = collapsed(page.read())
    missing = []
    for path in sorted(glob.glob(os.path.join(root, "tools", "check", "*.cpp"))):
        with open(path, encoding="utf-8") as source:
            for piece in pieces(source.read()):
                if collapsed(piece) not in documented:
                    missing.append(f"{os.path.relpath(path, root)}: {piece!r}")
    for line in missing:
        print(f"not in docs/zorvex-check.md: {line}")
    if not missing:
        print("every text of tools/check/*.cpp is in docs/zorvex-check.md")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
