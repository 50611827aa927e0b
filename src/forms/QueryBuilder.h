#pragma once
// Turns the conditions of a query window into a query value (store/Query.h). Table and column
// names come only from the window's own lists; every value the user typed is bound; a column
// that is not in the list is refused before any query is made. No widgets here.

#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace forms::query {

enum class Operator {
    Equals,   // "=": the column equals the value, letter case ignored
    Contains, // "like": the column's text contains the value (letter case ignored)
};

// What an operator box says: "=" (after trimming) is an equality, exactly "like" a contains
// condition where the window recognises it, anything else (the empty text too) no condition.
std::optional<Operator> operatorOf(const QString &text, bool likeRecognised);

struct Condition {
    QString column;
    Operator op = Operator::Equals;
    QString value; // already trimmed
};

using Join = store::Filter::Join;

// The rows of TABLE that pass one or two conditions (two joined by JOIN). RESULT empty means
// every column. nullopt when a condition's column is not in LISTED. SEARCH, the table's search
// table where the file holds it, lets a contains condition read few rows; the rows are the
// same with or without it.
std::optional<store::Select> category(const QString &table, const QStringList &result,
                                         const QStringList &listed, const QList<Condition> &conditions,
                                         Join join = Join::And, const store::SearchTable *search = nullptr);

// The rows of KIND whose date COLUMN lies from FROM to TO, both days included. A date column
// holds yyyy-MM-dd and is compared as stored; a text column is compared as the day its text
// names: yyyy-mm-dd, alone or followed by a time of day, is that day, and any other text
// never lies in a range. nullopt when COLUMN is not one of DATECOLUMNS.
std::optional<store::Select> timeRange(const store::RecordKind &kind, const QStringList &result,
                                          const QStringList &dateColumns, const QString &column,
                                          QDate from, QDate to);

// The number a date box's text begins with after leading blanks; 0 when it begins with no
// digit (so an empty box counts as 0). Very long numbers stay very large.
qint64 leadingNumber(const QString &text);

// Which part of a typed year-month-day is no calendar date.
enum class DatePart { None, Year, Month, Day };
// The calendar date made of three box texts, each trimmed, that must be plain decimal
// numbers: a year 1 to 9999, a month 1 to 12, a day that the month has.
DatePart invalidPart(const QString &year, const QString &month, const QString &day);
QDate dateOf(const QString &year, const QString &month, const QString &day);

} // namespace forms::query
