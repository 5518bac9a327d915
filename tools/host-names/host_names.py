#!/usr/bin/env python3
"""Derives the names the plug-ins import from the host framework from host/host.h, and
checks the table of them in docs/windows-abi.md.

  host_names.py derive --source-dir DIR --out-dir DIR --gxx G++ --clang CLANG++ --nm NM
                       --cxxfilt C++FILT --undname LLVM-UNDNAME --dlltool DLLTOOL
      Compiles references.cpp (every declaration of host.h) with MinGW's g++, as the plug-in
      sees the host, and with clang for i686-pc-windows-msvc, as the host (a Microsoft Visual C++
      build) is compiled; pairs the two compilers' undefined symbols by qualified name and
      writes into --out-dir:
        sampfuncs-imports.def   GNU dlltool: each g++ name == its Microsoft decoration
        libsampfuncs.a          the plug-ins' import library, made from it by dlltool
        sampfuncs-exports.def   lld-link: the stand-in SAMPFUNCS.asi's exports, exactly these
        host-names.md           the documented table: declaration, decorated name, our choices
  host_names.py check-doc --table host-names.md --doc docs/windows-abi.md
      The page's table (between its two host-names markers) is the derived one.

No name is written by hand: when a type in host.h changes, every output follows.
"""

import argparse
import os
import re
import subprocess
import sys

TABLE_BEGIN = "<!-- host-names: begin (tools/host-names/host_names.py derives this table) -->"
TABLE_END = "<!-- host-names: end -->"
IMPORT_PREFIX = "__imp_"


def fail(message):
    print(f"host_names.py: {message}", file=sys.stderr)
    sys.exit(1)


def run(command, what, cwd=None):
    done = subprocess.run(command, capture_output=True, text=True, cwd=cwd)
    if done.returncode != 0:
        fail(f"{what} failed ({done.returncode}): {' '.join(command)}\n{done.stdout}{done.stderr}")
    return done


def undefined_symbols(nm, obj):
    listing = run([nm, "--undefined-only", "--format=just-symbols", obj], f"{nm} {obj}").stdout
    return [line.strip() for line in listing.splitlines() if line.strip()]


def gnu_names(args, obj):
    """{qualified name: the name in dlltool's .def} for the g++ object's imported symbols."""
    names = {}
    for symbol in undefined_symbols(args.nm, obj):
        if not symbol.startswith(IMPORT_PREFIX):
            continue
        # i386 symbols carry one underscore in front of the name the .def gives.
        name = symbol[len(IMPORT_PREFIX):]
        if not name.startswith("_"):
            fail(f"an i386 import without its leading underscore: {symbol}")
        name = name[1:]
        qualified = name
        if name.startswith("_Z"):
            demangled = run([args.cxxfilt, name], "c++filt").stdout.strip()
            qualified = demangled.split("(", 1)[0]
        names[qualified] = name
    return names


def microsoft_qualified(decorated):
    """SFSAMP::registerChatCommand from ?registerChatCommand@SFSAMP@@..., GAME from ?GAME@@..."""
    match = re.match(r"\?([A-Za-z_]\w*)@((?:[A-Za-z_]\w*@)*)@", decorated)
    if not match:
        return None
    scopes = [scope for scope in match.group(2).split("@") if scope]
    return "::".join(list(reversed(scopes)) + [match.group(1)])


def microsoft_names(args, obj):
    """{qualified name: decorated name} for the clang object's undefined symbols."""
    names = {}
    for symbol in undefined_symbols(args.nm, obj):
        qualified = microsoft_qualified(symbol)
        if qualified:
            names[qualified] = symbol
    return names


def undecorate(undname, decorated):
    lines = [line for line in run([undname, decorated], "llvm-undname").stdout.splitlines()
             if line.strip()]
    if len(lines) != 2 or lines[0] != decorated or lines[1].startswith("error"):
        fail(f"llvm-undname cannot read {decorated}: {lines}")
    return lines[1]


