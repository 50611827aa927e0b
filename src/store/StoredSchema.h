#pragma once
// What a database file's table list (sqlite_master) holds, set against what velmora-admin init
// makes: the six tables and the index model as the file's dialect draws it (store/Indexes.h).
// Start-up reads the list once and refuses objects the program did not make; check names every
// difference. The stored texts are compared with the drawn ones, never read back as SQL.

#include "store/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

class SqliteFile;

// One entry of the table list.
struct StoredObject {
    QString type;  // "table", "index", "trigger" or "view" (a search table is a "table")
    QString name;
    QString table; // the table it belongs to
    QString sql;   // its statement as the file keeps it; empty for one SQLite made itself
    bool shadow = false; // a table SQLite keeps for a virtual table (a search table's store)
};

// The file's table list, in one statement; SQLite itself tells which tables serve a virtual
// table.
Result<QList<StoredObject>> readStoredSchema(SqliteFile &file);

struct SchemaComparison {
    // Objects init does not make (tables, views, triggers, indexes), each named as describe() does.
    QStringList foreign;
    // init's triggers and search tables kept with another text: they act on the records as the
    // program does not expect, as a foreign one would.
    QStringList rewritten;
    // init's indexes kept with another definition (an older one, perhaps).
    QStringList altered;
    // The names of the index model's objects the file lacks; velmora-admin upgrade adds them.
    QStringList missing;
    // The names of the search tables and triggers in the form an older init made them
    // (store::olderSearchObjects()); they work as they did, and velmora-admin upgrade rebuilds them.
    QStringList outdated;

    // What start-up refuses: anything that may change records behind the program's back.
    QStringList notTheProgramsOwn() const { return foreign + rewritten; }
};

// STORED against the model. The six tables' own definitions are not compared here (check reads
// them column by column; an older init wrote them alike).
SchemaComparison compareSchema(const QList<StoredObject> &stored);

// "the trigger wipe on Class_Table", "the view Everything", "the table Notes".
QString describe(const StoredObject &object);

// A statement's text in one spelling: blanks run together, letters small, no blank beside a
// parenthesis or comma. Two definitions that differ only in layout compare equal.
QString normalisedSql(const QString &sql);
// Whether two statements' texts are the same but for layout.
bool sameSql(const QString &stored, const QString &drawn);

} // namespace store
