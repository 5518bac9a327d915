// Calls entry N of a game object's virtual table. The game's objects are not C++ classes we can
// declare, so their operations are reached by number: entry N sits at byte N * sizeof(void*)
// of the table, and on 32-bit Windows the object travels in ECX (thiscall).
#pragma once

#include <cstring>

#if defined(_WIN32) && defined(__i386__)
#define ZORVEX_THISCALL __attribute__((thiscall))
#else
#define ZORVEX_THISCALL
#endif

template <typename Result, typename... Args>
Result callVirtual(const void* object, unsigned entry, Args... args) {
    using Operation = Result(ZORVEX_THISCALL*)(const void*, Args...);
    const void* const* table;
    std::memcpy(&table, object, sizeof table);
    Operation operation;
    std::memcpy(&operation, &table[entry], sizeof operation);
    return operation(object, args...);
}
