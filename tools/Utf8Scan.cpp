/*
 * Finds stored values that are blobs or no valid UTF-8, working on SQLite's own statement so that
 * the bytes arrive unconverted. storedValue() sorts one column of the current row into a usable
 * value or foreign bytes, with isUtf8() judging the text. valuesNotUtf8() runs it over a table, or
 * over the schema's tables in turn under one shared limit, and keeps the row's key so that
 * describe() can name the row.
 */
#include "Utf8Scan.h"

#include "store/Errors.h"
#include "store/SqliteFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace utf8 {

bool isUtf8(QByteArrayView bytes)
{
    // A NUL is taken for the end of the text by most readers of it: no text holds one.
    if (bytes.contains('\0'))
        return false;
    // ASCII alone, the common case, needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return true;
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait for
    // the rest in a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // the decoding runs when its text is taken
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

QString hexOf(QByteArrayView bytes)
{
    constexpr qsizetype kShown = 16;
    QString text = QString::fromLatin1(bytes.first(std::min(bytes.size(), kShown)).toByteArray().toHex(' ').toUpper());
    return bytes.size() > kShown ? text + u" ..."_s : text;
}

QString describe(const ForeignValue &value, const store::RecordKind &kind)
{
    QStringList key;
    for (qsizetype i = 0; i < kind.key.size() && i < value.key.size(); ++i)
        key << u"%1 \"%2\""_s.arg(kind.key[i], value.key[i]);
    // A blob is told first, since its bytes may hold a NUL as well.
    const QString what = value.blob                 ? u"holds bytes, not text (%1)"_s.arg(hexOf(value.bytes))
                         : value.bytes.contains('\0') ? u"holds a NUL character (%1)"_s.arg(hexOf(value.bytes))
                                                     : u"holds bytes that are no UTF-8 text (%1)"_s.arg(hexOf(value.bytes));
    return u"%1 row %2 (%3), column %4 %5"_s.arg(value.table).arg(value.rowId).arg(key.join(u", "_s), value.column, what);
}

StoredValue storedValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return {QVariant(qlonglong(sqlite3_column_int64(statement, column)))};
    case SQLITE_FLOAT: return {QVariant(sqlite3_column_double(statement, column))};
    case SQLITE_TEXT: {
        // The text is fetched before its length: sqlite3_column_text() may convert the value, and
        // sqlite3_column_bytes() then counts the converted bytes, a NUL inside included.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const QByteArrayView bytes(text, sqlite3_column_bytes(statement, column));
        if (isUtf8(bytes))
            return {QVariant(QString::fromUtf8(bytes))};
        // Copied, because SQLite's pointer does not outlast the next step.
        return {{}, true, false, bytes.toByteArray()};
    }
    // What is left is a blob, which counts as foreign even when its bytes would read as UTF-8.
    default: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return {{}, true, true, QByteArray(data, sqlite3_column_bytes(statement, column))};
    }
    }
}

store::Result<QList<ForeignValue>> valuesNotUtf8(store::SqliteFile &file, const store::RecordKind &kind, int limit)
{
    const QStringList columns = kind.columnNames();
    store::SqliteStatement statement(file, u"select rowid, %1 from \"%2\" order by rowid"_s.arg(columns.join(u", "_s), kind.table));
    if (!statement.prepared())
        return statement.prepared().failure();
    QList<ForeignValue> found;
    while (limit < 0 || found.size() < limit) {
        const int rc = sqlite3_step(statement.handle());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return store::Failure{u"%1: %2"_s.arg(kind.table, store::reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(file.handle()))))};
        // One row may hold several such values, so the limit is tested here too and can end the
        // search in mid-row.
        for (int i = 0; i < columns.size() && (limit < 0 || found.size() < limit); ++i) {
            const StoredValue stored = storedValue(statement.handle(), i + 1);
            if (!stored.foreign)
                continue;
            ForeignValue value{kind.table, sqlite3_column_int64(statement.handle(), 0), {}, columns[i], stored.blob, stored.bytes};
            for (const QString &keyColumn : kind.key) {
                // The + 1 steps over the rowid. Each key column has to be among columnNames(): an
                // index of -1 would read the rowid instead.
                const StoredValue keyValue = storedValue(statement.handle(), int(columns.indexOf(keyColumn)) + 1);
                value.key << (keyValue.foreign ? hexOf(keyValue.bytes) : keyValue.value.toString());
            }
            found << value;
        }
    }
    return found;
}

store::Result<QList<ForeignValue>> valuesNotUtf8(store::SqliteFile &file, int limit)
{
    QList<ForeignValue> found;
    for (const store::RecordKind *kind : store::kinds::all()) {
        // Each table gets what is left of the limit: with 5 asked for and 3 found, the next may
        // give 2.
        const auto inTable = valuesNotUtf8(file, *kind, limit < 0 ? -1 : limit - int(found.size()));
        if (!inTable)
            return inTable.failure();
        found += *inTable;
        if (limit >= 0 && found.size() >= limit)
            break;
    }
    return found;
}

} // namespace utf8
