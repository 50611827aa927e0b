#pragma once
// Twins: rows of one table that hold one key as the entry windows' duplicate test compares it
// (trimmed and letter case ignored where the kind trims), which a file made before its keys were
// unique may keep. check names them; upgrade refuses to add the unique key indexes while any
// are left, and lists them so the office knows which rows to merge.

#include "store/Result.h"
#include "store/SqliteFile.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TwinRow {
    qint64 rowId = 0;
    QStringList key; // the key columns' values as stored
    friend bool operator==(const TwinRow &, const TwinRow &) = default;
};

// The rows of TABLE that share one key, in the order they were stored.
struct Twins {
    QString table;
    QStringList keyColumns;
    QList<TwinRow> rows;
    friend bool operator==(const Twins &, const Twins &) = default;
};

// Every set of twins in FILE, table by table in the schema's order, each set in key order. A
// row whose key lacks a value holds no key (the unique index lets such rows be). A table the
// file lacks, or one without its key columns, has none here (check tells of it otherwise).
store::Result<QList<Twins>> findTwins(store::SqliteFile &file);

// One line for a set: `Class_Table: 2 rows hold one key (Grade / Professional): row 3 "1A" /
// "Biology", row 9 " 1a " / "BIOLOGY"`.
QString describe(const Twins &twins);

// Refuses, listing every set (at most LIMIT lines, then how many more), when FILE holds twins.
store::Result<> refuseTwins(store::SqliteFile &file, qsizetype limit = 100);
