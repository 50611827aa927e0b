#pragma once
// The stored values of a file's text and date columns that are no valid UTF-8 text: bytes that
// no character is written as, or a NUL, which every reader of text takes for its end. Read as
// SQLite holds them, unconverted.

#include "store/Result.h"
#include "store/SqliteFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

struct BadText {
    QString table;
    QString column;
    qint64 rowId = 0;
};

// Whether BYTES are valid UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) with no NUL.
bool isValidText(QByteArrayView bytes);

// Every such value of the six tables' text and date columns, table by table in row order. A
// table or column the file lacks is passed over (check tells it apart).
store::Result<QList<BadText>> invalidTexts(store::SqliteFile &file);
