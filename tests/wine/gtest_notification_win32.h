// GoogleTest's Notification for MinGW's win32 thread model, which has no std::mutex or
// std::condition_variable: the same class over a Windows lock and condition variable. Forced
// into every file of the Windows build that includes GoogleTest (cmake/windows.cmake).
#pragma once

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() {
        AcquireSRWLockExclusive(&lock_);
        notified_ = true;
        ReleaseSRWLockExclusive(&lock_);
        WakeAllConditionVariable(&changed_);
    }

    void WaitForNotification() {
        AcquireSRWLockExclusive(&lock_);
        while (!notified_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        ReleaseSRWLockExclusive(&lock_);
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    bool notified_ = false;
};

}  // namespace internal
}  // namespace testing
