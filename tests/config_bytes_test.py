#!/usr/bin/env python3
"""One zorvex.ini saved in other bytes gives the preview's trace of the file in UTF-8 with LF line
ends, notices and reload included: UTF-16 as Notepad writes it, both byte orders; CR line ends
as old editors wrote them; a second byte-order mark; values in double quotes.
Usage: config_bytes_test.py PREVIEW"""
import os
import re
import subprocess
import sys
import tempfile

# Settings, and bad lines for the notice: a key, a value outside ASCII, one of the fit layout's.
TEXT = """; caf\u00e9 \u4e2d\u6587 \U0001F3AE
[zorvex]
layout = fit
scale = 1.25
opacity = 0.5
sclae = 2
[colours]
text = FFFFF8E0
star = FF\u00e9
[clock]
hours = 12
"""

VARIANTS = {
    "UTF-16 LE": b"\xff\xfe" + TEXT.replace("\n", "\r\n").encode("utf-16-le"),
    "UTF-16 BE": b"\xfe\xff" + TEXT.replace("\n", "\r\n").encode("utf-16-be"),
    "CR line ends": TEXT.replace("\n", "\r").encode("utf-8"),
    "UTF-16 LE, CR line ends": b"\xff\xfe" + TEXT.replace("\n", "\r").encode("utf-16-le"),
    "two byte-order marks": b"\xef\xbb\xbf\xef\xbb\xbf" + TEXT.encode("utf-8"),
    "values in double quotes": TEXT.replace("= fit", '= "fit"').replace("= 12", '= "12"')
    .encode("utf-8"),
}
RUN = ["--run", "tick,frame,reload,frame"]
# The clock's text moves on between runs.
CLOCK = re.compile(r'^(Print \S+ )"\d\d:\d\d(?::\d\d)?(?: [AP]M)?"( .*)$')


def trace(preview, folder, name, data):
    path = os.path.join(folder, name.replace(" ", "-") + ".ini")
    with open(path, "wb") as out:
        out.write(data)
    done = subprocess.run([preview, "--trace", "--config", path] + RUN, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"FAIL: {name}: status {done.returncode}: {done.stderr.decode(errors='replace')}")
    return [CLOCK.sub(r'\1"clock"\2', line) for line in done.stdout.decode("latin-1").splitlines()]


def main():
    preview = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zorvex-config-bytes-") as folder:
        expected = trace(preview, folder, "UTF-8", TEXT.encode("utf-8"))
        notices = [line for line in expected if "{ff9933}Zorvex: zorvex.ini line 6:" in line]
        if len(notices) != 2 or "(and 1 more bad line)" not in notices[0]:
            sys.exit(f"FAIL: the UTF-8 file's trace lacks its two notices: {notices}")
        for name, data in VARIANTS.items():
            got = trace(preview, folder, name, data)
            if got != expected:
                first = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b),
                             min(len(got), len(expected)))
                print(f"FAIL: {name}: the trace differs from line {first + 1}:\n"
                      f"  UTF-8: {expected[first] if first < len(expected) else '(end)'}\n"
                      f"  {name}: {got[first] if first < len(got) else '(end)'}")
                failures += 1
    print(f"{len(VARIANTS)} variants, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
