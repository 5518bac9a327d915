// The resident memory of this process: its working set and its peak, as the system's process
// status API reports them (under Wine, the process's resident set).
#include <windows.h>
// psapi.h needs the types windows.h declares.
#include <psapi.h>

#include <stdexcept>
#include <string>

#include "tests/reload_memory.h"
#include "tests/soak.h"

namespace {

PROCESS_MEMORY_COUNTERS memoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        throw std::runtime_error("GetProcessMemoryInfo failed with error " +
                                 std::to_string(GetLastError()));
    }
    return counters;
}

}  // namespace

namespace soak {

long residentBytes() { return static_cast<long>(memoryCounters().WorkingSetSize); }

}  // namespace soak

namespace reloads {

long peakResidentBytes() { return static_cast<long>(memoryCounters().PeakWorkingSetSize); }

}  // namespace reloads
