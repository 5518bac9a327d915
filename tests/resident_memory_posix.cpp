// The resident memory of this process, from /proc/self/statm, and its peak, from
// /proc/self/status.
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/reload_memory.h"
#include "tests/soak.h"

namespace soak {

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace soak

namespace reloads {

long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    long kib = 0;
    while (status >> field) {
        if (field == "VmHWM:") {
            status >> kib;
            break;
        }
    }
    return kib * 1024;
}

}  // namespace reloads
