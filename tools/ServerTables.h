#pragma once
// What velmora-admin reads from the six tables on either engine to prove a copy complete: the
// rows in each table, and a digest of each table's contents that does not depend on the order
// the rows are read in.

#include "FileTables.h"
#include "store/Kinds.h"
#include "store/Result.h"

#include <QByteArray>
#include <QSqlDatabase>

// The number of rows in each of the six tables of DB, in the schema's order.
store::Result<TableCounts> countTableRows(QSqlDatabase &db);

// A SHA-256 over the sorted digests of KIND's rows in DB: each value as text, a score as the
// number it holds, so that a file and a server holding the same rows give the same digest.
store::Result<QByteArray> tableDigest(QSqlDatabase &db, const store::RecordKind &kind);

// The same digest of KIND's rows in the database FILE, read by the bytes SQLite holds: a text
// that is no UTF-8 gives another digest than any the server can hold.
store::Result<QByteArray> tableDigest(store::SqliteFile &file, const store::RecordKind &kind);

// How many of the six tables the current schema of the server connection DB holds.
store::Result<int> serverTablesPresent(QSqlDatabase &db);

// Each count as "Table N", for a message.
QString describeCounts(const TableCounts &counts);