def header_declarations(header):
    """[(qualified name, our choices)] in the header's order, from its "// Ours:" comments."""
    found = []
    scope = None
    note = []
    pending = None
    for line in open(header, encoding="utf-8"):
        stripped = line.strip()
        opened = re.match(r"(?:class|struct)\s+SF_IMPORT\s+(\w+)\s*\{", stripped)
        if opened:
            scope = opened.group(1)
            continue
        if stripped.startswith("};"):
            scope = None
            continue
        comment = re.match(r"//\s*(.*)", stripped)
        if comment:
            text = comment.group(1)
            if text.startswith("Ours:"):
                pending = text[len("Ours:"):].strip()
                note = [pending]
            elif pending is not None:
                note.append(text)
            continue
        member = re.match(r"[\w:<>*&\s]+?\b(\w+)\((?!\*)", stripped) if scope else None
        variable = re.match(r"extern\s+SF_IMPORT\s+[\w*\s]+?\b(\w+);", stripped)
        if member or variable:
            name = (f"{scope}::{member.group(1)}" if member else variable.group(1))
            found.append((name, " ".join(note).rstrip(".")))
        if stripped:
            pending = None
            note = []
    return found


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def derive(args):
    source = os.path.abspath(args.source_dir)
    out = os.path.abspath(args.out_dir)
    os.makedirs(out, exist_ok=True)
    references = os.path.join(source, "tools", "host-names", "references.cpp")
    gnu_obj = os.path.join(out, "references-gnu.o")
    msvc_obj = os.path.join(out, "references-msvc.obj")
    run([args.gxx, "-std=c++17", "-c", "-I", source, references, "-o", gnu_obj], "g++")
    # clang names anonymous namespaces in Microsoft's ABI after the source's path as given: a
    # path from the output folder, the same in every clone; and it writes no time in the object.
    run([args.clang, "--target=i686-pc-windows-msvc", "-std=c++17", "-ffreestanding",
         "-nostdlibinc", "-fno-exceptions", "-fno-rtti", "-DZORVEX_MSVC_HOST",
         "-mno-incremental-linker-compatible", "-c", "-I", source,
         os.path.relpath(references, out), "-o", msvc_obj], "clang", cwd=out)
    gnu = gnu_names(args, gnu_obj)
    msvc = microsoft_names(args, msvc_obj)
    if set(gnu) != set(msvc):
        fail(f"the compilers name different declarations: g++ only {sorted(set(gnu) - set(msvc))},"
             f" clang only {sorted(set(msvc) - set(gnu))}")
    declared = header_declarations(os.path.join(source, "host", "host.h"))
    if sorted(name for name, _ in declared) != sorted(gnu):
        fail(f"host/host.h declares {sorted(name for name, _ in declared)}, but "
             f"references.cpp refers to {sorted(gnu)}")

    rows = []
    for name, choices in declared:
        decorated = msvc[name]
        rows.append((name, gnu[name], decorated, undecorate(args.undname, decorated), choices))
    data = {name for name, _, decorated, _, _ in rows if decorated.startswith(f"?{name}@@3")}

    write(os.path.join(out, "sampfuncs-imports.def"),
          'LIBRARY "SAMPFUNCS.asi"\nEXPORTS\n' +
          "".join(f"{gnu_name} == {decorated}\n" for _, gnu_name, decorated, _, _ in rows))
    write(os.path.join(out, "sampfuncs-exports.def"),
          'LIBRARY "SAMPFUNCS.asi"\nEXPORTS\n' +
          "".join(f"{decorated}{' DATA' if name in data else ''}\n"
                  for name, _, decorated, _, _ in rows))
    table = ["| declaration (`llvm-undname`) | decorated name | our choice |",
             "|---|---|---|"]
    table += [f"| `{declaration}` | `{decorated}` | {choices or 'none'} |"
              for _, _, decorated, declaration, choices in rows]
    write(os.path.join(out, "host-names.md"), "\n".join(table) + "\n")

    # dlltool reports a bad line and still exits 0, leaving out the rest of the file: any word
    # from it fails the build, and the library must hold every name.
    library = os.path.join(out, "libsampfuncs.a")
    if os.path.exists(library):
        os.remove(library)
    # dlltool names the library's symbols after the path it is given: run in the output folder,
    # so that no path of the build reaches the plug-ins.
    made = run([args.dlltool, "-d", "sampfuncs-imports.def", "-l", "libsampfuncs.a"], "dlltool",
               cwd=out)
    if made.stdout.strip() or made.stderr.strip():
        fail(f"dlltool: {made.stdout}{made.stderr}")
    listing = run([args.nm, "--defined-only", "--format=just-symbols", library], "nm").stdout
    held = set(listing.split())
    lost = [gnu_name for _, gnu_name, _, _, _ in rows if f"__imp__{gnu_name}" not in held]
    if lost:
        fail(f"dlltool left out {lost}")
    print(f"host_names.py: {len(rows)} names from host/host.h")
    return 0


def documented_table(page):
    text = open(page, encoding="utf-8").read()
    if TABLE_BEGIN not in text or TABLE_END not in text:
        fail(f"{page} has no table between {TABLE_BEGIN} and {TABLE_END}")
    return text.split(TABLE_BEGIN, 1)[1].split(TABLE_END, 1)[0].strip("\n") + "\n"


def check_doc(args):
    derived = open(args.table, encoding="utf-8").read()
    shown = documented_table(args.doc)
    if shown != derived:
        print(f"FAIL: {args.doc}: the table of the host's names is not the one derived from "
              f"host/host.h; put {args.table} between its markers:\n{derived}")
        return 1
    print(f"{args.doc}: the table of the host's names is the derived one")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    make = sub.add_parser("derive")
    for option in ("source-dir", "out-dir", "gxx", "clang", "nm", "cxxfilt", "undname",
                   "dlltool"):
        make.add_argument(f"--{option}", required=True)
    check = sub.add_parser("check-doc")
    check.add_argument("--table", required=True)
    check.add_argument("--doc", required=True)
    args = parser.parse_args()
    return derive(args) if args.command == "derive" else check_doc(args)


if __name__ == "__main__":
    sys.exit(main())
