// The server's dialect: a PostgreSQL database that several office seats share.
#include "store/Blanks.h"
#include "store/AccountStore.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/StartupCheck.h"
#include "store/History.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Query.h"
#include "store/Connection.h"
#include "store/ServerConnection.h"
#include "store/ServerResult.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// The moment of an entry: in UTC, and in the session's own time zone with its offset.
const QString kAtUtc = u"to_char(statement_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"_s;
const QString kAtLocal = u"to_char(statement_timestamp(), 'YYYY-MM-DD\"T\"HH24:MI:SS.MSTZH:TZM')"_s;
const QString kEntryColumns = u"INSERT INTO History (AtUtc, AtLocal, Account, Kind, Action, RowKey, Before, After)"_s;

// The function that writes KIND's entries, with its owner's rights (the seats may not insert
// into the history themselves), naming the session's login role.
QString entryFunctionOf(const RecordKind &kind) { return u"velmora_history_"_s + kind.indexStem.toLower(); }

// A text folded to small letters by the case-blind collation's own rules (ICU's case mapping,
// whatever the database's locale: lower() follows the collation it is given), then compared
// bytewise. A "contains" and its trigram index fold alike, so that the index serves it.
QString folded(const QString &expr) { return u"(lower(%1 COLLATE velmora_nocase) COLLATE \"C\")"_s.arg(expr); }

// The bound value as a LIKE pattern that finds it anywhere: folded, its backslash, % and _ taken as
// plain characters.
QString anywherePattern()
{
    return u"('%' || replace(replace(replace(%1, '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%')"_s.arg(
        folded(u"CAST(? AS text)"_s));
}

class ServerDialect final : public Dialect {
public:
    // Text compares without regard to letter case in every script (a collation that is not
    // deterministic: "Ä" equals "ä"). Dates are yyyy-MM-dd text that must name a day of the
    // calendar; scores are numbers, so "abc" is refused as in the file.
    QString columnSql(const Column &column) const override
    {
        const QString &name = column.name;
        switch (column.type) {
        case ColumnType::Text: return u"%1 TEXT COLLATE velmora_nocase"_s.arg(name);
        case ColumnType::Date:
            // Exactly yyyy-MM-dd, and a day the calendar has.
            return u"%1 TEXT COLLATE velmora_nocase CHECK (%1 IS NULL OR (length(%1) = 10 AND "
                   "coalesce(velmora_day(%1) = %1 COLLATE \"C\", false)))"_s.arg(name);
        case ColumnType::Score: return u"%1 DOUBLE PRECISION"_s.arg(name);
        }
        return {};
    }

    // Letter case is ignored by the columns' own collation. A date column is compared bytewise
    // (dateRange()), and its index orders it so.
    QString termSql(const IndexTerm &term) const override
    {
        if (term.folded)
            return folded(term.column);
        if (term.trimmedCaseBlind)
            return trimmed(term.column);
        return term.type == ColumnType::Date ? term.column + u" COLLATE \"C\""_s : term.column;
    }

    bool holds(const IndexDefinition &index) const override { return index.onServer; }

    QList<SchemaObject> indexObjects() const override
    {
        QList<SchemaObject> all;
        for (const IndexDefinition &index : indexModel()) {
            if (holds(index) && index.table != history::kTable)
                all << SchemaObject{u"index"_s, index.name, index.trigrams ? trigramIndexSql(index) : indexSql(index)};
        }
        all << historyObjects();
        return all;
    }

