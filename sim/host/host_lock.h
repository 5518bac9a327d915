// The host's own lock. The plug-in's registrations are published under it, so that a render
// thread that reads them under it too (sim/host/render_thread.h) sees every write the plug-in made
// before registering.
#pragma once

#if !defined(_WIN32)
#include <mutex>
#endif

namespace standin {

void lockHost();
void unlockHost();

// Holds the host's lock for a scope.
class HostLock {
public:
    HostLock() { lockHost(); }
    ~HostLock() { unlockHost(); }
    HostLock(const HostLock&) = delete;
    HostLock& operator=(const HostLock&) = delete;
};

#if !defined(_WIN32)
// The lock itself, for waiting on a condition under it.
std::mutex& hostMutex();
#endif

}  // namespace standin
