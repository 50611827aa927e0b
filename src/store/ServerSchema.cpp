#include "store/ServerSchema.h"

#include "store/Blanks.h"
#include "store/Database.h"
#include "store/Indexes.h"
#include "store/Kinds.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store::schema {
namespace {

// Text compares without regard to letter case in every script (a collation that is not
// deterministic: "Ä" equals "ä"). Dates are yyyy-MM-dd text that must name a day of the
// calendar; scores are numbers, so "abc" is refused as in the file.
QString columnSql(const Column &column)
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

QStringList kindSql(const RecordKind &kind)
{
    QStringList columns;
    for (const Column &column : kind.columns)
        columns << columnSql(column);
    QStringList all{u"CREATE TABLE %1 (%2)"_s.arg(kind.table, columns.join(u", "_s))};
    all << u"CREATE INDEX %1_key ON %2 (%3)"_s.arg(kind.indexStem, kind.table, kind.key.join(u", "_s));
    // The key rule held by the server: trimmed where the duplicate test trims, as typed
    // otherwise, letter case ignored either way by the columns' collation.
    QStringList unique;
    for (const QString &column : kind.key)
        unique << (kind.duplicateTest == KeyMatch::Trimmed ? sql::trimmed(column) : column);
    all << u"CREATE UNIQUE INDEX %1_keyUnique ON %2 (%3)"_s.arg(kind.indexStem, kind.table, unique.join(u", "_s));
    return all;
}

// The file's index on each column a query window compares, so that a query finding few rows
// reads few on the server too. A date column is compared bytewise there (store::sql::dateRange),
// and its index orders it so.
QStringList queriedColumnIndexes()
{
    static const QRegularExpression kPlain(uR"(^CREATE INDEX (\w+) ON (\w+) \((\w+)\)$)"_s);
    QStringList all;
    for (const SchemaObject &object : indexes()) {
        const auto match = kPlain.match(object.sql);
        if (object.type != u"index"_s || !match.hasMatch() || object.name.endsWith(u"_key"_s))
            continue;
        const QString table = match.captured(2);
        const QString column = match.captured(3);
        bool isDate = false;
        for (const RecordKind *kind : kinds::all()) {
            for (const Column &each : kind->columns)
                isDate = isDate || (kind->table == table && each.name == column && each.type == ColumnType::Date);
        }
        all << u"CREATE INDEX %1 ON %2 (%3%4)"_s.arg(object.name, table, column, isDate ? u" COLLATE \"C\""_s : QString());
    }
    return all;
}

} // namespace

QStringList serverStatements()
{
    QStringList all{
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
    for (const RecordKind *kind : kinds::all())
        all << kindSql(*kind);
    all << queriedColumnIndexes();
    return all;
}

Result<> createServerTables(QSqlDatabase &db, const QString &userName, const QString &passwordHash)
{
    QSqlQuery query(db);
    if (!query.exec(u"select count(*) from information_schema.tables where table_schema = current_schema() "
                    "and lower(table_name) in ('profile', 'class_table', 'student_records', 'curriculum_table', "
                    "'results_table', 'paying_table')"_s) ||
        !query.next())
        return Failure{reasonOf(query.lastError())};
    if (query.value(0).toInt() > 0)
        return Failure{u"The database already holds Velmora's tables; it is left as it is."_s};
    query.finish();
    if (!db.transaction())
        return Failure{reasonOf(db.lastError())};
    for (const QString &statement : serverStatements()) {
        if (!query.exec(statement)) {
            const QString reason = reasonOf(query.lastError());
            db.rollback();
            return Failure{reason};
        }
    }
    query.prepare(u"insert into Profile (tUser, tPassword, Status) values (?, ?, 'Administrator')"_s);
    query.addBindValue(userName);
    query.addBindValue(passwordHash);
    if (!query.exec()) {
        const QString reason = reasonOf(query.lastError());
        db.rollback();
        return Failure{reason};
    }
    query.finish();
    if (!db.commit())
        return Failure{reasonOf(db.lastError())};
    return {};
}

} // namespace store::schema
