#!/usr/bin/env python3
"""Checks a release's SHA256SUMS: each line a SHA-256 in lower-case hex, two spaces and a file name
in the same folder; the files listed exactly the given ones, in order; and `sha256sum --check`
in that folder finds every sum right.

  check_sums.py SHA256SUMS FILE...
"""

import os
import re
import subprocess
import sys

LINE = re.compile(r"([0-9a-f]{64})  ([^/\\\n]+)")


def problems(sums_path, expected):
    folder = os.path.dirname(sums_path)
    with open(sums_path, "rb") as sums:
        text = sums.read().decode("ascii")
    if not text.endswith("\n") or "\r" in text:
        return [f"{sums_path}: lines must end in a bare newline"]
    found = []
    listed = []
    for number, line in enumerate(text.splitlines(), 1):
        match = LINE.fullmatch(line)
        if not match:
            found.append(f"{sums_path}:{number}: not 'SHA256  NAME': {line!r}")
            continue
        listed.append(match.group(2))
    names = [os.path.basename(path) for path in expected]
    if listed != names:
        found.append(f"{sums_path} lists {listed}, not {names}")
    checked = subprocess.run(["sha256sum", "--check", "--strict", "--quiet",
                              os.path.basename(sums_path)], cwd=folder or ".",
                             capture_output=True, text=True)
    if checked.returncode != 0:
        found.append(f"sha256sum --check: {(checked.stdout + checked.stderr).strip()}")
    return found


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(sys.argv[1], sys.argv[2:])
    for problem in found:
        print(f"FAIL: {problem}")
    if not found:
        print(f"{sys.argv[1]}: the sums of {len(sys.argv) - 2} files, right")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
