#pragma once
// Every index of the delivered file, written down once: velmora-admin init creates them, upgrade
// adds those an older file lacks, check reports those missing or defined otherwise. They serve
// reading only: the program never creates one, and gives the same rows without them.
//
// Besides the plain indexes (each kind's key, and each column a query window compares), each
// kind has a text search index: a search table over the text and date columns its query window
// compares, split into trigrams, with three triggers that keep it equal to the table. A
// "contains" of three or more characters asks it for the few rows that may hold the text and
// tests only those.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace store {

struct RecordKind;

// One object of the schema as sqlite_master lists it.
struct SchemaObject {
    QString type; // "index", "table" (a search table) or "trigger"
    QString name;
    QString sql;  // the statement that creates it, as the file keeps it
    QString fill; // run once right after it is created, empty for none
};

// In creation order: a search table comes before its triggers.
const QList<SchemaObject> &indexes();

struct SearchTable {
    QString name;    // <stem>_search
    QString table;   // the kind's table
    QStringList columns;
};

// The kind's search table, or nullptr where no column of its query window takes one.
const SearchTable *searchTableOf(const QString &table);

// TABLE's search table when the open file holds it and its triggers as defined here; nullptr
// otherwise (a file made before they were added), and the query then reads every row.
const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table);

// Whether the search table can narrow a "contains" of VALUE: it finds texts of three or more
// characters.
bool narrows(const QString &value);
// "rowid in (select rowid from <search> where <search>.<column> match ?)", to be bound to
// phraseOf(value): the rows whose COLUMN may contain the value (every row that does, letter
// case ignored, and possibly a few more, which the plain condition beside it then leaves out).
QString narrowing(const SearchTable &search, const QString &column);
QString phraseOf(const QString &value);

} // namespace store
