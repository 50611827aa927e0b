#pragma once
// CSV as RFC 4180 writes it: fields separated by commas, records ended by CRLF, a field in
// double quotes when it holds a comma, a quote, a line break or blanks at its ends, a quote
// inside written twice. A field that is empty and unquoted is a missing value; "" is the
// empty text, so a table's missing values and empty texts both come back as they were.
//
// A spreadsheet runs a cell that begins with "=", "+", "-", "@", a tab or a carriage return
// as a formula. Such a text is written with a "'" before it (guardFormula), which a
// spreadsheet shows as text, and read back without it (unguardFormula), so a table goes out
// and comes back equal; a text that reads wholly as a number ("-50") is written as it is.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace csv {

// One record: a missing value is a null QVariant.
QByteArray record(const QVariantList &fields);

// TEXT as a spreadsheet may open it: a "'" before a text that begins with a formula's first
// character after any number of "'", unless the text reads wholly as a number. The "'"s
// already there are counted in, so that unguardFormula gives TEXT back whatever it began with.
QString guardFormula(const QString &text);
// A field as it was before guardFormula: one "'" less before a formula's first character
// that follows one or more "'"; any other field as it is.
QString unguardFormula(const QString &field);

struct Record {
    int line = 0;          // the line the record starts on, counting from 1
    QVariantList fields;   // text, or null for an empty unquoted field
    QString problem;       // why the record could not be read; empty when it could
    // The first field whose bytes are no UTF-8 text (its index, -1 for none) and those bytes.
    qsizetype notUtf8Field = -1;
    QByteArray notUtf8Bytes;
};

// Splits TEXT (UTF-8; a leading byte-order mark is skipped) into records. A record that cannot
// be read (a quote left open, text after a closing quote, a field that is no UTF-8) carries its
// problem and the reading goes on at the next line.
QList<Record> parse(const QByteArray &text);

} // namespace csv
