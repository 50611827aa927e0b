#include "store/RowReads.h"

#include "store/Engine.h"
#include "store/Kinds.h"
#include "store/SqliteStatement.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace store::reads {

Result<std::vector<qint64>> listIds(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    std::vector<qint64> ids;
    if (sqlite3 *db = sqliteHandleOf(database)) {
        RawStatement statement(db, sql);
        if (auto failed = statement.failure())
            return *failed;
        if (auto bound = statement.bind(values); !bound)
            return Failure{bound.reason()};
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(statement.get(), 0));
        if (rc != SQLITE_DONE)
            return Failure{reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(db)))};
        return ids;
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, {sql, values}); !ran)
        return Failure{ran.reason()};
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return ids;
}

Result<qint64> countOf(const QSqlDatabase &database, const Statement &statement)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    if (!query.next())
        return Failure{query.lastError().isValid() ? reasonOf(query.lastError()) : u"The rows could not be counted."_s};
    return query.value(0).toLongLong();
}

Result<QStringList> columnsOf(const QSqlDatabase &database, const Statement &statement)
{
    if (sqlite3 *db = sqliteHandleOf(database)) {
        RawStatement prepared(db, statement.sql);
        if (auto failed = prepared.failure())
            return *failed;
        return prepared.columnNames();
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << canonicalColumn(record.fieldName(i));
    return names;
}

Result<QList<QVariantList>> rowsWithIds(const QSqlDatabase &database, const Select &select, int width,
                                        const std::vector<qint64> &ids)
{
    QList<QVariantList> rows;
    if (ids.empty())
        return rows;
    QStringList marks(qsizetype(ids.size()), u"?"_s);
    QVariantList values;
    values.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        values << id;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const Statement statement{
        u"select rowid, %1 from %2 where rowid in (%3)"_s.arg(select.shown(), select.table, marks.join(u", "_s)), values};
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    QHash<qint64, QVariantList> byId;
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i + 1);
        byId.insert(query.value(0).toLongLong(), std::move(row));
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    query.finish();
    for (const qint64 id : ids)
        rows << byId.value(id, QVariantList(width));
    return rows;
}

// A server's rows come back in no promised order, and rows that tie in the select's order may
// change places between two reads; its row identity breaks the ties (the order the rows were
// stored in). A statement quoted whole is read as it stands.
Statement positioned(const Query &query)
{
    const Select *select = query.select();
    if (engine() != Engine::PostgreSQL || !select)
        return query.statement();
    Select ordered = *select;
    const QString order = select->order.trimmed();
    ordered.order = (order.isEmpty() ? QString() : order + u", "_s) + sql::rowId();
    return ordered.statement();
}

Result<QList<QVariantList>> rowsAt(const QSqlDatabase &database, const Statement &positioned, int width, int first,
                                   int count)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    QVariantList values = positioned.values;
    values << count << first;
    if (auto ran = run(query, {u"select * from (%1) as paged limit ? offset ?"_s.arg(positioned.sql), values}); !ran)
        return Failure{ran.reason()};
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i);
        rows << row;
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return rows;
}

} // namespace store::reads
