// The resident memory of this process: its working set, as the system's process status API
// reports it (under Wine, the process's resident set).
#include <windows.h>
// psapi.h needs the types windows.h declares.
#include <psapi.h>

#include <stdexcept>
#include <string>

#include "tests/soak.h"

namespace soak {

long residentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        throw std::runtime_error("GetProcessMemoryInfo failed with error " +
                                 std::to_string(GetLastError()));
    }
    return static_cast<long>(counters.WorkingSetSize);
}

}  // namespace soak
