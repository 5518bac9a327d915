// The host's lock as a standard mutex.
#include "sim/host/host_lock.h"

namespace standin {

std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

void lockHost() { hostMutex().lock(); }
void unlockHost() { hostMutex().unlock(); }

}  // namespace standin
