// The file's dialect: an SQLite database, Information.mdb beside the program.
#include "store/Blanks.h"
#include "store/Connection.h"
#include "store/AccountStore.h"
#include "store/Dialect.h"
#include "store/StartupCheck.h"
#include "store/FileConnection.h"
#include "store/History.h"
#include "store/Indexes.h"
#include "store/SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

QString prefixed(const QString &prefix, const QStringList &columns)
{
    QStringList named;
    for (const QString &column : columns)
        named << prefix + column;
    return named.join(u", "_s);
}

// The search table reads its texts from the kind's table by row id (nothing is stored twice);
// the triggers hand it every insert, delete and update, old texts out and new ones in. It keeps
// for each trigram the rows and the columns that hold it, not where in them (detail=column),
// and not each row's lengths (columnsize=0, which only ranking reads): a "contains" asks for
// a column holding all of a text's trigrams. The older form kept both.
void addSearchTable(QList<SchemaObject> &all, const SearchTable &search)
{
    const QString columns = search.columns.join(u", "_s);
    const QString kept = search.positions ? QString() : u", detail=column, columnsize=0"_s;
    all << SchemaObject{u"table"_s, search.name,
                        u"CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='rowid', "
                        "tokenize='trigram'%4)"_s.arg(search.name, columns, search.table, kept),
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

// The moment of an entry in UTC and in the local time with its offset, read once per statement
// (SQLite's 'now' holds still for the whole of one), as a select's first two columns from the
// one-row table "moment".
const QString kMomentColumns =
    u"strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime') || "
    "(CASE WHEN moment.minutes < 0 THEN '-' ELSE '+' END) || printf('%02d:%02d', abs(moment.minutes) / 60, "
    "abs(moment.minutes) % 60)"_s;
const QString kMoment =
    u"(SELECT CAST(round((julianday('now', 'localtime') - julianday('now')) * 1440) AS INTEGER) AS minutes) AS moment"_s;
const QString kEntryColumns = u"INSERT INTO History (AtUtc, AtLocal, Account, Kind, Action, RowKey, Before, After)"_s;

// The guards: an entry is never changed, and removed only by a prune, which drops the removal's
// guard in its own transaction and puts it back before it commits.
const QString kKeptChange = u"History_kept_change"_s;
const QString kKeptRemoval = u"History_kept_removal"_s;
QString guardSql(const QString &name, const QString &event, const QString &why)
{
    return u"CREATE TRIGGER %1 BEFORE %2 ON History BEGIN SELECT RAISE(ABORT, '%3'); END"_s.arg(name, event, why);
}
QString removalGuardSql()
{
    return guardSql(kKeptRemoval, u"DELETE"_s,
                    u"The record history is kept as written: only velmora-admin history --prune removes old entries."_s);
}

// Whether DATABASE holds SEARCH and each of its triggers exactly as OBJECTS draws them: one
// missing trigger would let the search table fall behind the table, and a search table that
// misses a row would lose that row from the results.
bool holdsWhole(const QStringList &stored, const SearchTable &search, const QList<SchemaObject> &objects)
{
    bool any = false;
    for (const SchemaObject &object : objects) {
        if (!object.name.startsWith(search.name))
            continue;
        if (!stored.contains(object.type + u' ' + object.name + u' ' + object.sql))
            return false;
        any = true;
    }
    return any;
}

const SearchTable *searchTableIn(const QList<SearchTable> &tables, const QString &table)
{
    for (const SearchTable &search : tables) {
        if (search.table == table)
            return &search;
    }
    return nullptr;
}

class FileDialect final : public Dialect {
public:
    // Text columns compare without regard to letter case. Dates are yyyy-MM-dd text, and the
    // table refuses anything that is no calendar date (a "+0 days" step normalises 2004-02-31 to
    // 2004-03-02, so it no longer equals the value). Scores take numeric affinity, so "85" is
    // stored as the number 85; text that is no number stays text and the check refuses it.
    QString columnSql(const Column &column) const override
    {
        const QString &name = column.name;
        switch (column.type) {
        case ColumnType::Text: return u"%1 TEXT COLLATE NOCASE"_s.arg(name);
        case ColumnType::Date: return u"%1 TEXT CHECK (%1 IS NULL OR date(%1, '+0 days') IS %1)"_s.arg(name);
        case ColumnType::Score: return u"%1 NUMERIC CHECK (typeof(%1) IN ('integer', 'real', 'null'))"_s.arg(name);
        }
        return {};
    }

    QString termSql(const IndexTerm &term) const override
    {
        return term.trimmedCaseBlind ? trimmedSql(term.column) + u" COLLATE NOCASE"_s : term.column;
    }

    bool holds(const IndexDefinition &index) const override { return index.onFile; }

    QList<SchemaObject> indexObjects() const override
    {
        QList<SchemaObject> all;
        for (const IndexDefinition &index : indexModel()) {
            if (holds(index) && index.table != history::kTable)
                all << SchemaObject{u"index"_s, index.name, indexSql(index)};
        }
        for (const SearchTable &search : searchTables())
            addSearchTable(all, search);
        all << historyObjects();
        return all;
    }

    QList<SchemaObject> historyObjects() const override
    {
        QList<SchemaObject> all;
        all << SchemaObject{u"table"_s, history::kTable,
                            u"CREATE TABLE History (id INTEGER PRIMARY KEY, AtUtc TEXT NOT NULL, AtLocal TEXT NOT NULL, "
                            "Account TEXT NOT NULL, Kind TEXT NOT NULL, Action TEXT NOT NULL CHECK (Action IN ('add', "
                            "'change', 'remove', 'start', 'move')), RowKey TEXT, Before TEXT, After TEXT)"_s};
        for (const IndexDefinition &index : indexModel()) {
            if (holds(index) && index.table == history::kTable)
                all << SchemaObject{u"index"_s, index.name, indexSql(index)};
        }
        all << SchemaObject{u"trigger"_s, kKeptChange,
                            guardSql(kKeptChange, u"UPDATE"_s, u"The record history is kept as written: an entry is never changed."_s)};
        all << SchemaObject{u"trigger"_s, kKeptRemoval, removalGuardSql()};
        // Each kind's entries: the row's key and values as they are after the write (a removal:
        // as they were), and what they were before it.
        for (const RecordKind *kind : kinds::all()) {
            const auto entry = [&](const QString &action, const QString &event, const QString &keyOf,
                                   const QString &before, const QString &after) {
                const QString name = kind->indexStem + u"_history_"_s + action;
                // Put together by pieces: the moment's formats hold % signs of their own.
                all << SchemaObject{u"trigger"_s, name,
                                    u"CREATE TRIGGER "_s + name + u" AFTER "_s + event + u" ON "_s + kind->table +
                                        u" BEGIN "_s + kEntryColumns + u" SELECT "_s + kMomentColumns +
                                        u", velmora_account(), '"_s + kind->table + u"', '"_s + action + u"', "_s +
                                        historyKeySql(*kind, keyOf) + u", "_s + before + u", "_s + after + u" FROM "_s +
                                        kMoment + u"; END"_s};
            };
            const QString before = historyRowSql(*kind, u"old."_s);
            const QString after = historyRowSql(*kind, u"new."_s);
            entry(u"add"_s, u"INSERT"_s, u"new."_s, u"NULL"_s, after);
            entry(u"change"_s, u"UPDATE"_s, u"new."_s, before, after);
            entry(u"remove"_s, u"DELETE"_s, u"old."_s, before, u"NULL"_s);
        }
        return all;
    }

    QString historyRowSql(const RecordKind &kind, const QString &prefix) const override
    {
        // JSON holds no blob: one another program stored in a text column is written as SQLite
        // writes a blob's literal, x'...', so that the write still leaves its entry.
        QStringList pairs;
        for (const QString &name : history::recordedColumns(kind)) {
            const Column *column = kind.column(name);
            const QString value = prefix + name;
            pairs << u"'%1', "_s.arg(name) +
                         (column->type == ColumnType::Text
                              ? u"CASE WHEN typeof(%1) = 'blob' THEN 'x''' || hex(%1) || '''' ELSE %1 END"_s.arg(value)
                              : value);
        }
        return u"json_object(%1)"_s.arg(pairs.join(u", "_s));
    }
    QString historyKeySql(const RecordKind &kind, const QString &prefix) const override
    {
        return u"json_array(%1)"_s.arg(prefixed(prefix, kind.key));
    }
    // Both sides are written by json_object() and json_array(), so equal JSON is equal text.
    QString historySame(const QString &left, const QString &right) const override
    {
        return u"%1 IS %2"_s.arg(left, right);
    }
    QString historyText(const QString &column) const override { return column; }
    QString historyMarkerSql() const override
    {
        return kEntryColumns + u" SELECT "_s + kMomentColumns + u", velmora_account(), ?, ?, NULL, NULL, json(?) FROM "_s +
               kMoment;
    }
    QStringList historyUnguarded() const override { return {u"DROP TRIGGER "_s + kKeptRemoval}; }
    QStringList historyGuarded() const override { return {removalGuardSql()}; }

    // The search table in the current form, or else in the older one (a file not yet upgraded).
    const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table) const override
    {
        const SearchTable *current = searchTableOf(table);
        const SearchTable *older = searchTableIn(olderSearchTables(), table);
        if (!current && !older)
            return nullptr;
        const QString name = current ? current->name : older->name;
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.prepare(u"select type, name, sql from sqlite_master where name = ? or tbl_name = ?"_s);
        query.addBindValue(name);
        query.addBindValue(table);
        if (!query.exec())
            return nullptr;
        QStringList stored;
        while (query.next())
            stored << query.value(0).toString() + u' ' + query.value(1).toString() + u' ' + query.value(2).toString();
        if (current && holdsWhole(stored, *current, indexes()))
            return current;
        if (older && holdsWhole(stored, *older, olderSearchObjects()))
            return older;
        return nullptr;
    }

    QString trimmed(const QString &column) const override { return trimmedSql(column); }
    QString caseBlindEquals(const QString &expr) const override { return expr + u" COLLATE NOCASE = ?"_s; }
    QString exactEquals(const QString &expr) const override { return expr + u" COLLATE BINARY = ?"_s; }
    QString contains(const QString &column) const override
    {
        // The value is only ever text to search for: quotes, % and _ in it are plain characters.
        return u"(%1 <> '' and instr(lower(%1), lower(?)) > 0)"_s.arg(column);
    }
    QString dateRange(const QString &column) const override
    {
        // Stored dates are yyyy-MM-dd, so the text compares as the day does and an index serves it.
        return u"(%1 >= ? and %1 <= ?)"_s.arg(column);
    }
    QString dayOf(const QString &column) const override
    {
        // Trimmed, the text counts as a day only when date() reads it and its first ten characters
        // are that very yyyy-mm-dd: "2004-06-30" and "2004-06-30 16:30" are 30 June 2004, while
        // "2004-6-30", "2004-02-30" (which date() would move to March), a Julian day number such as
        // "2453158", "now" or "June 2004" are no day.
        const QString value = u"trim(%1)"_s.arg(column);
        const QString day = u"substr(%1, 1, 10)"_s.arg(value);
        return u"(case when date(%1) is not null and date(%2, '+0 days') = %2 then %2 end)"_s.arg(value, day);
    }
    QString rowId() const override { return u"rowid"_s; }

    bool pagesByRowId() const override { return true; }
    bool ordersTiesByRowId() const override { return false; }

    std::optional<Result<std::vector<qint64>>> listIds(const QSqlDatabase &database,
                                                        const Statement &statement) const override
    {
        SqliteFile file(database);
        if (!file.opened())
            return std::nullopt;
        SqliteStatement listing(file, statement.sql);
        if (auto bound = listing.bind(statement.values); !bound)
            return Result<std::vector<qint64>>(bound.failure());
        std::vector<qint64> ids;
        for (;;) {
            const auto row = listing.step();
            if (!row)
                return Result<std::vector<qint64>>(row.failure());
            if (!*row)
                return Result<std::vector<qint64>>(std::move(ids));
            ids.push_back(listing.int64(0));
        }
    }

    std::optional<Result<QStringList>> columnNames(const QSqlDatabase &database, const QString &sql) const override
    {
        SqliteFile file(database);
        if (!file.opened())
            return std::nullopt;
        SqliteStatement prepared(file, sql);
        if (!prepared.prepared())
            return Result<QStringList>(prepared.prepared().failure());
        return Result<QStringList>(prepared.columnNames());
    }

    QString listingFile(const QSqlDatabase &database) const override
    {
        const SqliteFile file(database);
        return file.opened() ? file.fileName() : QString();
    }

    int resultCodeOf(const QSqlError &error) const override
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        return ok ? (code & 0xff) : 0;
    }
    bool meansDamage(int code, const QString &text) const override
    {
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || text.contains(u"malformed"_s, Qt::CaseInsensitive);
    }
    // A unique key index refused the row (a file made before the keys were unique has none, and
    // there the duplicate test and the insert sharing one write transaction keep the key).
    bool meansKeyTaken(const QSqlError &error) const override
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        if (ok && code == SQLITE_CONSTRAINT_UNIQUE)
            return true;
        // Without extended result codes the primary one and SQLite's own words tell it.
        return ok && code == SQLITE_CONSTRAINT && error.databaseText().startsWith(u"UNIQUE constraint failed"_s);
    }
    void afterRefusal(const QSqlQuery &) const override {}

    // The page cache is the connection's own; 256 KiB of it.
    void keepSmallPageCache(const QSqlDatabase &database) const override
    {
        QSqlQuery(database).exec(u"PRAGMA cache_size = -256"_s);
    }

    // Qt's driver begins a deferred transaction, which takes the write lock only at its first
    // write: a test before it would see a moment that another copy's insert has since passed.
    QString beginWriteSql() const override { return u"BEGIN IMMEDIATE"_s; }

    Result<Opened> openConnection(bool own, const QString &ownName) const override
    {
        if (!own && fileConnectionsKept()) {
            const auto kept = keptFileConnection();
            if (!kept)
                return kept.failure();
            return Opened{*kept, true};
        }
        if (auto opened = openFileConnection(ownName); !opened)
            return opened.failure();
        return Opened{ownName, false};
    }
    void giveBack(const QString &) const override { returnKeptFileConnection(); }
    bool isReadOnly(const QSqlDatabase &database) const override { return SqliteFile(database).isReadOnly(); }

    QString connectionTarget() const override { return u"file:"_s + databasePath(); }
    QString whereTheRecordsAre() const override { return databasePath(); }
    std::optional<QString> lockedFile() const override { return databasePath(); }
    Diagnosis examine(int waitMs) const override { return examineFile(databasePath(), waitMs); }

    const AccountStore &accounts() const override { return fileAccountStore(); }
};

} // namespace

const Dialect &fileDialect()
{
    static const FileDialect dialect;
    return dialect;
}

const QList<SchemaObject> &olderSearchObjects()
{
    static const QList<SchemaObject> all = [] {
        QList<SchemaObject> drawn;
        for (const SearchTable &search : olderSearchTables())
            addSearchTable(drawn, search);
        return drawn;
    }();
    return all;
}

} // namespace store
