#pragma once
// Counts the database's flushes to the disk: while a SyncCounter lives, SQLite's default
// file system layer is a thin shim that forwards every call and counts xSync, so a test can
// tell whether a write reached the disk before its confirmation was shown.

namespace testing {

class SyncCounter {
public:
    SyncCounter();
    ~SyncCounter();
    SyncCounter(const SyncCounter &) = delete;
    SyncCounter &operator=(const SyncCounter &) = delete;

    // Flushes of any database file (the file, its log) since the counter was made or reset.
    int syncs() const;
    void reset();
};

} // namespace testing
