#pragma once
// What velmora-admin's whole-file chores read from a database file through store::SqliteFile:
// the six tables' row counts that prove a copy complete, and whether a file is fit to use.

#include "store/Result.h"
#include "store/SqliteFile.h"

#include <QList>
#include <QString>

using store::SqliteFile;

// The number of rows in each of the six tables, in the schema's order.
struct TableCount {
    QString table;
    qint64 rows = 0;
    friend bool operator==(const TableCount &, const TableCount &) = default;
};
using TableCounts = QList<TableCount>;

// The six tables' row counts; a failure names a missing table.
store::Result<TableCounts> countRows(SqliteFile &file);
qint64 totalRows(const TableCounts &counts);

// The integrity check's findings, parted: what is broken in the file (pages, its structure),
// and the values that break a column rule (a date or score rule, a required value) in pages
// that read well. Only the first is damage.
struct Integrity {
    QStringList damage;
    QStringList ruleBreaks;
};
store::Result<Integrity> examineIntegrity(SqliteFile &file);

// Each table of the file (the six and any other, a search table's store too) with its rows
// and a digest of every value's storage class and bytes: equal digests, equal contents.
struct TableDigest {
    QString table;
    qint64 rows = 0;
    QByteArray digest;
    friend bool operator==(const TableDigest &, const TableDigest &) = default;
};
using TableDigests = QList<TableDigest>;
store::Result<TableDigests> digestTables(SqliteFile &file);
// The rows of the six tables among DIGESTS.
qint64 recordRows(const TableDigests &digests);

// Whether FILE holds the six tables, each with all its columns; the failure names what lacks.
store::Result<> hasTablesAndColumns(SqliteFile &file);

// Integrity check, then the six tables with their columns: what makes a file fit to use. Damage
// and values out of rule are told apart.
store::Result<> checkSound(SqliteFile &file);
// Whether FILE can be read whole: open, and no damage (values out of rule are no bar).
store::Result<Integrity> checkReadable(SqliteFile &file);
