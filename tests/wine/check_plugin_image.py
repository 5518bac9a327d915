#!/usr/bin/env python3
"""Checks a Windows plug-in (.sf) the way the host will meet it, from `objdump -p`:

- a PE32 image for i386 (objdump's format pei-i386) marked as a DLL;
- an import table naming SAMPFUNCS.asi, and otherwise only system DLLs (the C and C++ runtimes
  are linked in, so no libgcc_s, libstdc++ or libwinpthread DLL);
- from SAMPFUNCS.asi exactly the 24 names of the table of the host's names in
  docs/windows-abi.md, each a Microsoft decoration that llvm-undname reads back as the declaration
  the table gives; no import anywhere is a g++ name or holds `__cxx11`;
- no exported name: either no export table or an empty one.

With --host, checks the stand-in SAMPFUNCS.asi instead: a PE32 i386 DLL that exports exactly
the table's decorated names and nothing else.

  check_plugin_image.py OBJDUMP LLVM-UNDNAME windows-abi.md PLUGIN.sf
  check_plugin_image.py --host OBJDUMP LLVM-UNDNAME windows-abi.md SAMPFUNCS.asi
"""

import re
import shutil
import subprocess
import sys

HOST = "sampfuncs.asi"
# What Windows itself provides; MinGW's static runtimes need KERNEL32 and msvcrt only.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}
# Every host function the plug-in calls, and the two variables GAME and PEDSELF.
HOST_NAME_COUNT = 24
TABLE_ROW = re.compile(r"^\| `([^`]+)` \| `(\?[^`]+)` \|", re.M)
GNU_NAME = re.compile(r"^_{1,2}Z|__cxx11")


def host_names(page):
    """{decorated name: declaration} from the table of the host's names in docs/windows-abi.md."""
    with open(page, encoding="utf-8") as text:
        return {name: declaration for declaration, name in TABLE_ROW.findall(text.read())}


def undecorated(undname, names):
    lines = subprocess.run([undname] + names, capture_output=True, text=True).stdout.splitlines()
    lines = [line for line in lines if line.strip()]
    return dict(zip(lines[0::2], lines[1::2]))


def export_names(dump):
    table = re.search(r"\[Ordinal/Name Pointer\] Table\n((?:\s+\[\s*\d+\] \S+\n)*)", dump)
    return re.findall(r"\] (\S+)", table.group(1)) if table else []


def main():
    host = sys.argv[1:2] == ["--host"]
    args = sys.argv[2:] if host else sys.argv[1:]
    if len(args) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, undname, page, plugin = args
    for tool in (objdump, undname):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} not found: scripts/install-deps.sh installs it")
            return 1
    table = host_names(page)
    if len(table) != HOST_NAME_COUNT:
        print(f"FAIL: {page}: its table of the host's names has {len(table)} rows, "
              f"not {HOST_NAME_COUNT}")
        return 1
    try:
        dump = subprocess.run([objdump, "-p", plugin], capture_output=True, text=True,
                              check=True).stdout
    except subprocess.CalledProcessError as error:
        print(f"FAIL: {objdump} -p {plugin}: {error.stderr.strip()}"
              "\n(is the Windows build there? run `make windows`)")
        return 1

    problems = []
    if not re.search(r"file format pei-i386$", dump, re.M):
        problems.append("not a pei-i386 image")
    characteristics = re.search(r"^Characteristics 0x[0-9a-f]+\n((?:\t.*\n)+)", dump, re.M)
    if not characteristics or "\tDLL\n" not in characteristics.group(1):
        problems.append("not marked as a DLL")

    if host:
        exported = export_names(dump)
        if sorted(exported) != sorted(table):
            problems.append(f"exports {sorted(exported)}, not the table's "
                            f"{sorted(table)}")
        for problem in problems:
            print(f"FAIL: {plugin}: {problem}")
        if not problems:
            print(f"{plugin}: pei-i386 DLL; exports the {len(table)} decorated names")
        return 1 if problems else 0

    # Import table: "DLL Name: X" opens each DLL's list of "vma hint name" rows.
    imports = {}
    current = None
    for line in dump.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            current = named.group(1)
            imports.setdefault(current, [])
            continue
        row = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)
        if current and row:
            imports[current].append(row.group(1))
        elif current and not line.strip():
            current = None
    by_lower = {dll.lower(): dll for dll in imports}
    if HOST not in by_lower:
        problems.append(f"no import from SAMPFUNCS.asi (imports: {sorted(imports)})")
    else:
        names = imports[by_lower[HOST]]
        if len(names) != HOST_NAME_COUNT or set(names) != set(table):
            problems.append(f"{len(names)} names imported from SAMPFUNCS.asi, not the "
                            f"{HOST_NAME_COUNT} of the table: imported but not there "
                            f"{sorted(set(names) - set(table))}, there but not imported "
                            f"{sorted(set(table) - set(names))}")
        plain = [name for name in names if not name.startswith("?")]
        if plain:
            problems.append(f"imports from SAMPFUNCS.asi names without Microsoft's decoration: "
                            f"{plain}")
        read_back = undecorated(undname, [name for name in names if name in table])
        for name in names:
            if name in table and read_back.get(name) != table[name]:
                problems.append(f"llvm-undname reads {name} as {read_back.get(name)!r}, the "
                                f"the table gives {table[name]!r}")
    for dll, names in imports.items():
        for name in names:
            if GNU_NAME.search(name):
                problems.append(f"imports the g++ name {name} from {dll}")
    for dll in imports:
        low = dll.lower()
        if low == HOST or low in SYSTEM_DLLS:
            continue
        if re.match(r"lib(gcc_s|stdc\+\+|winpthread)", low):
            problems.append(f"imports the runtime DLL {dll}: the runtimes must be linked "
                            "statically")
        else:
            problems.append(f"imports {dll}, which is neither the host nor a system DLL")

    # Export table, when there is one: both of its tables must be empty.
    counts = re.search(r"Export Address Table\s+([0-9a-f]+)\n"
                       r"\s+\[Name Pointer/Ordinal\] Table\s+([0-9a-f]+)", dump)
    if counts and (int(counts.group(1), 16) or int(counts.group(2), 16)):
        problems.append(f"exports {int(counts.group(1), 16)} entries, "
                        f"{int(counts.group(2), 16)} by name")
    elif not counts and "The Export Tables" in dump:
        problems.append("an export table objdump's output does not show the size of")

    if problems:
        for problem in problems:
            print(f"FAIL: {plugin}: {problem}")
        return 1
    print(f"{plugin}: pei-i386 DLL; imports {', '.join(sorted(imports))}, the "
          f"{HOST_NAME_COUNT} decorated names from SAMPFUNCS.asi; exports nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
