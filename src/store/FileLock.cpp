#include "store/FileLock.h"

#include "store/Dialect.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace store {

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_state(std::exchange(other.m_state, State::Free))
    , m_reason(std::move(other.m_reason))
{
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    // Without this test a self-move would release the very lock it should keep.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Free);
        m_reason = std::move(other.m_reason);
    }
    return *this;
}

QString FileLock::lockFileOf(const QString &databaseFile) { return databaseFile + u".lock"_s; }

FileLock FileLock::acquire(const QString &databaseFile, Mode mode)
{
    FileLock lock;
    const QByteArray path = QFile::encodeName(lockFileOf(databaseFile));
    // Made when missing; an existing one is only opened, so a read-only folder that already
    // has it still takes the lock (flock needs no write access). It holds nothing; only its
    // owner may write it, and every account that may read it (an office's group) can lock it.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        lock.m_state = State::Unavailable;
        lock.m_reason = u"The lock file %1 cannot be opened: %2"_s.arg(lockFileOf(databaseFile),
                                                                      QString::fromLocal8Bit(std::strerror(errno)));
        return lock;
    }
    int result;
    do {
        result = ::flock(fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        lock.m_state = error == EWOULDBLOCK ? State::InUse : State::Unavailable;
        lock.m_reason = error == EWOULDBLOCK
                            ? u"The database file %1 is in use by another program."_s.arg(databaseFile)
                            : u"The lock file %1 cannot be locked: %2"_s.arg(lockFileOf(databaseFile),
                                                                            QString::fromLocal8Bit(std::strerror(error)));
        return lock;
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

void FileLock::release()
{
    // Unlocking explicitly frees the lock even if a forked child still has a copy of the
    // descriptor. The lock file stays on disk.
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    m_fd = -1;
    m_state = State::Free;
    m_reason.clear();
}

namespace {
FileLock &programLock()
{
    static FileLock lock;
    return lock;
}
} // namespace

const FileLock &holdProgramLock()
{
    // Records on a server are never replaced by a restore of a file: nothing to hold there.
    const std::optional<QString> file = dialect().lockedFile();
    if (!file) {
        programLock().release();
        return programLock();
    }
    programLock() = FileLock::acquire(*file, FileLock::Mode::Shared);
    return programLock();
}

void releaseProgramLock() { programLock().release(); }

} // namespace store
