#pragma once
// A table as CSV, out and in. Table and column names come only from the record kinds'
// definitions; every value is bound.

#include "store/Result.h"

#include <QString>

// Writes TABLE of the current database as CSV to TARGET (a new file; empty: standard output).
// Profile is written without its password hashes. What was written, or why nothing was.
store::Result<QString> exportTable(const QString &table, const QString &target);

struct ImportOptions {
    bool skipBad = false; // write the good rows and list the bad ones
};

// Adds the rows of the CSV file SOURCE to TABLE, by the entry windows' rules. Every bad row is
// listed with its line and reason (BAD_ROWS); nothing is written while one is bad, unless
// skipBad. The summary, or why nothing was written.
store::Result<QString> importTable(const QString &table, const QString &source, ImportOptions options,
                                   QString &badRows);
