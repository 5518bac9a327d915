// UTF-16 text as UTF-8: zorvex.ini saved as Notepad's "Unicode" (little-endian) or "Unicode big
// endian", each with its byte-order mark, read as the UTF-8 it stands for.
#pragma once

#include <cstddef>

enum class ByteOrder { littleEndian, bigEndian };

// The byte order that a UTF-16 byte-order mark at the start names; false when there is none.
bool utf16ByteOrder(const char* data, std::size_t size, ByteOrder& order);

// The most bytes of UTF-8 that size bytes of UTF-16 give: 3 for each 2, and 3 for an odd last one.
constexpr std::size_t utf8Room(std::size_t size) { return size / 2 * 3 + 3; }

// Writes the UTF-8 of UTF-16 text (its mark already skipped) to out, which holds utf8Room(size)
// bytes, and returns its length. An unpaired surrogate, and an odd last byte, become U+FFFD.
std::size_t utf8FromUtf16(const char* data, std::size_t size, ByteOrder order, char* out);
