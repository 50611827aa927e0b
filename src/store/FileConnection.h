#pragma once
// Connections to the database file, for store::Connection.

#include "store/Result.h"

#include <QString>

namespace store {

class SqliteFile;

// Adds and opens the connection NAME to the run's file (never creating it), with write-ahead
// logging, every commit flushed to the disk and a small log; the failure carries the
// database's reason.
Result<> openFileConnection(const QString &name);

// Makes sure FILE keeps write-ahead logging, which the program relies on (a grid's read never
// blocks a button's write), whatever mode the file was left in; a file that can only be read
// keeps its mode. The failure is FILE's (its errorCode() tells SQLite's code).
Result<> ensureWriteAheadLog(SqliteFile &file);

// The name of this thread's connection to the run's file, opened on first use and kept for the
// run: opening the file reads its whole schema and sets up its log, most of a click's work.
// Opened again when the run's file changed (another path, or another file at that path). Each
// call borrows it until returnKeptFileConnection().
Result<QString> keptFileConnection();

// A borrower of the kept connection is done with it. When none is left, a transaction left open
// is rolled back, so the next click starts outside it.
void returnKeptFileConnection();

// Closes this thread's kept connection: the next use opens the file afresh, as a new run
// would (for a file changed behind the program's back, such as a test's).
void closeKeptFileConnection();

// Whether a thread keeps its connection to the file (the default). velmora-admin opens one per
// step instead: its commands replace, restore and rewrite whole files.
void setFileConnectionsKept(bool kept);
bool fileConnectionsKept();

} // namespace store
