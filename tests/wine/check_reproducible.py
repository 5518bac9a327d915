#!/usr/bin/env python3
"""Builds the shipped Windows binaries, the icon set and Zorvex Studio's page a second
time, from a copy of the sources at another path into build folders at another path, and in
another time zone packs the release zips from them; the binaries, the icons and the page must be
byte for byte those of the first build, the zips those made from it, and every zip entry dated
the last commit's time in UTC. So must every object, archive and compiled resource both Windows
builds hold: a path that reaches an object only changes the linked binary at times (the order of
names it sets may or may not change the layout), while the object always differs.

  check_reproducible.py --source DIR --work DIR --windows-bin DIR --icon-dir DIR --page HTML
      --strip STRIP --version V --zips ZIP,MODKIT --jobs N -- BINARY...

The copy (WORK/zorvex) keeps its build between runs: only files whose bytes changed are
written again, so a second run rebuilds what changed in the sources.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time
import zipfile

# Not copied: the build folders, the release and git's own files.
SKIPPED_AT_ROOT = {"build", "dist", ".git"}
# Far from UTC, so that a zip dated by local time would differ.
OTHER_ZONE = "Pacific/Kiritimati"
BUILD_PRODUCTS = (".obj", ".o", ".a", ".res")


def sync_tree(source, copy):
    """Makes copy hold source's files (without SKIPPED_AT_ROOT), rewriting only changed ones."""
    wanted = set()
    for folder, subfolders, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        if relative == ".":
            subfolders[:] = [name for name in subfolders if name not in SKIPPED_AT_ROOT]
        os.makedirs(os.path.join(copy, relative), exist_ok=True)
        for name in files:
            path = os.path.normpath(os.path.join(relative, name))
            wanted.add(path)
            target = os.path.join(copy, path)
            if not os.path.exists(target) or not filecmp.cmp(os.path.join(source, path), target,
                                                             shallow=False):
                shutil.copy2(os.path.join(source, path), target)
    for folder, subfolders, files in os.walk(copy):
        relative = os.path.relpath(folder, copy)
        if relative == ".":
            subfolders[:] = [name for name in subfolders if name not in SKIPPED_AT_ROOT]
        for name in files:
            if os.path.normpath(os.path.join(relative, name)) not in wanted:
                os.remove(os.path.join(folder, name))


def build_products(folder):
    """The objects, archives and compiled resources under a build folder, by their path in it."""
    found = set()
    for place, _, files in os.walk(folder):
        for name in files:
            if name.endswith(BUILD_PRODUCTS):
                found.add(os.path.relpath(os.path.join(place, name), folder))
    return found


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        print(f"FAIL: {' '.join(command)} exited {done.returncode}:\n{done.stdout}{done.stderr}")
        sys.exit(1)
    return done


def release_time(source):
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        return int(given)
    return int(run(["git", "-C", source, "log", "-1", "--format=%ct"]).stdout.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("source", "work", "windows-bin", "icon-dir", "page", "strip", "version", "zips",
                   "jobs"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()

    copy = os.path.join(args.work, "zorvex")
    sync_tree(args.source, copy)
    # The native build first: zorvex-check.exe carries the example zorvex.ini it writes.
    run(["cmake", "--preset", "native"], cwd=copy)
    run(["cmake", "--build", "--preset", "native", "-j", args.jobs, "--target",
         "icon-set", "preview-tables"], cwd=copy)
    run(["cmake", "--preset", "windows"], cwd=copy)
    run(["cmake", "--build", "--preset", "windows", "-j", args.jobs, "--target",
         "zorvex", "zorvex-lite", "zorvex-check", "zorvex-preview", "sampfuncs-asi",
         "standin-host"], cwd=copy)
    again = os.path.join(copy, "build", "windows", "bin")
    icons_again = os.path.join(copy, "build", "native", "game", "SAMPFUNCS", "weapons_icons")
    run(["cmake", "--preset", "web"], cwd=copy)
    run(["cmake", "--build", "--preset", "web", "-j", args.jobs], cwd=copy)
    page_again = os.path.join(copy, "build", "web", "zorvex-studio.html")

    problems = []
    for name in args.binaries:
        first, second = os.path.join(args.windows_bin, name), os.path.join(again, name)
        if not os.path.exists(second):
            problems.append(f"the second build made no {name}")
        elif not filecmp.cmp(first, second, shallow=False):
            problems.append(f"{name} differs between {args.windows_bin} and {again}")
    first_build = os.path.dirname(os.path.abspath(args.windows_bin))
    second_build = os.path.dirname(again)
    products = sorted(build_products(first_build) & build_products(second_build))
    if not products:
        problems.append(f"{first_build} and {second_build} hold no objects in common")
    _, differ, unread = filecmp.cmpfiles(first_build, second_build, products, shallow=False)
    for name in differ + unread:
        problems.append(f"{name} differs between {first_build} and {second_build}")
    icons = sorted(os.listdir(args.icon_dir))
    if sorted(os.listdir(icons_again)) != icons:
        problems.append(f"{icons_again} holds other icon files than {args.icon_dir}")
    else:
        _, differ, unread = filecmp.cmpfiles(args.icon_dir, icons_again, icons, shallow=False)
        for name in differ + unread:
            problems.append(f"the icon {name} differs between {args.icon_dir} and {icons_again}")

    if not os.path.exists(page_again):
        problems.append(f"the second build made no {page_again}")
    elif not filecmp.cmp(args.page, page_again, shallow=False):
        problems.append(f"{page_again} differs from {args.page}")

    epoch = release_time(args.source)
    environment = dict(os.environ, TZ=OTHER_ZONE, SOURCE_DATE_EPOCH=str(epoch))
    zip_dir = os.path.join(args.work, "dist")
    player, modkit = args.zips.split(",")
    scripts = os.path.join(copy, "cmake", "dist")
    common = [f"-DICON_DIR={icons_again}", f"-DVERSION={args.version}", f"-DSTRIP={args.strip}"]
    made = {
        player: [f"-DWINDOWS_BIN={again}",
                 f"-DINSTALL_TEXT={os.path.join(scripts, 'zorvex-install.txt')}",
                 f"-DEXAMPLE_INI={os.path.join(copy, 'build', 'native', 'zorvex-example.ini')}",
                 "-P", os.path.join(scripts, "make-zip.cmake")],
        modkit: [f"-DWINDOWS_BIN={again}",
                 f"-DREADME_TEXT={os.path.join(scripts, 'MODKIT-README.txt')}",
                 f"-DSTUDIO_PAGE={page_again}",
                 "-P", os.path.join(scripts, "make-modkit.cmake")],
    }
    stamp = time.gmtime(epoch)[:6]
    for first, script in made.items():
        second = os.path.join(zip_dir, os.path.basename(first))
        run(["cmake", f"-DZIP={second}", *common, *script], env=environment)
        if not filecmp.cmp(first, second, shallow=False):
            problems.append(f"{second}, packed from the second build in {OTHER_ZONE}'s time, "
                            f"differs from {first}")
        with zipfile.ZipFile(second) as archive:
            dated = {entry.date_time for entry in archive.infolist()}
        if dated != {stamp[:5] + (stamp[5] // 2 * 2,)}:
            problems.append(f"{second}'s entries are dated {sorted(dated)[:2]}, not the last "
                            f"commit's time in UTC, {stamp}")

    for problem in problems:
        print(f"FAIL: {problem}")
    if not problems:
        print(f"{len(args.binaries)} binaries, {len(products)} objects, {len(icons)} icons, "
              f"the page and 2 zips the same bytes from {copy}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
