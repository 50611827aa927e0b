/*
 * Reduces a database to figures that can be set against another's: a row count and a content
 * digest per table. Table and column names come from store::kinds, so any two databases are
 * measured in the same order. A query that fails ends the function with its reason, and no partial
 * figures come back.
 */
#include "ServerTables.h"

#include "store/Database.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

store::Result<TableCounts> countTableRows(QSqlDatabase &db)
{
    TableCounts counts;
    QSqlQuery query(db);
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (!query.exec(u"select count(*) from %1"_s.arg(kind->table)) || !query.next())
            return store::Failure{store::reasonOf(query.lastError())};
        counts << TableCount{kind->table, query.value(0).toLongLong()};
    }
    return counts;
}

namespace {

// A null gives the byte 0x01 and empty text gives no bytes, so the two stay distinct. A score goes
// through a double with 17 significant digits, enough to tell any two doubles apart: 7.5 and the
// text "7.50" both give "7.5". A score that is no number keeps its text.
QByteArray valueText(const QVariant &value, store::ColumnType type)
{
    if (value.isNull())
        return QByteArrayLiteral("\x01");
    if (type == store::ColumnType::Score) {
        bool number = false;
        const double held = value.toDouble(&number);
        if (number)
            return QByteArray::number(held, 'g', 17);
    }
    return value.toString().toUtf8();
}

} // namespace

store::Result<QByteArray> tableDigest(QSqlDatabase &db, const store::RecordKind &kind)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(u"select %1 from %2"_s.arg(kind.columnNames().join(u", "_s), kind.table)))
        return store::Failure{store::reasonOf(query.lastError())};
    QList<QByteArray> rows;
    while (query.next()) {
        QCryptographicHash row(QCryptographicHash::Sha256);
        for (int i = 0; i < kind.columns.size(); ++i) {
            const QByteArray text = valueText(query.value(i), kind.columns[i].type);
            // The length in front keeps neighbouring values apart: "ab", "c" is fed as 2:ab1:c,
            // but "a", "bc" as 1:a2:bc.
            row.addData(QByteArray::number(text.size()) + ':' + text);
        }
        rows << row.result();
    }
    // next() returns false on an error as well as at the end; without this test a broken read
    // would pass for a shorter table.
    if (query.lastError().isValid())
        return store::Failure{store::reasonOf(query.lastError())};
    // Sorting removes the order of reading; duplicates stay in the list, so a row held twice still
    // counts twice.
    std::sort(rows.begin(), rows.end());
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const QByteArray &row : rows)
        all.addData(row);
    return all.result();
}

store::Result<int> serverTablesPresent(QSqlDatabase &db)
{
    QStringList names;
    for (const store::RecordKind *kind : store::kinds::all())
        names << u"'%1'"_s.arg(kind->table.toLower());
    QSqlQuery query(db);
    if (!query.exec(u"select count(*) from information_schema.tables where table_schema = current_schema() "
                    "and lower(table_name) in (%1)"_s.arg(names.join(u", "_s))) ||
        !query.next())
        return store::Failure{store::reasonOf(query.lastError())};
    return query.value(0).toInt();
}

QString describeCounts(const TableCounts &counts)
{
    QStringList parts;
    for (const TableCount &count : counts)
        parts << u"%1 %2"_s.arg(count.table).arg(count.rows);
    return parts.join(u", "_s);
}
