#!/usr/bin/env python3
"""Packs a release stage into a zip that is the same bytes wherever and whenever it is made:
every file under STAGE, no folder entries, in sorted order of their paths, each with the
permissions rw-r--r--, deflated, and all with one time, the last commit's (or
SOURCE_DATE_EPOCH's, when set) written in UTC whatever the machine's time zone.

  pack_zip.py STAGE ZIP --source CLONE
"""

import argparse
import os
import subprocess
import sys
import time
import zipfile

# A zip's times are local times of no zone, from 1980 on.
EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC
MEMBER_MODE = 0o100644


def release_time(source):
    """Seconds since 1970: SOURCE_DATE_EPOCH, else the time of the clone's last commit."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given is not None:
        if not given.isdigit():
            sys.exit(f"pack_zip.py: SOURCE_DATE_EPOCH: '{given}' is not a count of seconds")
        return int(given)
    try:
        made = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                              capture_output=True, text=True)
    except OSError as error:
        sys.exit(f"pack_zip.py: git: {error}; set SOURCE_DATE_EPOCH")
    if made.returncode != 0 or not made.stdout.strip().isdigit():
        sys.exit(f"pack_zip.py: {source} has no last commit to date the zip by; set "
                 f"SOURCE_DATE_EPOCH")
    return int(made.stdout.strip())


def members(stage):
    found = []
    for folder, _, files in os.walk(stage):
        for name in files:
            path = os.path.join(folder, name)
            found.append(os.path.relpath(path, stage).replace(os.sep, "/"))
    return sorted(found)


def pack(stage, zip_path, seconds):
    stamp = time.gmtime(max(seconds, EARLIEST))[:6]
    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in members(stage):
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the permissions below are read
            entry.external_attr = MEMBER_MODE << 16
            with open(os.path.join(stage, name), "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(partial, zip_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stage")
    parser.add_argument("zip")
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    if not os.path.isdir(args.stage):
        sys.exit(f"pack_zip.py: {args.stage} is not a folder")
    pack(args.stage, args.zip, release_time(args.source))
    return 0


if __name__ == "__main__":
    sys.exit(main())
