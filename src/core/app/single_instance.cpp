#include "core/app/single_instance.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace yz {

namespace {

int openForLock(const QString &executable)
{
    const QByteArray path = QFile::encodeName(executable);
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstanceLock::isHeldElsewhere(const QString &executable)
{
    const int fd = openForLock(executable);
    if (fd < 0)
        return false;
    // flock locks belong to the open file description, so this probe conflicts with
    // a lock held through any other descriptor, in this process or another.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // closing drops the probe's own lock when it got one
    return held;
}

bool SingleInstanceLock::acquire(const QString &executable)
{
    if (m_fd >= 0)
        return true;
    const int fd = openForLock(executable);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

} // namespace yz
