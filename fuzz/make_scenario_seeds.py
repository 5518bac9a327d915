#!/usr/bin/env python3
"""Writes the seeds of fuzz/corpus that carry a zorvex.ini (fuzz/scenario.h, inputs that start
with "ZV2"): each theme of docs/themes, and the motion keys alone, played as a run in which the
bars drop, the money and the weapon change, the clock moves on, and zorvex.ini is edited and
reloaded. The seeds are kept in the repository; run this again only to change them:
    fuzz/make_scenario_seeds.py [OUT_DIR]"""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARKER = b"ZV2"

# The scene's fields in decoding order (fuzz/scenario.cpp, Field), each the default scene's as
# the bytes that read as it: zeros, but the 16-bit id and missing.
SCENE_BYTES = 25
FIELDS = {"red": 10, "money": 16, "weapon": 12, "stars": 17}

# The step kinds of a configured input: the kind byte's remainder by 10 (8 and 9 are new).
FRAME, TICK, RELOAD, CHANGE, WAIT, CONFIG = 0, 2, 3, 5, 8, 9
WAITS = [16, 33, 50, 100, 150, 200, 300, 400, 500, 600, 800, 1000, 2500, 4000, 5000, 60000, 0]


def ini(text):
    data = text.encode()
    return struct.pack("<H", len(data)) + data


def wait(milliseconds):
    return bytes([WAIT, WAITS.index(milliseconds)])


def set_float(field, value):
    # A choice byte of 0x80 or more reads the next four bytes as the float's bits.
    return bytes([CHANGE, FIELDS[field], 0x80]) + struct.pack("<f", value)


def set_int(field, value):
    return bytes([CHANGE, FIELDS[field], 0xC0]) + struct.pack("<i", value)


def run(config_after):
    """Start-up, the red bar dropping in steps with the clock moving on, the money and the
    weapon changing, then zorvex.ini replaced and reloaded, then deleted and reloaded."""
    steps = bytes([TICK, FRAME])
    for red in (90.0, 60.0, 20.0, 5.0):
        steps += set_float("red", red) + bytes([FRAME]) + wait(100) + bytes([FRAME])
        steps += wait(300) + bytes([FRAME])
    steps += set_int("money", 99999) + bytes([FRAME]) + wait(1000) + bytes([FRAME])
    steps += bytes([CHANGE, FIELDS["weapon"], 24 ^ 31]) + bytes([FRAME]) + wait(5000)
    steps += bytes([FRAME]) + set_int("stars", 6) + bytes([FRAME]) + wait(60000) + bytes([FRAME])
    steps += bytes([CONFIG]) + ini(config_after) + bytes([RELOAD, 0, FRAME]) + wait(600)
    steps += bytes([FRAME, CONFIG, 0, 0, RELOAD, 0, FRAME])
    return steps


def seed(config, config_after):
    return MARKER + ini(config) + bytes(SCENE_BYTES) + run(config_after)


MOTION = "[motion]\ntrail = on\ntrail_ms = 50\n[warn]\nred = 25\nblue = 100\nblink_ms = 200\n"
AUTO = "[show]\nmoney = auto\nstars = auto\nicon = auto\nammo = auto\nbars = auto\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "fuzz", "corpus")
    themes = os.path.join(ROOT, "docs", "themes")
    seeds = {}
    for name in sorted(os.listdir(themes)):
        if name.endswith(".ini"):
            with open(os.path.join(themes, name), encoding="utf-8") as theme:
                seeds["theme-" + name[:-4]] = seed(theme.read(), MOTION)
    seeds["motion-keys"] = seed(MOTION, AUTO)
    seeds["motion-auto-fit"] = seed(AUTO + "[zorvex]\nlayout = fit\nscale = 1.5\n", MOTION)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as file:
            file.write(data)
    print(f"{len(seeds)} seeds written to {out}")


if __name__ == "__main__":
    main()
