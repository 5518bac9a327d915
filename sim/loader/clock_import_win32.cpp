// On Windows the plug-in calls kernel32's GetTickCount64 through its import address table: the
// loader finds the entry by the module's import directory and writes the stand-in's function
// there, as a hooking host would.
#include <windows.h>

#include <cstring>

#include "sim/host/standin.h"
#include "sim/loader/clock_import.h"

namespace standin {

namespace {

// Called through the import slot in place of GetTickCount64, so its calling convention and return
// type must match that function's.
ULONGLONG WINAPI standInTickCount() { return readClock(); }

}  // namespace

void pointImportsAtStandIn(void* module) {
    // An HMODULE is the address of the mapped image, and the header offsets below are all relative
    // to it.
    auto* const base = static_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return;
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0)
            continue;
        // Windows overwrites the FirstThunk table with function addresses while loading, so the
        // names are read from the original table, which runs parallel to it.
        const DWORD namesAt =
            dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        // Both pointers advance together, also on continue, so that slots stays on the entry whose
        // name is being read.
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal holds a number instead of the offset of a name, and must not be
            // followed as one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "GetTickCount64") != 0) {
                continue;
            }
            DWORD was = 0;
            // The import table may be read-only, so the slot is opened for the write and its
            // earlier protection put back.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&standInTickCount);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
        }
    }
}

}  // namespace standin
