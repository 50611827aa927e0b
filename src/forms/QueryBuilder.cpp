/*
 * Turns the texts and choices of a query window into store::Select values, or into nullopt when
 * they make no acceptable query. Category queries translate each condition into one filter test;
 * time queries build a single range test. The typed date parts are read in two ways: leadingNumber
 * is lenient and serves to compare dates, while invalidPart and dateOf accept plain numbers only
 * and decide whether a calendar day results.
 */
#include "forms/QueryBuilder.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace forms::query {
namespace {

// The value of a text that, trimmed, is a plain decimal number (leading zeros allowed), or -1.
// Numbers beyond any calendar part are all read as 100000.
int plainNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return -1;
    int number = 0;
    for (QChar c : trimmed) {
        // Signs and decimal points are refused too, so "-5" gives -1 and a negative result can
        // only mean "no number".
        if (c < u'0' || c > u'9')
            return -1;
        // The cap applies after every digit and keeps the product within int: "123456" reaches
        // 12345, then 123456, and is cut to 100000, which fails every range test in invalidPart.
        number = std::min(number * 10 + (c.unicode() - u'0'), 100000);
    }
    return number;
}

} // namespace

std::optional<Operator> operatorOf(const QString &text, bool likeRecognised)
{
    const QString trimmed = text.trimmed();
    if (trimmed == u"="_s)
        return Operator::Equals;
    if (likeRecognised && trimmed == u"like"_s)
        return Operator::Contains;
    return std::nullopt;
}

std::optional<store::Select> category(const QString &table, const QStringList &result, const QStringList &listed,
                                      const QList<Condition> &conditions, Join join, const store::SearchTable *search)
{
    if (conditions.isEmpty())
        return std::nullopt;
    // All columns are checked before the filter is built, so one unlisted column refuses the whole
    // query.
    for (const Condition &condition : conditions) {
        if (!listed.contains(condition.column))
            return std::nullopt;
    }
    store::Filter filter{{}, join};
    for (const Condition &condition : conditions) {
        switch (condition.op) {
        case Operator::Equals: filter.tests << store::Test::equals(condition.column, condition.value); break;
        case Operator::Contains:
            filter.tests << store::Test::contains(condition.column, condition.value, search);
            break;
        }
    }
    return store::Select{.table = table, .columns = result, .where = filter};
}

// A date column holds yyyy-MM-dd and is compared as stored; a text column's value counts as a
// day only as the store reads one (store::sql::dayOf).
std::optional<store::Select> timeRange(const store::RecordKind &kind, const QStringList &result,
                                       const QStringList &dateColumns, const QString &column, QDate from, QDate to)
{
    const store::Column *dateColumn = kind.column(column);
    // An invalid from- or to-date is refused as well, not only an unlisted or unknown column.
    if (!dateColumns.contains(column) || !dateColumn || !from.isValid() || !to.isValid())
        return std::nullopt;
    const bool textAsDay = dateColumn->type != store::ColumnType::Date;
    return store::Select{
        .table = kind.table, .columns = result, .where = {{store::Test::inRange(column, from, to, textAsDay)}}};
}

qint64 leadingNumber(const QString &text)
{
    qint64 number = 0;
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // Stops before the next step could overflow: at or below this limit, ten times the number
        // plus a digit of 9 still fits in qint64.
        if (number > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::numeric_limits<qint64>::max();
        number = number * 10 + (text.at(i).unicode() - u'0');
    }
    return number;
}

DatePart invalidPart(const QString &year, const QString &month, const QString &day)
{
    const int y = plainNumber(year);
    if (y < 1 || y > 9999)
        return DatePart::Year;
    const int m = plainNumber(month);
    if (m < 1 || m > 12)
        return DatePart::Month;
    // The day comes last because its upper limit depends on a valid year and month: 29 February
    // passes for 2024 but gives DatePart::Day for 2023.
    const int d = plainNumber(day);
    if (d < 1 || !QDate(y, m, d).isValid())
        return DatePart::Day;
    return DatePart::None;
}

QDate dateOf(const QString &year, const QString &month, const QString &day)
{
    if (invalidPart(year, month, day) != DatePart::None)
        return {};
    return {plainNumber(year), plainNumber(month), plainNumber(day)};
}

} // namespace forms::query
