#!/usr/bin/env python3
"""Joins PNG pictures of one size into an animated PNG (APNG) that plays them in order and
loops: the README's picture of the panel in motion, from the preview's frames.

  make-apng.py --delay MS --out OUT.png FRAME.png [FRAME.png ...]

Each frame's image data is kept as the preview wrote it (its IDAT chunks, as fdAT after the
first), so nothing is decoded or compressed again; every frame must have the first one's IHDR.
"""

import argparse
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(path):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(SIGNATURE):
        sys.exit(f"make-apng: {path} is not a PNG")
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--delay", type=int, required=True, help="milliseconds a frame shows")
    parser.add_argument("--out", required=True)
    parser.add_argument("frames", nargs="+")
    args = parser.parse_args()

    frames = []
    for path in args.frames:
        parts = list(chunks(path))
        header = next(body for kind, body in parts if kind == b"IHDR")
        frames.append((path, header, [body for kind, body in parts if kind == b"IDAT"]))
    header = frames[0][1]
    width, height = struct.unpack(">II", header[:8])
    for path, other, _ in frames[1:]:
        if other != header:
            sys.exit(f"make-apng: {path} is not of {frames[0][0]}'s size and form")

    out = [SIGNATURE, chunk(b"IHDR", header),
           chunk(b"acTL", struct.pack(">II", len(frames), 0))]
    sequence = 0
    for index, (_, _, data) in enumerate(frames):
        out.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, width, height, 0, 0,
                                               args.delay, 1000, 0, 0)))
        sequence += 1
        for body in data:
            if index == 0:
                out.append(chunk(b"IDAT", body))
            else:
                out.append(chunk(b"fdAT", struct.pack(">I", sequence) + body))
                sequence += 1
    out.append(chunk(b"IEND", b""))
    with open(args.out, "wb") as file:
        file.write(b"".join(out))


if __name__ == "__main__":
    main()
