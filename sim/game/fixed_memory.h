// The two words of the game's image the plug-in reads at fixed addresses.
#pragma once

#include <cstdint>

namespace standin {

constexpr std::uintptr_t orangeValueAddress = 0xB7CDB4;
constexpr std::uintptr_t starCountAddress = 0x58DB60;

// Makes both addresses writable memory, once per process; exits with a message if it cannot.
void mapFixedMemory();
void writeFixedMemory(float orangeValue, int32_t starCount);

}  // namespace standin
