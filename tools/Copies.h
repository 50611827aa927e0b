#pragma once
// Backup and restore of the whole database file. Each returns what it did, in words for the
// person at the terminal, or why it did nothing.

#include "store/Result.h"

#include <QString>

// A verified copy of FILE at DEST (a new file, or a folder to put a dated copy in), safe
// while the program runs: the copy is read through SQLite, with what its log still holds.
store::Result<QString> backupFile(const QString &file, const QString &dest);

// Puts a sound copy of SOURCE in the place of FILE, keeping the replaced file beside it under
// a dated name. Refuses while the program has FILE open. Interrupted at any moment, FILE is
// either the old file or the new one, whole.
store::Result<QString> restoreFile(const QString &source, const QString &file);
