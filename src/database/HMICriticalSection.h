#pragma once
// A critical section with explicit set-up and tear-down, as the application's variable lock
// and the export dialogs use it. Re-entrant on the thread that holds it. Enter before
// Initialize, or after Delete, is harmless: the lock lives as long as the object.
#include <mutex>

class CHMICriticalSection {
public:
    void Initialize() {}
    void Enter() { m_lock.lock(); }
    void Leave() { m_lock.unlock(); }
    void Delete() {}

    // For std::lock_guard and friends
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_lock;
};
