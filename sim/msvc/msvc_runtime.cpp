// The little of a C runtime the Microsoft-ABI stand-in host needs: its heap, made with
// HeapCreate so that tests can check it with HeapValidate, and the marker clang's Microsoft
// target expects from a program that uses floating point.
#include "sim/msvc/msvc_runtime.h"

extern "C" {
__declspec(dllimport) void* __stdcall HeapCreate(unsigned long options, size_t initialSize,
                                                 size_t maximumSize);
__declspec(dllimport) int __stdcall HeapDestroy(void* heap);
__declspec(dllimport) void* __stdcall HeapAlloc(void* heap, unsigned long flags, size_t size);
__declspec(dllimport) int __stdcall HeapFree(void* heap, unsigned long flags, void* block);
__declspec(dllimport) int __stdcall HeapValidate(void* heap, unsigned long flags,
                                                 const void* block);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

int _fltused = 0;
}

namespace {

void* heap = nullptr;

}  // namespace

bool openHostHeap() {
    heap = HeapCreate(0, 0, 0);
    return heap != nullptr;
}

void closeHostHeap() {
    HeapDestroy(heap);
    heap = nullptr;
}

bool hostHeapIsSound() { return heap == nullptr || HeapValidate(heap, 0, nullptr) != 0; }

// Like the runtime's operator new, it never returns null: out of memory ends the process.
void* hostAllocate(size_t size) {
    void* block = HeapAlloc(heap, 0, size);
    if (block == nullptr) ExitProcess(3);
    return block;
}

void hostRelease(void* block) { HeapFree(heap, 0, block); }
