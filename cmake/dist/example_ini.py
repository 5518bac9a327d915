#!/usr/bin/env python3
"""Writes SAMPFUNCS/zorvex-example.ini from its template and zorvex.ini's key table, as
`zorvex-preview --describe` prints it, and keeps those tables in a file for the web build: each
template line "@SECTION.KEY" becomes ";KEY = DEFAULT", commented out so that the file changes
nothing until the player takes a ';' away. A key without a default (a command) is written with
the template's example value after its name.

  example_ini.py --preview ZORVEX-PREVIEW --tables-out TABLES.json
                 --template zorvex-example.ini.in --out zorvex-example.ini

Every key of the table must have its line in the template, once, and the template name no other.
"""

import argparse
import json
import os
import re
import subprocess
import sys


def fail(message):
    print(f"example_ini.py: {message}", file=sys.stderr)
    sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", required=True)
    parser.add_argument("--tables-out", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    described = subprocess.run([args.preview, "--describe"], capture_output=True, text=True)
    if described.returncode != 0:
        fail(f"{args.preview} --describe: {described.stderr.strip()}")
    tables = json.loads(described.stdout)
    keys = {f"{key['section']}.{key['name']}": key for key in tables["keys"]}
    with open(args.template, encoding="utf-8") as template:
        lines = template.read().splitlines(keepends=True)

    written, out = set(), []
    for number, line in enumerate(lines, 1):
        found = re.match(r"@([a-z]+\.[a-z_]+)(?: (\S+))?\n", line)
        if not found:
            if line.startswith("@"):
                fail(f"{args.template}:{number}: not @SECTION.KEY [EXAMPLE]")
            out.append(line)
            continue
        name, example = found.groups()
        if name not in keys:
            fail(f"{args.template}:{number}: zorvex.ini has no key {name}")
        if name in written:
            fail(f"{args.template}:{number}: {name} a second time")
        value = keys[name]["default"] or example
        if not value:
            fail(f"{args.template}:{number}: {name} has no default; give an example value")
        written.add(name)
        out.append(f";{keys[name]['name']} = {value}\n")
    missing = [name for name in keys if name not in written]
    if missing:
        fail(f"{args.template}: no line for {', '.join(missing)}")
    write(args.out, "".join(out))
    write(args.tables_out, described.stdout)


def write(path, text):
    temporary = path + ".part"
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(temporary, path)


if __name__ == "__main__":
    main()
