// Natively the plug-in calls clock_gettime and stat through its global offset table: the loader
// finds their slots by the module's dynamic relocations and writes the stand-in's functions
// there. A slot may lie in the part the dynamic linker made read-only after relocating (RELRO);
// it is made writable for the write and left so, as the module is the stand-in's own copy.
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "sim/host/standin.h"
#include "sim/loader/clock_import.h"

namespace standin {

namespace {

int standInClock(clockid_t, timespec* now) {
    const uint64_t milliseconds = readClock();
    now->tv_sec = static_cast<time_t>(milliseconds / 1000);
    now->tv_nsec = static_cast<long>(milliseconds % 1000 * 1000000);
    return 0;
}

// The plug-in asks about its icons by relative paths, as Windows finds them: whatever the case.
int standInStat(const char* path, struct stat* info) {
    return ::stat(gamePath({}, path).c_str(), info);
}

struct Import {
    const char* name;
    void* standIn;
};
const Import imports[] = {
    {"clock_gettime", reinterpret_cast<void*>(&standInClock)},
    {"stat", reinterpret_cast<void*>(&standInStat)},
};

struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela) * relocations[2] = {};  // DT_JMPREL, DT_RELA
    std::size_t sizes[2] = {};
};

// glibc has already moved the dynamic section's addresses by the module's base; an address below
// the base has not been moved.
std::uintptr_t address(ElfW(Addr) value, ElfW(Addr) base) {
    return value < base ? value + base : value;
}

DynamicTables tablesOf(const link_map* module) {
    DynamicTables tables;
    for (const ElfW(Dyn)* entry = module->l_ld; entry->d_tag != DT_NULL; ++entry) {
        const std::uintptr_t at = address(entry->d_un.d_ptr, module->l_addr);
        switch (entry->d_tag) {
            case DT_SYMTAB: tables.symbols = reinterpret_cast<const ElfW(Sym)*>(at); break;
            case DT_STRTAB: tables.names = reinterpret_cast<const char*>(at); break;
            case DT_JMPREL: tables.relocations[0] = reinterpret_cast<const ElfW(Rela)*>(at); break;
            case DT_PLTRELSZ: tables.sizes[0] = entry->d_un.d_val; break;
            case DT_RELA: tables.relocations[1] = reinterpret_cast<const ElfW(Rela)*>(at); break;
            case DT_RELASZ: tables.sizes[1] = entry->d_un.d_val; break;
            default: break;
        }
    }
    return tables;
}

void writeSlot(std::uintptr_t slot, void* value) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    mprotect(reinterpret_cast<void*>(slot & ~(page - 1)), page, PROT_READ | PROT_WRITE);
    std::memcpy(reinterpret_cast<void*>(slot), &value, sizeof value);
}

}  // namespace

void pointImportsAtStandIn(void* module) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return;
    const DynamicTables tables = tablesOf(map);
    if (tables.symbols == nullptr || tables.names == nullptr) return;
    for (int table = 0; table < 2; ++table) {
        const std::size_t count = tables.sizes[table] / sizeof(ElfW(Rela));
        for (std::size_t i = 0; tables.relocations[table] != nullptr && i < count; ++i) {
            const ElfW(Rela)& relocation = tables.relocations[table][i];
            const auto type = ELF64_R_TYPE(relocation.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT) continue;
            const ElfW(Sym)& symbol = tables.symbols[ELF64_R_SYM(relocation.r_info)];
            for (const Import& import : imports) {
                if (std::strcmp(tables.names + symbol.st_name, import.name) == 0) {
                    writeSlot(map->l_addr + relocation.r_offset, import.standIn);
                }
            }
        }
    }
}

}  // namespace standin
