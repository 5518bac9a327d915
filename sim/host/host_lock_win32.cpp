// The host's lock as a slim reader/writer lock: MinGW's win32 thread model has no std::mutex.
#include <windows.h>

#include "sim/host/host_lock.h"

namespace standin {

namespace {

SRWLOCK hostLock = SRWLOCK_INIT;

}  // namespace

void lockHost() { AcquireSRWLockExclusive(&hostLock); }
void unlockHost() { ReleaseSRWLockExclusive(&hostLock); }

}  // namespace standin
