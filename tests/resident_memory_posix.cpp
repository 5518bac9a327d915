// The resident memory of this process, from /proc/self/statm.
#include <unistd.h>

#include <fstream>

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