    QList<SchemaObject> historyObjects() const override
    {
        QList<SchemaObject> all;
        all << SchemaObject{u"table"_s, history::kTable,
                            u"CREATE TABLE History (id bigserial PRIMARY KEY, AtUtc text COLLATE \"C\" NOT NULL, "
                            "AtLocal text NOT NULL, Account text NOT NULL, Kind text NOT NULL, Action text NOT NULL "
                            "CHECK (Action IN ('add', 'change', 'remove', 'start', 'move')), RowKey jsonb, Before jsonb, "
                            "After jsonb)"_s};
        // Whoever may write the tables may read the history (grant-seat grants it), never
        // change or remove an entry.
        all << SchemaObject{u"grant"_s, history::kTable, u"REVOKE ALL ON History FROM PUBLIC"_s};
        for (const IndexDefinition &index : indexModel()) {
            if (holds(index) && index.table == history::kTable)
                all << SchemaObject{u"index"_s, index.name, indexSql(index)};
        }
        // The owner's own changes are refused too; only a prune lifts the guard, in its transaction.
        all << SchemaObject{u"function"_s, u"velmora_history_kept"_s,
                            u"CREATE OR REPLACE FUNCTION velmora_history_kept() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                            "BEGIN RAISE EXCEPTION 'The record history is kept as written: an entry is never changed, "
                            "and only velmora-admin history --prune removes old ones.'; END $body$"_s};
        all << SchemaObject{u"trigger"_s, u"history_kept"_s,
                            u"CREATE TRIGGER history_kept BEFORE UPDATE OR DELETE ON History FOR EACH ROW "
                            "EXECUTE FUNCTION velmora_history_kept()"_s};
        all << SchemaObject{u"trigger"_s, u"history_kept_whole"_s,
                            u"CREATE TRIGGER history_kept_whole BEFORE TRUNCATE ON History FOR EACH STATEMENT "
                            "EXECUTE FUNCTION velmora_history_kept()"_s};
        QStringList functions{u"velmora_history_kept"_s};
        for (const RecordKind *kind : kinds::all()) {
            const QString function = entryFunctionOf(*kind);
            functions << function;
            const auto entry = [&](const QString &action, const QString &keyOf, const QString &before,
                                   const QString &after) {
                return kEntryColumns + u" VALUES ("_s + kAtUtc + u", "_s + kAtLocal + u", session_user, '"_s +
                       kind->table + u"', '"_s + action + u"', "_s + historyKeySql(*kind, keyOf) + u", "_s + before +
                       u", "_s + after + u");"_s;
            };
            const QString before = historyRowSql(*kind, u"OLD."_s);
            const QString after = historyRowSql(*kind, u"NEW."_s);
            all << SchemaObject{u"function"_s, function,
                                u"CREATE OR REPLACE FUNCTION "_s + function +
                                    u"() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $body$ BEGIN "
                                    "IF TG_OP = 'INSERT' THEN "_s + entry(u"add"_s, u"NEW."_s, u"NULL"_s, after) +
                                    u" ELSIF TG_OP = 'UPDATE' THEN "_s + entry(u"change"_s, u"NEW."_s, before, after) +
                                    u" ELSE "_s + entry(u"remove"_s, u"OLD."_s, before, u"NULL"_s) +
                                    u" END IF; RETURN NULL; END $body$"_s};
            all << SchemaObject{u"trigger"_s, kind->indexStem + u"_history"_s,
                                u"CREATE TRIGGER %1_history AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW "
                                "EXECUTE FUNCTION %3()"_s.arg(kind->indexStem, kind->table, function)};
        }
        // A function that runs with its owner's rights finds its tables in the schema it was made
        // in, and nowhere a caller could put others.
        all << SchemaObject{u"function"_s, u"velmora_history_path"_s,
                            u"DO $body$ DECLARE f text; BEGIN FOREACH f IN ARRAY ARRAY['"_s + functions.join(u"', '"_s) +
                                u"'] LOOP EXECUTE format('ALTER FUNCTION %I() SET search_path = %I, pg_temp', f, "
                                "current_schema()); END LOOP; END $body$"_s};
        return all;
    }

    QString historyRowSql(const RecordKind &kind, const QString &prefix) const override
    {
        QStringList pairs;
        for (const QString &column : history::recordedColumns(kind))
            pairs << u"'%1', %2%1"_s.arg(column, prefix);
        return u"jsonb_build_object(%1)"_s.arg(pairs.join(u", "_s));
    }
    QString historyKeySql(const RecordKind &kind, const QString &prefix) const override
    {
        QStringList columns;
        for (const QString &column : kind.key)
            columns << prefix + column;
        return u"jsonb_build_array(%1)"_s.arg(columns.join(u", "_s));
    }
    QString historySame(const QString &left, const QString &right) const override
    {
        return u"%1 IS NOT DISTINCT FROM %2"_s.arg(left, right);
    }
    QString historyText(const QString &column) const override { return u"CAST(%1 AS text)"_s.arg(column); }
    QString historyMarkerSql() const override
    {
        return kEntryColumns + u" VALUES ("_s + kAtUtc + u", "_s + kAtLocal +
               u", session_user, CAST(? AS text), CAST(? AS text), NULL, NULL, CAST(? AS jsonb))"_s;
    }
    QStringList historyUnguarded() const override { return {u"ALTER TABLE History DISABLE TRIGGER history_kept"_s}; }
    QStringList historyGuarded() const override { return {u"ALTER TABLE History ENABLE TRIGGER history_kept"_s}; }

