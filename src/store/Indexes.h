#pragma once
// Every index of the six tables, written down once as data: which columns (or expressions of
// them) each holds, whether it is unique, and which engine holds it. Each dialect draws them in
// its own terms (store/Dialect.h); nothing reads them back from SQL text. velmora-admin init
// creates them, upgrade adds those an older file lacks, check reports those missing or defined
// otherwise. They serve reading, and the unique key indexes hold the key rule on both engines:
// the program never creates one, and gives the same rows without them (a file made before the
// keys were unique keeps working as it did).
//
// Besides the plain indexes (each kind's key, and each column a query window compares), each
// kind whose query window offers "contains" has on the file a text search index: a search table
// over the text columns its query window compares, split into trigrams, with three triggers that
// keep it equal to the table. A "contains" of three or more characters asks it for the few rows
// that may hold the text and tests only those. The server has no search
// tables: there each of those columns has a trigram index of its text folded to small letters
// (pg_trgm's, over the same expression the "contains" test folds it with), which serves the same
// "contains" without any table of its own.

#include "store/Kinds.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace store {

// One column of an index: the column as it is, or trimmed of the blanks around it and compared
// without regard to letter case (the key as a duplicate test compares it).
struct IndexTerm {
    QString column;
    ColumnType type = ColumnType::Text;
    bool trimmedCaseBlind = false;
    bool folded = false; // folded to small letters as a "contains" folds it (a trigram index's)
};

struct IndexDefinition {
    QString name;
    QString table;
    QList<IndexTerm> terms;
    bool unique = false;
    bool onFile = true;   // the file holds it
    bool onServer = true; // the server holds it
    bool trigrams = false; // an index of its terms' trigrams (the server's, for "contains"), not of their order
};

// Every index, in creation order: each kind's key indexes, then the compared columns', then
// the server's trigram indexes, then the record history's (store/History.h).
const QList<IndexDefinition> &indexModel();

// The indexes an older file holds that the model no longer has, because another took their
// place: <stem>_keyTrimmed, the trimmed key of a file made before its keys were unique, now
// served by <stem>_keyUnique. Upgrade drops them once the unique index is there.
QStringList retiredIndexes();

// KIND's key as its entry window's duplicate test compares it: trimmed and case-blind where it
// trims, the columns as they are otherwise.
QList<IndexTerm> duplicateTestTerms(const RecordKind &kind);

// One object of the schema as the file's sqlite_master lists it.
struct SchemaObject {
    QString type; // "index", "table" (a search table, the history), "trigger"; on the server "function"
    QString name;
    QString sql;  // the statement that creates it, as the file keeps it
    QString fill; // run once right after it is created, empty for none
};

// The index model as the file holds it (fileDialect().indexObjects()), in creation order: a
// search table comes before its triggers, the history table before its indexes and triggers.
const QList<SchemaObject> &indexes();

struct SearchTable {
    QString name;    // <stem>_search
    QString table;   // the kind's table
    QStringList columns;
    // Whether it keeps where in its column each trigram stands, as the search tables of schema
    // versions 3 to 5 do (and a text is then asked for as one phrase). The current form keeps
    // only which columns hold a trigram: less than half the room, and a text is asked for as
    // all of its trigrams in the column.
    bool positions = false;
};

// The file's search tables, one for each kind whose query window offers "contains".
const QList<SearchTable> &searchTables();

// The kind's search table, or nullptr where its query window offers no "contains".
const SearchTable *searchTableOf(const QString &table);

// The search tables of schema versions 3 to 5: one for every kind, over the text and date
// columns its query windows compare, each trigram's positions kept. A file that holds them
// works as it did until velmora-admin upgrade rebuilds them in the current form.
const QList<SearchTable> &olderSearchTables();
// Those tables and their triggers as the file holds them (drawn by the file's dialect, as
// indexes() is), in creation order.
const QList<SchemaObject> &olderSearchObjects();

// TABLE's search table when the open database holds it and its triggers as defined here, in
// the current form or the older one; nullptr otherwise (a server, a file made before they were
// added, one that lost a trigger), and the query then reads every row.
const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table);

// Whether the search table can narrow a "contains" of VALUE: it finds texts of three or more
// characters.
bool narrows(const QString &value);
// "rowid in (select rowid from <search> where <search>.<column> match ?)", to be bound to
// matchOf(search, value): the rows whose COLUMN may contain the value (every row that does,
// letter case ignored, and possibly a few more, which the plain condition beside it then leaves
// out: in the current form, rows whose column holds each of the value's trigrams elsewhere).
QString narrowing(const SearchTable &search, const QString &column);
QString matchOf(const SearchTable &search, const QString &value);

} // namespace store
