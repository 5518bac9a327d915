#!/usr/bin/env python3
"""Writes the PE reader's seed corpus, fuzz/pe-corpus: small PE32 images made by clang and
lld-link (a host that exports three decorated names and carries a version resource, a plug-in
that imports them from SAMPFUNCS.asi, a program), then cut and damaged copies of them. The seeds
are kept in the repository, since `make fuzz` builds nothing for Windows; run this again only to
change them:  fuzz/make_pe_corpus.py [OUT_DIR]"""

import os
import struct
import subprocess
import sys
import tempfile

HOST_NAMES = [
    "?CreateNewFont@SFRender@@QAEPAUstFontInfo@@PBDHK@Z",
    "?getGame@SAMPFUNCS@@QAEPAVSFGame@@XZ",
    "?GAME@@3PAVCGame@@A",
]
VERSION_RC = """1 VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION 1,0,0,0
FILEOS 0x40004
FILETYPE 2
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904B0"
        BEGIN
            VALUE "FileDescription", "Seed host"
            VALUE "ProductName", "Zorvex preview stand-in"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
"""
HOST_C = "int stub(void) { return 0; }\nint data = 0;\n"
PLUGIN_C = "".join(f'extern void* name{i} __asm__("__imp_{name}");\n'
                   for i, name in enumerate(HOST_NAMES)) + \
    "void* used[] = {" + ", ".join(f"&name{i}" for i in range(len(HOST_NAMES))) + "};\n" + \
    "int __stdcall entry(void* m, int r, void* p) { return used[0] != 0; }\n"
PROGRAM_C = "int entry(void) { return 0; }\n"


def run(*command):
    subprocess.run(command, check=True)


def build(work):
    cc = ["clang", "--target=i686-pc-windows-msvc", "-O1", "-c"]
    link = ["lld-link", "/nologo", "/machine:x86", "/nodefaultlib", "/safeseh:no", "/Brepro"]
    for name, text in (("host.c", HOST_C), ("plugin.c", PLUGIN_C), ("program.c", PROGRAM_C),
                       ("version.rc", VERSION_RC)):
        with open(os.path.join(work, name), "w") as out:
            out.write(text)
    with open(os.path.join(work, "host.def"), "w") as out:
        out.write("LIBRARY SAMPFUNCS.asi\nEXPORTS\n")
        for name in HOST_NAMES:
            out.write(f"    {name}={'data' if name.startswith('?GAME') else 'stub'}\n")
    # The plug-in's import library by llvm-dlltool, which keeps the names as written; lld-link's
    # own drops their leading "?".
    with open(os.path.join(work, "imports.def"), "w") as out:
        out.write("LIBRARY SAMPFUNCS.asi\nEXPORTS\n" + "".join(f"    {n}\n" for n in HOST_NAMES))
    run("llvm-dlltool", "-m", "i386", "-d", os.path.join(work, "imports.def"),
        "-l", os.path.join(work, "SAMPFUNCS.lib"))
    for stem in ("host", "plugin", "program"):
        run(*cc, os.path.join(work, stem + ".c"), "-o", os.path.join(work, stem + ".obj"))
    run("i686-w64-mingw32-windres", "--input-format=rc", "--output-format=res",
        "-i", os.path.join(work, "version.rc"), "-o", os.path.join(work, "version.res"))
    run(*link, "/dll", "/noentry", "/def:" + os.path.join(work, "host.def"),
        "/implib:" + os.path.join(work, "host.lib"), "/out:" + os.path.join(work, "host.asi"),
        os.path.join(work, "host.obj"), os.path.join(work, "version.res"))
    run(*link, "/dll", "/entry:entry", "/out:" + os.path.join(work, "plugin.sf"),
        os.path.join(work, "plugin.obj"), os.path.join(work, "SAMPFUNCS.lib"))
    run(*link, "/subsystem:console", "/entry:entry", "/out:" + os.path.join(work, "program.exe"),
        os.path.join(work, "program.obj"))
    return {name: open(os.path.join(work, name), "rb").read()
            for name in ("host.asi", "plugin.sf", "program.exe")}


def directory(image, index):
    """The file offset of data directory index's RVA field, and its (rva, size)."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    field = pe + 24 + 96 + 8 * index
    return field, struct.unpack_from("<II", image, field)


def file_offset(image, rva):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    count, optional = struct.unpack_from("<HH", image, pe + 6)[0], \
        struct.unpack_from("<H", image, pe + 20)[0]
    table = pe + 24 + optional
    for i in range(count):
        size, va, raw_size, raw = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        if va <= rva < va + raw_size:
            return raw + rva - va
    raise ValueError(f"rva 0x{rva:X} in no section")


def patched(image, offset, fmt, value):
    out = bytearray(image)
    struct.pack_into(fmt, out, offset, value)
    return bytes(out)


def damaged_copies(images):
    host, plugin = images["host.asi"], images["plugin.sf"]
    out = {}
    out["host-cut-in-headers.asi"] = host[:0x100]
    out["host-cut-in-sections.asi"] = host[:len(host) // 2]
    out["plugin-cut.sf"] = plugin[:len(plugin) - 100]
    out["host-no-pe-signature.asi"] = patched(host, struct.unpack_from("<I", host, 0x3C)[0],
                                              "<I", 0x454E)
    out["host-pe-offset-past-end.asi"] = patched(host, 0x3C, "<I", 0xFFFFFFF0)
    field, (exports, _) = directory(host, 0)
    out["host-export-table-outside.asi"] = patched(host, field, "<I", 0x7FFFFFF0)
    table = file_offset(host, exports)
    out["host-export-count-huge.asi"] = patched(host, table + 24, "<I", 0xFFFFFFFF)
    names = file_offset(host, struct.unpack_from("<I", host, table + 32)[0])
    out["host-export-name-outside.asi"] = patched(host, names, "<I", 0xFFFFFFFF)
    # The name without its terminator: the rest of its section holds no zero.
    first = file_offset(host, struct.unpack_from("<I", host, names)[0])
    section_end = (first // 512 + 1) * 512
    unterminated = bytearray(host)
    unterminated[first:section_end] = b"A" * (section_end - first)
    out["host-export-name-unterminated.asi"] = bytes(unterminated)
    field, (resources, _) = directory(host, 2)
    root = file_offset(host, resources)
    # The version type's subdirectory pointing back at the root: the tree loops.
    out["host-resource-loop.asi"] = patched(host, root + 16 + 4, "<I", 0x80000000)
    versions = bytearray(host)
    at = bytes(versions).find("VS_VERSION_INFO".encode("utf-16-le")) - 6
    struct.pack_into("<H", versions, at, 0xFFFF)
    out["host-version-length-huge.asi"] = bytes(versions)
    struct.pack_into("<H", versions, at, 2)
    out["host-version-length-tiny.asi"] = bytes(versions)
    field, (imports, _) = directory(plugin, 1)
    descriptor = file_offset(plugin, imports)
    out["plugin-import-name-outside.sf"] = patched(plugin, descriptor + 12, "<I", 0x40000000)
    lookup = file_offset(plugin, struct.unpack_from("<I", plugin, descriptor)[0])
    out["plugin-import-by-ordinal.sf"] = patched(plugin, lookup, "<I", 0x80000007)
    out["plugin-import-hint-outside.sf"] = patched(plugin, lookup, "<I", 0x7FFFFFFF)
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                                  "pe-corpus")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        images = build(work)
    images.update(damaged_copies(images))
    images["empty"] = b""
    images["mz-only"] = b"MZ"
    for name, data in sorted(images.items()):
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
