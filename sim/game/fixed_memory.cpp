// The readings at the game's fixed addresses, written where each platform maps them.
#include "sim/game/fixed_memory.h"

#include <cstring>

namespace standin {

void writeFixedMemory(float orangeValue, int32_t starCount) {
    mapFixedMemory();
    std::memcpy(reinterpret_cast<void*>(orangeValueAddress), &orangeValue, sizeof orangeValue);
    std::memcpy(reinterpret_cast<void*>(starCountAddress), &starCount, sizeof starCount);
}

}  // namespace standin