    QStringList prelude() const override
    {
        return {
            // The trigram indexes' operator classes (a trusted extension: the database's owner
            // may create it). Once per database, where every schema's search path finds it.
            u"CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"_s,
            u"CREATE COLLATION IF NOT EXISTS velmora_nocase (provider = icu, locale = 'und-u-ks-level2', "
            "deterministic = false)"_s,
            // The day a text names: yyyy-mm-dd, optionally followed by a time; null for any other
            // text and for a day the calendar lacks (a cast would fail the whole statement).
            u"CREATE OR REPLACE FUNCTION velmora_day(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $body$ "
            "BEGIN "
            "IF t COLLATE \"C\" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}([ T][0-9]{2}:[0-9]{2}(:[0-9]{2}([.][0-9]+)?)?)?$' THEN "
            "RETURN to_char(make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int), 'YYYY-MM-DD'); "
            "END IF; "
            "RETURN NULL; "
            "EXCEPTION WHEN others THEN RETURN NULL; "
            "END $body$"_s,
        };
    }

    // A server keeps no search tables: its plain test is the only way there.
    const SearchTable *usableSearchTable(const QSqlDatabase &, const QString &) const override { return nullptr; }

    QString trimmed(const QString &column) const override
    {
        // The same blanks as a literal of their own: an index expression takes no parameter.
        return u"btrim(%1, %2)"_s.arg(column, blankCharactersLiteral());
    }
    // The server's text columns carry a case-blind collation of their own.
    QString caseBlindEquals(const QString &expr) const override { return expr + u" = ?"_s; }
    QString exactEquals(const QString &expr) const override { return expr + u" COLLATE \"C\" = ?"_s; }
    QString contains(const QString &column) const override
    {
        // A case-blind collation allows no substring search; the folded texts are compared
        // bytewise, as a pattern that the column's trigram index serves.
        return u"(%1 <> '' and %2 LIKE %3)"_s.arg(column, folded(column), anywherePattern());
    }
    QString dateRange(const QString &column) const override
    {
        return u"(%1 COLLATE \"C\" >= ? and %1 COLLATE \"C\" <= ?)"_s.arg(column);
    }
    QString dayOf(const QString &column) const override
    {
        // A function of the schema's own reads the day (a day that the calendar does not have is
        // no day there, where a plain cast would fail the whole statement).
        return u"velmora_day(btrim(%1))"_s.arg(column);
    }
    QString rowId() const override { return u"ctid"_s; }

