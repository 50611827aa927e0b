#pragma once
// The lock the program holds on its database file from start to exit. A chore that replaces
// the file takes it exclusively, so it never pulls the file away from a running program and
// no program starts on a half-replaced file.

#include "store/Result.h"

#include <QString>

class ExclusiveFileLock {
public:
    enum class State { Held, InUse, Unavailable };
    explicit ExclusiveFileLock(const QString &databaseFile);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    State state() const { return m_state; }
    QString reason() const { return m_reason; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    QString m_reason;
};
