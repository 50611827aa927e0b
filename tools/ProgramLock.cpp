/*
 * Tries once to lock a file beside the database and keeps the outcome as a state and a reason. The
 * lock lasts as long as the object, because the destructor closes the descriptor that holds it.
 */
#include "ProgramLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The program takes a shared flock() on <file>.lock (the lock file is never deleted).
ExclusiveFileLock::ExclusiveFileLock(const QString &databaseFile)
{
    const QString lockFile = databaseFile + u".lock"_s;
    m_fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_reason = u"The lock file %1 cannot be opened: %2"_s.arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // LOCK_NB makes flock fail at once with EWOULDBLOCK when the lock is held elsewhere, instead
    // of waiting; that errno separates InUse from Unavailable.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    m_reason = m_state == State::InUse ? u"%1 is in use by another program."_s.arg(databaseFile)
                                       : u"%1 cannot be locked: %2"_s.arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
