#include "store/Indexes.h"

#include "store/Blanks.h"
#include "store/Engine.h"
#include "store/Kinds.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Key lookups, removals and edits use the plain key index; the trimmed duplicate tests use the
// expression index. Each grid is ordered by the first key column, rows that tie in it in the
// order they were stored: an index of that column alone holds exactly that order (a key of
// several columns orders ties by its other columns, and a sort to undo that takes most of a
// second at a million rows).
void addKeyIndexes(QList<SchemaObject> &all, const RecordKind &kind)
{
    all << SchemaObject{u"index"_s, kind.indexStem + u"_key"_s,
                        u"CREATE INDEX %1_key ON %2 (%3)"_s.arg(kind.indexStem, kind.table, kind.key.join(u", "_s))};
    if (kind.key.size() > 1)
        all << SchemaObject{u"index"_s, kind.indexStem + u"_order"_s,
                            u"CREATE INDEX %1_order ON %2 (%3)"_s.arg(kind.indexStem, kind.table, kind.key.first())};
    if (kind.duplicateTest == KeyMatch::Trimmed) {
        QStringList trimmed;
        for (const QString &column : kind.key)
            trimmed << trimmedSql(column) + u" COLLATE NOCASE"_s;
        all << SchemaObject{u"index"_s, kind.indexStem + u"_keyTrimmed"_s,
                            u"CREATE INDEX %1_keyTrimmed ON %2 (%3)"_s.arg(kind.indexStem, kind.table,
                                                                          trimmed.join(u", "_s))};
    }
}

// Each column a query window compares gets an index of its own (unless it already leads the
// key's), so an equality or a date range that matches few rows reads few however long the table.
void addColumnIndexes(QList<SchemaObject> &all, const RecordKind &kind)
{
    for (const QString &column : kind.queried) {
        Q_ASSERT_X(kind.hasColumn(column), "store::indexes", qPrintable(kind.table + u"."_s + column));
        if (!kind.hasColumn(column) || column == kind.key.value(0))
            continue;
        all << SchemaObject{u"index"_s, kind.indexStem + u"_"_s + column,
                            u"CREATE INDEX %1_%2 ON %3 (%2)"_s.arg(kind.indexStem, column, kind.table)};
    }
}

// Scores are numbers: a "contains" on one reads the table (their text is the number's).
SearchTable searchTableFor(const RecordKind &kind)
{
    SearchTable search{kind.indexStem + u"_search"_s, kind.table, {}};
    for (const QString &column : kind.queried) {
        const Column *found = kind.column(column);
        if (found && found->type != ColumnType::Score)
            search.columns << column;
    }
    return search;
}

const QList<SearchTable> &searchTables()
{
    static const QList<SearchTable> all = [] {
        QList<SearchTable> made;
        for (const RecordKind *kind : kinds::all()) {
            if (SearchTable search = searchTableFor(*kind); !search.columns.isEmpty())
                made << search;
        }
        return made;
    }();
    return all;
}

QString prefixed(const QString &prefix, const QStringList &columns)
{
    QStringList named;
    for (const QString &column : columns)
        named << prefix + column;
    return named.join(u", "_s);
}

// The search table reads its texts from the kind's table by row id (nothing is stored twice);
// the triggers hand it every insert, delete and update, old texts out and new ones in.
void addSearchTable(QList<SchemaObject> &all, const SearchTable &search)
{
    const QString columns = search.columns.join(u", "_s);
    all << SchemaObject{u"table"_s, search.name,
                        u"CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='rowid', "
                        "tokenize='trigram')"_s.arg(search.name, columns, search.table),
                        u"INSERT INTO %1 (%1) VALUES ('rebuild')"_s.arg(search.name)};
    const QString in = u"INSERT INTO %1 (rowid, %2) VALUES (new.rowid, %3);"_s.arg(search.name, columns,
                                                                                  prefixed(u"new."_s, search.columns));
    const QString out = u"INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, %3);"_s.arg(
        search.name, columns, prefixed(u"old."_s, search.columns));
    all << SchemaObject{u"trigger"_s, search.name + u"_insert"_s,
                        u"CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3 END"_s.arg(search.name, search.table, in)};
    all << SchemaObject{u"trigger"_s, search.name + u"_delete"_s,
                        u"CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3 END"_s.arg(search.name, search.table, out)};
    all << SchemaObject{u"trigger"_s, search.name + u"_update"_s,
                        u"CREATE TRIGGER %1_update AFTER UPDATE ON %2 BEGIN %3 %4 END"_s.arg(search.name, search.table,
                                                                                             out, in)};
}

} // namespace

const QList<SchemaObject> &indexes()
{
    static const QList<SchemaObject> all = [] {
        QList<SchemaObject> made;
        for (const RecordKind *kind : kinds::all())
            addKeyIndexes(made, *kind);
        for (const RecordKind *kind : kinds::all())
            addColumnIndexes(made, *kind);
        for (const SearchTable &search : searchTables())
            addSearchTable(made, search);
        return made;
    }();
    return all;
}

const SearchTable *searchTableOf(const QString &table)
{
    for (const SearchTable &search : searchTables()) {
        if (search.table == table)
            return &search;
    }
    return nullptr;
}

const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table)
{
    const SearchTable *search = searchTableOf(table);
    // A server keeps no search tables: its plain test is the only way there.
    if (!search || engine() != Engine::SQLite)
        return nullptr;
    // The search table and each of its triggers, as defined here: one missing trigger would
    // let the search table fall behind the table, and a search table that misses a row would
    // lose that row from the results.
    QSqlQuery query(database);
    query.setForwardOnly(true);
    query.prepare(u"select type, name, sql from sqlite_master where name = ? or tbl_name = ?"_s);
    query.addBindValue(search->name);
    query.addBindValue(search->table);
    if (!query.exec())
        return nullptr;
    QStringList stored;
    while (query.next())
        stored << query.value(0).toString() + u' ' + query.value(1).toString() + u' ' + query.value(2).toString();
    for (const SchemaObject &object : indexes()) {
        if (object.name.startsWith(search->name) &&
            !stored.contains(object.type + u' ' + object.name + u' ' + object.sql))
            return nullptr;
    }
    return search;
}

bool narrows(const QString &value) { return value.toUcs4().size() >= 3; }

QString narrowing(const SearchTable &search, const QString &column)
{
    return u"rowid in (select rowid from %1 where %1.%2 match ?)"_s.arg(search.name, column);
}

// One phrase of the search table's query language: the text in double quotes, a quote in it
// doubled, so that no character of it is read as an operator.
QString phraseOf(const QString &value)
{
    QString text = value;
    return u"\""_s + text.replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

} // namespace store
