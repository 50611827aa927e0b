#pragma once
// CSV as RFC 4180 writes it: fields separated by commas, records ended by CRLF, a field in
// double quotes when it holds a comma, a quote, a line break or blanks at its ends, a quote
// inside written twice. A field that is empty and unquoted is a missing value; "" is the
// empty text, so a table's missing values and empty texts both come back as they were.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace csv {

// One record: a missing value is a null QVariant.
QByteArray record(const QVariantList &fields);

struct Record {
    int line = 0;          // the line the record starts on, counting from 1
    QVariantList fields;   // text, or null for an empty unquoted field
    QString problem;       // why the record could not be read; empty when it could
};

// Splits UTF-8 TEXT (a leading byte-order mark is skipped) into records. A record that cannot
// be read (a quote left open, text after a closing quote) carries its problem and the reading
// goes on at the next line.
QList<Record> parse(const QByteArray &text);

} // namespace csv
