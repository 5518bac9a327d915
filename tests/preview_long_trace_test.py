#!/usr/bin/env python3
"""A long run's trace is written as it is made: 100000 frames with --trace peak within 5 MB of
10 frames (the peak resident set size of each run, as the system counts it). The events come
from a file (--run @FILE), as a run this long must on Windows.

usage: preview_long_trace_test.py ZORVEX-PREVIEW
"""
import os
import subprocess
import sys
import tempfile

ALLOWED_KB = 5 * 1024


def peak_kb(preview, events_file):
    """Runs the preview with its trace going nowhere; returns its peak RSS in KB and its lines."""
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen([preview, "--trace", "--run", "@" + events_file], stdout=out)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit("FAIL: the run of %s ended with %d" % (events_file, process.returncode))
        out.seek(0)
        lines = sum(1 for _ in out)
    return usage.ru_maxrss, lines


def main():
    preview = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        peaks = {}
        for frames in (10, 100000):
            path = os.path.join(work, "frames-%d.txt" % frames)
            with open(path, "w") as events:
                events.write("tick\n" + "frame\n" * frames)
            peaks[frames] = peak_kb(preview, path)
    (short, short_lines), (long, long_lines) = peaks[10], peaks[100000]
    print("10 frames: %d KB, %d lines; 100000 frames: %d KB, %d lines"
          % (short, short_lines, long, long_lines))
    if long_lines < 100000 * 10:
        print("FAIL: the long run traced %d lines, too few for its frames" % long_lines)
        return 1
    if long - short > ALLOWED_KB:
        print("FAIL: 100000 frames took %d KB more than 10 frames (at most %d)"
              % (long - short, ALLOWED_KB))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
