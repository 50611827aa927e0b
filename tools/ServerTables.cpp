/*
 * Reads the record tables on a server or in an SQLite file and reduces them to values that can be
 * compared: row counts and one digest per table. Both tableDigest versions turn a value into
 * bytes, bind a row's values with rowDigest and combine the rows with digestOfRows. Equal contents
 * therefore give equal digests whichever engine held them, as long as both sides write a value the
 * same way. A read that fails partway returns a failure, not a digest of the rows read so far.
 */
#include "ServerTables.h"

#include "store/Database.h"
#include "store/SqliteFile.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

// The list follows the order of store::kinds::all(), so two lists can be compared directly with
// ==, as backup and restore do.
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

// The common text form of a value for both engines. A null becomes a one-byte mark, so it differs
// from an empty text, which has no bytes.
QByteArray valueText(const QVariant &value, store::ColumnType type)
{
    if (value.isNull())
        return QByteArrayLiteral("\x01");
    // Engines may hand over the same score as integer, floating number or text, so it goes through
    // a double: 7, 7.0 and "7.0" all give "7". Seventeen significant digits keep any two different
    // doubles apart. A score that is no number is taken as its text.
    if (type == store::ColumnType::Score) {
        bool number = false;
        const double held = value.toDouble(&number);
        if (number)
            return QByteArray::number(held, 'g', 17);
    }
    return value.toString().toUtf8();
}

// The digest of one row: each value's text with its length before it.
QByteArray rowDigest(const QList<QByteArray> &values)
{
    // The length keeps neighbouring values from running together: "ab", "c" is hashed as 2:ab1:c,
    // but "a", "bc" as 1:a2:bc.
    QCryptographicHash row(QCryptographicHash::Sha256);
    for (const QByteArray &text : values)
        row.addData(QByteArray::number(text.size()) + ':' + text);
    return row.result();
}

// The digest of a table: its rows' digests in sorted order, so the order they were read in
// does not count.
QByteArray digestOfRows(QList<QByteArray> rows)
{
    // Equal rows stay in the list, so a row held twice gives another digest than the same row held
    // once. The digests all have 32 bytes and need no length between them.
    std::sort(rows.begin(), rows.end());
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const QByteArray &row : rows)
        all.addData(row);
    return all.result();
}

} // namespace

store::Result<QByteArray> tableDigest(store::SqliteFile &file, const store::RecordKind &kind)
{
    // The loop below reads result column i with the type of kind.columns[i], so columnNames() must
    // list the columns in that same order.
    store::SqliteStatement read(file, u"select %1 from \"%2\""_s.arg(kind.columnNames().join(u", "_s), kind.table));
    if (!read.prepared())
        return read.prepared().failure();
    QList<QByteArray> rows;
    for (;;) {
        const int rc = sqlite3_step(read.handle());
        if (rc == SQLITE_DONE)
            break;
        // Anything but a row or the regular end stops the read, so a damaged or locked file cannot
        // pass as a shorter table.
        if (rc != SQLITE_ROW)
            return store::Failure{store::reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(file.handle())))};
        QList<QByteArray> values;
        for (int i = 0; i < kind.columns.size(); ++i) {
            // SQLite stores a type with each value, not just with the column, so the branch
            // follows what this row really holds.
            switch (sqlite3_column_type(read.handle(), i)) {
            case SQLITE_NULL: values << valueText({}, kind.columns[i].type); break;
            case SQLITE_INTEGER:
                values << valueText(qlonglong(sqlite3_column_int64(read.handle(), i)), kind.columns[i].type);
                break;
            case SQLITE_FLOAT: values << valueText(sqlite3_column_double(read.handle(), i), kind.columns[i].type); break;
            default: {
                // A text's bytes as stored, not as a decoder would read them.
                const auto *data = static_cast<const char *>(sqlite3_column_blob(read.handle(), i));
                // The size is asked for after the pointer, the order SQLite advises, and the bytes
                // are copied because the next step invalidates the pointer. The explicit size also
                // keeps zero bytes inside a text.
                const QByteArray bytes(data, sqlite3_column_bytes(read.handle(), i));
                // A score stored as text is still compared as a number, so "7.50" matches a
                // server's 7.5; other texts keep their exact bytes.
                values << (kind.columns[i].type == store::ColumnType::Score
                               ? valueText(QString::fromUtf8(bytes), kind.columns[i].type)
                               : bytes);
            }
            }
        }
        rows << rowDigest(values);
    }
    return digestOfRows(rows);
}

store::Result<QByteArray> tableDigest(QSqlDatabase &db, const store::RecordKind &kind)
{
    QSqlQuery query(db);
    // Has to be set before exec. The rows are read once from first to last, so Qt need not keep
    // them for going back.
    query.setForwardOnly(true);
    if (!query.exec(u"select %1 from %2"_s.arg(kind.columnNames().join(u", "_s), kind.table)))
        return store::Failure{store::reasonOf(query.lastError())};
    QList<QByteArray> rows;
    while (query.next()) {
        QList<QByteArray> values;
        for (int i = 0; i < kind.columns.size(); ++i)
            values << valueText(query.value(i), kind.columns[i].type);
        rows << rowDigest(values);
    }
    // next() returns false at the end and on an error alike; only this test tells a complete table
    // from a broken read.
    if (query.lastError().isValid())
        return store::Failure{store::reasonOf(query.lastError())};
    return digestOfRows(rows);
}

// Gives 0 for a database without the tables and a smaller number than the model's for a partial
// set, so callers can treat anything above 0 as occupied.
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
