/*
 * Reads the list of objects a database file holds and sorts its differences from the program's
 * model. readStoredSchema yields the whole list or a failure; compareSchema passes over what is
 * expected in it, puts each other object into just one of outdated, foreign, altered or rewritten,
 * and then lists absent model objects as missing. Names are matched in lower case, statements
 * through sameSql, which forgives letter case and spacing.
 */
#include "store/StoredSchema.h"

#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/SqliteFile.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// What SQLite makes and names itself: the indexes behind a table's UNIQUE or PRIMARY KEY (no
// statement of their own) and its sqlite_ tables (sqlite_sequence, sqlite_stat1, ...), whose
// prefix no statement may take.
bool madeBySqlite(const StoredObject &object)
{
    if (object.type == u"index"_s)
        return object.sql.isEmpty();
    return object.type == u"table"_s && object.name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive);
}

} // namespace

Result<QList<StoredObject>> readStoredSchema(SqliteFile &file)
{
    // The table list of SQLite's own is read once (as a join it would be read for every row).
    SqliteStatement listing(file, u"select type, name, tbl_name, sql, name in (select name from pragma_table_list "
                                  "where schema = 'main' and type = 'shadow') from sqlite_master"_s);
    if (!listing.prepared())
        return listing.prepared().failure();
    QList<StoredObject> all;
    for (;;) {
        // A failing step drops the rows gathered so far, so a partial list is never compared.
        const auto row = listing.step();
        if (!row)
            return row.failure();
        if (!*row)
            return all;
        all << StoredObject{listing.text(0), listing.text(1), listing.text(2), listing.text(3), listing.int64(4) == 1};
    }
}

SchemaComparison compareSchema(const QList<StoredObject> &stored)
{
    // The model's objects by name (SQLite's names ignore letter case).
    QHash<QString, const SchemaObject *> model;
    // The map points into the list indexes() returns, so that list must stay alive until the
    // comparison ends.
    for (const SchemaObject &object : indexes())
        model.insert(object.name.toLower(), &object);
    QHash<QString, bool> tables;
    for (const RecordKind *kind : kinds::all())
        tables.insert(kind->table.toLower(), true);
    // Indexes an older init made that upgrade drops once their successors exist.
    QHash<QString, bool> retired;
    for (const QString &name : retiredIndexes())
        retired.insert(name.toLower(), true);
    QHash<QString, const SchemaObject *> older;
    for (const SchemaObject &object : olderSearchObjects())
        older.insert(object.name.toLower(), &object);
    // The name alone does not make an object an older form: its type and statement must match too.
    const auto isOlder = [&](const StoredObject &object, const QString &key) {
        const SchemaObject *form = older.value(key);
        return form && form->type == object.type && sameSql(object.sql, form->sql);
    };

    SchemaComparison found;
    QHash<QString, bool> present;
    for (const StoredObject &object : stored) {
        const QString key = object.name.toLower();
        // Noted before any test below, so an object that differs from the model is not also
        // reported as missing.
        present.insert(key, true);
        if (madeBySqlite(object) || object.shadow)
            continue;
        // Tables pass by name alone; their columns are not compared here.
        if (object.type == u"table"_s && tables.contains(key))
            continue;
        if (object.type == u"index"_s && retired.contains(key))
            continue;
        const SchemaObject *ours = model.value(key);
        if (ours && ours->type == object.type && sameSql(object.sql, ours->sql))
            continue;
        if (isOlder(object, key)) {
            found.outdated << object.name;
            continue;
        }
        // A known name on another type is foreign too, such as a view named like one of the
        // model's indexes.
        if (!ours || ours->type != object.type) {
            found.foreign << describe(object);
            continue;
        }
        if (object.type == u"index"_s)
            found.altered << object.name;
        else
            found.rewritten << describe(object);
    }
    // Absent record tables are not reported here; examineSchema looks for them before it compares.
    for (const SchemaObject &object : indexes()) {
        if (!present.contains(object.name.toLower()))
            found.missing << object.name;
    }
    return found;
}

QString describe(const StoredObject &object)
{
    const bool ofTable = (object.type == u"trigger"_s || object.type == u"index"_s)
                         && object.table.compare(object.name, Qt::CaseInsensitive) != 0;
    return ofTable ? u"the %1 %2 on %3"_s.arg(object.type, object.name, object.table)
                   : u"the %1 %2"_s.arg(object.type, object.name);
}

QString normalisedSql(const QString &sql)
{
    // For example, "CREATE INDEX a ON t ( x , y )" becomes "create index a on t(x,y)".
    QString text = sql.simplified().toLower();
    static const QRegularExpression around(uR"(\s*([(),])\s*)"_s);
    text.replace(around, u"\\1"_s);
    return text;
}

bool sameSql(const QString &stored, const QString &drawn)
{
    return stored == drawn || normalisedSql(stored) == normalisedSql(drawn);
}

} // namespace store
