#pragma once
// Start-up's look at the records: whether the program can run on them, and if not, why, so that
// start-up can name the cause and give the advice that fits it.

#include "store/Result.h"

#include <QString>

namespace store {

enum class Problem {
    None,
    Missing,           // no file at that path
    NoAccess,          // the file may not be read
    FolderNotWritable, // the folder takes no new files (the write-ahead log lives beside the file)
    DiskFull,          // no room left on the disk that holds the file
    InUse,             // another program holds the file locked
    Damaged,           // a database file whose content is broken
    NotOurs,           // not a database file, or one without the six tables
    ReadOnly,          // usable for reading only: nothing can be written to it
    NewerVersion,      // made by a newer program (its schema version is above this one's)
    ForeignObjects,    // holds tables, views, triggers or indexes the program did not make
    ServerRefused,     // the database server cannot be reached, or does not hold the six tables
};

struct Diagnosis {
    Problem problem = Problem::None;
    QString reason; // names the file; empty when there is no problem
    // Whether the program can run on the file (a read-only file can still be looked up).
    bool usable() const { return problem == Problem::None || problem == Problem::ReadOnly; }
};

// Looks at the configured records as start-up does. The file is opened, its journal mode made
// sure of, its table list read once and set against the schema; a file locked by another program is waited for at most
// WAITMS. A server is reached and its tables listed.
Diagnosis examineDatabase(int waitMs = 1000);
// Whether the configured records can be used (a read-only file can); the failure says why not.
Result<> checkDatabase();

// The file's look (the file dialect's): with SQLite itself, without loading Qt's
// database driver, which the first Connection loads. A file this build found sound before, and
// whose schema has not changed since (store/SoundFiles.h), is not read through again.
Diagnosis examineFile(const QString &path, int waitMs);

} // namespace store
