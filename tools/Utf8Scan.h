#pragma once
// Stored values that are not text in UTF-8: a blob, or a text whose bytes are no UTF-8. Qt's
// driver would hand them on as replacement characters, so a CSV or the server would get other
// text than the file holds; export, move-to-server and the check find them here instead, by
// their bytes as SQLite holds them.

#include "store/Kinds.h"
#include "store/Result.h"
#include "store/SqliteFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct sqlite3_stmt;

namespace utf8 {

// Whether BYTES are UTF-8 as a standard decoder takes it: no stray, overlong or cut-off
// sequence, no surrogate, nothing beyond U+10FFFF; and no NUL, which most readers of a text take
// for its end.
bool isUtf8(QByteArrayView bytes);
// The first bytes of BYTES in hex ("C3 28 FF"), "..." after the sixteenth.
QString hexOf(QByteArrayView bytes);

// One stored value that is not text in UTF-8.
struct ForeignValue {
    QString table;
    qint64 rowId = 0;
    QStringList key;  // the row's key values, as far as they are text (for a message)
    QString column;
    bool blob = false; // stored as a blob, not as text
    QByteArray bytes;
};
// "Class_Table row 3 (Grade "1A", Professional "Bio"), column Counsellors: the bytes C3 28 FF
// are no UTF-8 text".
QString describe(const ForeignValue &value, const store::RecordKind &kind);

// Column COLUMN of the row STATEMENT stands on: null, a number, or text; the value is not text
// in UTF-8 when FOREIGN is set, and its bytes are then in BYTES.
struct StoredValue {
    QVariant value;
    bool foreign = false;
    bool blob = false;
    QByteArray bytes;
};
StoredValue storedValue(sqlite3_stmt *statement, int column);

// The values of KIND's columns in FILE that are not text in UTF-8, in row order, at most LIMIT
// of them (LIMIT < 0: all).
store::Result<QList<ForeignValue>> valuesNotUtf8(store::SqliteFile &file, const store::RecordKind &kind,
                                                 int limit = -1);
// The same over every table of the schema.
store::Result<QList<ForeignValue>> valuesNotUtf8(store::SqliteFile &file, int limit = -1);

} // namespace utf8