    // No row ids to read by: every statement is read by position, ties kept in their places by
    // the row identity (the server promises no order of its own).
    bool pagesByRowId() const override { return false; }
    bool ordersTiesByRowId() const override { return true; }
    std::optional<Result<std::vector<qint64>>> listIds(const QSqlDatabase &, const Statement &) const override
    {
        return std::nullopt;
    }
    // The columns of a select, read from it limited to no row: the server's driver reads a
    // result whole, which for a statement over a million rows is most of a second.
    std::optional<Result<QStringList>> columnNames(const QSqlDatabase &database, const QString &sql) const override
    {
        // A statement with values to bind is run with them (its rows are then few, an index's).
        if (!sql.trimmed().startsWith(u"select"_s, Qt::CaseInsensitive) || sql.contains(u'?'))
            return std::nullopt;
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!run(query, {u"select * from (%1) as probe limit 0"_s.arg(sql), {}}))
            return std::nullopt; // run as it stands, where its own failure is told
        QStringList names;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            names << canonicalColumn(record.fieldName(i));
        return names;
    }
    // A select in its kind's key order (or in none) is read by that key: rows that tie in the
    // order column come in the order of the rest of the key, which the key's index holds and
    // which stays with a row when its other columns change (its ctid does not). The unique index
    // makes the key name one row; a row without a key value could not be sought past.
    QStringList seekKey(const QSqlDatabase &database, const Select &select) const override
    {
        const RecordKind *kind = kinds::byTable(select.table);
        const QString order = select.order.trimmed();
        if (!kind || kind->key.isEmpty() || (!order.isEmpty() && order.compare(kind->key.first(), Qt::CaseInsensitive) != 0))
            return {};
        QStringList missing;
        for (const QString &column : kind->key)
            missing << column + u" is null"_s;
        QSqlQuery query(database);
        query.setForwardOnly(true);
        const Statement check{u"select exists (select 1 from pg_indexes where schemaname = current_schema() and "
                              "indexname = ?) and not exists (select 1 from %1 where %2)"_s.arg(kind->table,
                                                                                             missing.join(u" or "_s)),
                              {(kind->indexStem + u"_keyUnique"_s).toLower()}};
        if (!run(query, check) || !query.next() || !query.value(0).toBool())
            return {};
        return kind->key;
    }
    QString listingFile(const QSqlDatabase &) const override { return {}; }

    // Qt's driver writes a bound value into the statement's text; this result sends it as a parameter.
    QSqlResult *boundResult(const QSqlDriver *driver) const override { return newServerResult(driver); }

    // A server's codes are SQLSTATEs, which mean something else; it reports no damaged file.
    int resultCodeOf(const QSqlError &) const override { return 0; }
    bool meansDamage(int, const QString &) const override { return false; }
    // 23505: unique_violation.
    bool meansKeyTaken(const QSqlError &error) const override { return error.nativeErrorCode() == u"23505"_s; }
    void afterRefusal(const QSqlQuery &query) const override
    {
        // A server connection that was lost (the server restarted, or its administrator ended
        // the session) is opened again at once, so the next click reaches the server; the
        // driver itself may not know. SQLSTATE class 08 (connection exception) and 57P (the
        // server shut down or ended the session) say so; no SQLSTATE at all is the client's
        // own failure, which a ping tells apart. A refusal inside a transaction is none of
        // these (a ping there would be refused too).
        if (!query.driver())
            return;
        const QSqlError error = query.lastError();
        const QString state = error.nativeErrorCode();
        bool lost = error.type() == QSqlError::ConnectionError || state.startsWith(u"08"_s) || state.startsWith(u"57P"_s);
        if (!lost && state.isEmpty()) {
            const QSqlDriver *driver = query.driver();
            lost = !driver->isOpen() || driver->isOpenError() ||
                   !QSqlQuery(driver->createResult()).exec(u"select 1"_s);
        }
        if (lost)
            serverConnectionLost(query.driver());
    }

    // The server connection is this thread's kept one; every Connection only borrows it.
    Result<Opened> openConnection(bool, const QString &) const override
    {
        const auto kept = keptServerConnection();
        if (!kept)
            return kept.failure();
        return Opened{*kept, true};
    }
    void giveBack(const QString &) const override {}
    bool isReadOnly(const QSqlDatabase &) const override { return false; }

    QString connectionTarget() const override
    {
        const ServerSettings &at = server();
        return u"server:%1:%2/%3/%4/%5"_s.arg(at.host).arg(at.port).arg(at.name, at.user, at.schema);
    }
    QString whereTheRecordsAre() const override
    {
        const ServerSettings &at = server();
        if (at.name.isEmpty() && !at.service.isEmpty())
            return u"the database of the service %1"_s.arg(at.service);
        // Where libpq goes: the settings and variables resolved (store::serverFromSettings()),
        // or its defaults, this computer's server through its socket and the port 5432.
        const QString port = QString::number(at.port > 0 ? at.port : 5432);
        if (at.host.isEmpty())
            return u"the database %1 on this computer's server (its local socket, port %2)"_s.arg(at.name, port);
        return u"the database %1 on the server %2, port %3"_s.arg(at.name, at.host, port);
    }
    // Records on a server are never replaced by a restore of a file: nothing to hold.
    std::optional<QString> lockedFile() const override { return std::nullopt; }
    Diagnosis examine(int) const override
    {
        if (const auto reached = checkServerDatabase(); !reached)
            return {Problem::ServerRefused, reached.reason()};
        return {};
    }

    const AccountStore &accounts() const override { return serverAccountStore(); }

private:
    // "CREATE INDEX <name> ON <table> USING gin (<term> gin_trgm_ops, ...)".
    QString trigramIndexSql(const IndexDefinition &index) const
    {
        QStringList terms;
        for (const IndexTerm &term : index.terms)
            terms << termSql(term) + u" gin_trgm_ops"_s;
        return u"CREATE INDEX %1 ON %2 USING gin (%3)"_s.arg(index.name, index.table, terms.join(u", "_s));
    }
};

} // namespace

const Dialect &serverDialect()
{
    static const ServerDialect dialect;
    return dialect;
}

} // namespace store
