#include "store/RowReads.h"

#include "store/Dialect.h"
#include "store/Kinds.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace store::reads {

Result<std::vector<qint64>> listIds(const QSqlDatabase &database, const Statement &statement)
{
    // Through the connection's own handle where the dialect has one: no value made per id.
    if (auto listed = dialect().listIds(database, statement))
        return std::move(*listed);
    std::vector<qint64> ids;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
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
    if (auto names = dialect().columnNames(database, statement.sql))
        return std::move(*names);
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
        u"select %1, %2 from %3 where %1 in (%4)"_s.arg(dialect().rowId(), select.shown(), select.table, marks.join(u", "_s)),
        values};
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
    if (!dialect().ordersTiesByRowId() || !select)
        return query.statement();
    Select ordered = *select;
    const QString order = select->order.trimmed();
    ordered.order = (order.isEmpty() ? QString() : order + u", "_s) + dialect().rowId();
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
