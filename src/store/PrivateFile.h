#pragma once
// The records hold the students' addresses and telephone numbers and the accounts' password
// hashes: every file made of them belongs to its owner alone (mode 0600). The file is made
// empty with that mode before anything writes it; SQLite keeps the mode of a file it opens
// and gives its -wal and -shm files the very mode of the main file. The process's umask,
// which every thread shares, is never changed for it.

#include "store/Result.h"

#include <QString>
#include <optional>
#include <sys/types.h>

namespace store {

// Read and write for the owner, nothing for anyone else.
inline constexpr mode_t kPrivateMode = 0600;

// Creates PATH as a new empty file with mode MODE exactly, whatever the umask; refuses a path
// that exists already (a symbolic link too), so nothing that was there is ever opened or changed.
Result<> createPrivateFile(const QString &path, mode_t mode = kPrivateMode);

// The permission bits of the file at PATH (0777 at most); nullopt when it cannot be looked at.
std::optional<mode_t> permissionsOf(const QString &path);

// Whether anyone but the owner may read PATH: its group or everyone.
bool othersMayRead(const QString &path);

} // namespace store
