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

// Whether FILE holds the six tables, each with all its columns; the failure names what lacks.
store::Result<> hasTablesAndColumns(SqliteFile &file);

// Integrity check, then the six tables with their columns: what makes a file fit to use.
store::Result<> checkSound(SqliteFile &file);
