#pragma once

#include <QString>

namespace yz {

// One running copy per program folder. The lock is an exclusive advisory lock on the
// program's own executable: it is taken once the login has been passed and held until
// the process ends, so two copies still at their password windows can both go on, while
// a start after a copy is running stops quietly before showing anything.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // True when another process holds the lock on this file right now.
    static bool isHeldElsewhere(const QString &executable);

    // Takes the lock; false when the file cannot be opened or another copy holds it.
    // A failure changes nothing: the caller goes on without the lock.
    bool acquire(const QString &executable);
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace yz
