// What the Microsoft-ABI stand-in host takes from the host's C++ runtime, for clang's
// i686-pc-windows-msvc target without one: the release runtime's std::string (its layout, and
// its destructor, so that clang passes it by Microsoft's rules) and the Win32 module handle.
// Included before host/host.h wherever that header is compiled as the host.
#pragma once

#include <stddef.h>

// As windows.h declares it with STRICT, Microsoft's default.
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;

// The host's own heap, where its strings keep texts of 16 bytes and more
// (sim/msvc/msvc_runtime.cpp). Opened when the DLL is loaded, closed when it is unloaded.
bool openHostHeap();
void closeHostHeap();
bool hostHeapIsSound();  // HeapValidate passes
void* hostAllocate(size_t size);
void hostRelease(void* block);

namespace std {

template <class Char>
struct char_traits;
template <class T>
class allocator;

// Microsoft's release-runtime basic_string: a 16-byte union of the text inline (while it fits
// with its terminator) or a pointer to it, then the size, then the capacity.
template <class Char, class Traits, class Allocator>
class basic_string {
public:
    basic_string(const Char* chars, size_t size) : size_(size), capacity_(inlineCapacity) {
        Char* target = text_.inline_;
        if (size > inlineCapacity) {
            capacity_ = size;
            target = text_.pointer = static_cast<Char*>(hostAllocate((size + 1) * sizeof(Char)));
        }
        for (size_t i = 0; i < size; ++i) target[i] = chars[i];
        target[size] = Char();
    }
    basic_string(const basic_string& other) : basic_string(other.data(), other.size()) {}
    basic_string& operator=(const basic_string&) = delete;
    ~basic_string() {
        if (capacity_ > inlineCapacity) hostRelease(text_.pointer);
    }

    const Char* data() const { return capacity_ > inlineCapacity ? text_.pointer : text_.inline_; }
    size_t size() const { return size_; }

private:
    static constexpr size_t inlineCapacity = 16 / sizeof(Char) - 1;
    union {
        Char inline_[inlineCapacity + 1];
        Char* pointer;
    } text_;
    size_t size_;
    size_t capacity_;
};

using string = basic_string<char, char_traits<char>, allocator<char>>;

}  // namespace std

static_assert(sizeof(std::string) == 24, "the release runtime's string on 32-bit x86");
