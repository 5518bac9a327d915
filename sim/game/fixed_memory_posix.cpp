/*
 * Maps a private, writable page over each fixed game address on POSIX systems, or ends the process
 * when one cannot be had.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/game/fixed_memory.h"

namespace standin {

namespace {

void mapPageAt(std::uintptr_t address) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Rounds down to the page start: with 4096-byte pages, 0xB7CDB4 gives 0xB7C000.
    void* const page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    void* const mapped = mmap(page, pageSize, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    // Kernels that do not know MAP_FIXED_NOREPLACE may map elsewhere, so success alone is not
    // enough.
    if (mapped != page) {
        std::fprintf(stderr, "stand-in: cannot map game memory at %p: %s\n", page,
                     mapped == MAP_FAILED ? std::strerror(errno) : "address taken");
        std::exit(3);
    }
}

}  // namespace

void mapFixedMemory() {
    // Runs once: mapping the same pages again would fail as taken.
    static const bool mapped = [] {
        mapPageAt(orangeValueAddress);
        mapPageAt(starCountAddress);
        return true;
    }();
    (void)mapped;
}

}  // namespace standin
