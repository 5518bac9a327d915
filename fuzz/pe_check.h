// What must hold for the PE reader on any bytes: the libFuzzer target and the ordinary tests (the
// seed corpus and every failing input found) use the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pecheck {

// Reads the bytes as an image, asks for everything zorvex-check asks for, and returns what does
// not hold; empty when all is well.
std::vector<std::string> findings(const uint8_t* data, std::size_t size);

}  // namespace pecheck
