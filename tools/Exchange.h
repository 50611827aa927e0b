#pragma once
// A table as CSV, out and in. Table and column names come only from the record kinds'
// definitions; every value is bound. Text goes through byte for byte or is refused: a stored
// value that is no UTF-8 text is not exported, a CSV field that is no UTF-8 is not imported.

#include "store/Result.h"

#include <QString>
#include <functional>

class QSqlDatabase;

struct ExportOptions {
    bool raw = false; // cells as stored, without the "'" before a formula's first character
};

// Writes TABLE of the current database as CSV to TARGET (a new file; empty: standard output).
// Profile is written without its password hashes. What was written, or why nothing was.
store::Result<QString> exportTable(const QString &table, const QString &target, ExportOptions options = {});

struct ImportOptions {
    bool skipBad = false; // write the good rows and list the bad ones
    bool raw = false;     // cells as they are: a leading "'" is kept (see csv::unguardFormula)
    // Runs on the import's own connection before its transaction begins; tests limit the file's
    // size or the wait for another program's lock with it.
    std::function<void(QSqlDatabase &)> prepareConnection = {};
};

// Adds the rows of the CSV file SOURCE to TABLE, by the entry windows' rules. Every bad row is
// listed with its line and reason (BAD_ROWS); nothing is written while one is bad, unless
// skipBad. A write the database refuses for another reason than the row (a full disk, a lock,
// damage) ends the import at once and nothing is written. The summary, or why nothing was written.
store::Result<QString> importTable(const QString &table, const QString &source, ImportOptions options,
                                   QString &badRows);

// "1 row", "N rows".
QString rowCount(qsizetype rows);
