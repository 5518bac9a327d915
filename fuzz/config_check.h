// What must hold for zorvex.ini's reader on any bytes: the libFuzzer target and the ordinary
// tests (the seed corpus and every failing input found) use the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace configcheck {

// Reads the bytes as zorvex.ini and returns what does not hold; empty when all is well.
std::vector<std::string> findings(const uint8_t* data, std::size_t size);

// Valid UTF-8 as UTF-16 with its byte-order mark, as Notepad saves "Unicode" (little-endian) and
// "Unicode big endian"; false when the text is not valid UTF-8.
bool utf16From(const std::string& utf8, bool bigEndian, std::string& out);

}  // namespace configcheck
