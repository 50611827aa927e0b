#pragma once
// The running program's claim on its database file. A lock file beside the database
// (Information.mdb.lock) carries an advisory lock (flock): the program holds it shared from
// start to exit, so several windows on one file may run together, and a tool that replaces
// the file (a restore) takes it exclusive and is refused while any program holds it.
// A lock file, not the database itself: closing a descriptor of the database file would drop
// the database engine's own locks in this process.

#include <QString>

namespace store {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class State {
        Free,        // nothing is held (a default or released lock)
        Held,        // this lock holds it
        InUse,       // another program holds it in a way that excludes this one
        Unavailable, // the lock file could neither be opened nor created (see reason())
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Tries once, without waiting, to lock DATABASEFILE's lock file in MODE.
    static FileLock acquire(const QString &databaseFile, Mode mode);
    // The lock file that belongs to DATABASEFILE.
    static QString lockFileOf(const QString &databaseFile);

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Why the lock is not held, in words a user may read; empty when held or free.
    QString reason() const { return m_reason; }
    void release();

private:
    int m_fd = -1;
    State m_state = State::Free;
    QString m_reason;
};

// The lock the program holds on the current database file (databasePath()) from start to
// exit (none for records on a server): takes it shared, replacing any lock held on an earlier
// file. Its state tells whether another program (a restore) has the file.
const FileLock &holdProgramLock();
void releaseProgramLock();

} // namespace store
