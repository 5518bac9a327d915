#!/usr/bin/env python3
"""Checks a Windows plug-in (.sf) the way the host will meet it, from `objdump -p`:

- a PE32 image for i386 (objdump's format pei-i386) marked as a DLL;
- an import table naming SAMPFUNCS.asi, with the host's variables GAME and PEDSELF among the
  names imported from it, and otherwise only system DLLs (the C and C++ runtimes are linked in,
  so no libgcc_s, libstdc++ or libwinpthread DLL);
- no exported name: either no export table or an empty one.

  check_plugin_image.py OBJDUMP PLUGIN.sf
"""

import re
import shutil
import subprocess
import sys

HOST = "sampfuncs.asi"
# What Windows itself provides; MinGW's static runtimes need KERNEL32 and msvcrt only.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}
HOST_VARIABLES = {"GAME", "PEDSELF"}
# Every host function the plug-in calls, and the two variables.
HOST_NAME_COUNT = 24


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, plugin = sys.argv[1:]
    if shutil.which(objdump) is None:
        print(f"FAIL: {objdump} not found: install Debian's binutils-mingw-w64-i686 "
              "(scripts/install-deps.sh does)")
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
        names = set(imports[by_lower[HOST]])
        if not HOST_VARIABLES <= names:
            problems.append(f"GAME and PEDSELF are not imported from SAMPFUNCS.asi "
                            f"(imported: {sorted(names)})")
        if len(names) != HOST_NAME_COUNT:
            problems.append(f"{len(names)} names imported from SAMPFUNCS.asi, not "
                            f"{HOST_NAME_COUNT}: {sorted(names)}")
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
    print(f"{plugin}: pei-i386 DLL; imports {', '.join(sorted(imports))}; exports nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
