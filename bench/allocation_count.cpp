// Counts heap allocations in the benchmark process. Linked into the executable only (never into
// a library), so its definitions come first in the dynamic linker's search order and every
// module's calls reach them: the executable's own, libSAMPFUNCS.so's, the dlopen'ed plug-in's,
// libstdc++'s and glibc's own internal ones (glibc routes its internal malloc calls through
// the interposable symbol). The executable exports them (-rdynamic).
//
// - operator new and new[], every form (sized, aligned, nothrow), are replaced and counted,
//   and allocate with glibc's __libc_malloc / __libc_memalign directly, so they are not counted
//   again as malloc calls.
// - malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign, valloc and pvalloc are
//   replaced, counted and forwarded to glibc's allocator through its exported __libc_*
//   entry points. No dlsym(RTLD_NEXT) bootstrap is needed, and since the memory still comes
//   from glibc's allocator, glibc's free and malloc_usable_size work on it unchanged.
//
// A build with AddressSanitizer must not use this (ASan replaces the allocator itself); the
// benchmark is not part of the sanitizer build.
#include "bench/allocation_count.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<uint64_t> newCalls{0};
std::atomic<uint64_t> mallocCalls{0};

void countNew() { newCalls.fetch_add(1, std::memory_order_relaxed); }
void countMalloc() { mallocCalls.fetch_add(1, std::memory_order_relaxed); }

void* allocate(std::size_t size) {
    countNew();
    for (;;) {
        if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    countNew();
    for (;;) {
        if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace bench {

Allocations allocationsSoFar() {
    return {newCalls.load(std::memory_order_relaxed), mallocCalls.load(std::memory_order_relaxed)};
}

}  // namespace bench

// operator new, every form.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// operator delete, every form: the memory is glibc's.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}

// The C allocator.
extern "C" {

void* malloc(std::size_t size) {
    countMalloc();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    countMalloc();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    countMalloc();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    countMalloc();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countMalloc();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    countMalloc();
    // A power of two and a multiple of sizeof(void*).
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *result = p;
    return 0;
}

void* valloc(std::size_t size) {
    countMalloc();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
    countMalloc();
    return __libc_pvalloc(size);
}

}  // extern "C"
