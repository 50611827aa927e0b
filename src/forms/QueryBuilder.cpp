#include "forms/QueryBuilder.h"

#include "store/Engine.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace forms::query {
namespace {

QString selectFrom(const QString &table, const QStringList &result)
{
    return u"select %1 from %2"_s.arg(result.isEmpty() ? u"*"_s : result.join(u", "_s), table);
}

// One condition with a placeholder for each of its values. A contains condition never
// matches a column that holds no value (instr() gives null) nor one that holds the empty text,
// so an empty value matches every non-empty text. instr() takes the value as plain text: quotes,
// % and _ in it are only characters. Where SEARCH serves the column, it first narrows the rows
// to those that may hold the text, and the same test then picks the very rows it picks alone.
store::Statement conditionOf(const Condition &condition, const store::SearchTable *search)
{
    switch (condition.op) {
    case Operator::Equals: return {u"%1 = ?"_s.arg(condition.column), {condition.value}};
    case Operator::Contains: {
        const QString contains = store::sql::contains(condition.column);
        if (search && search->columns.contains(condition.column) && store::narrows(condition.value))
            return {u"(%1 and %2)"_s.arg(contains, store::narrowing(*search, condition.column)),
                    {condition.value, store::phraseOf(condition.value)}};
        return {contains, {condition.value}};
    }
    }
    return {};
}

// The calendar day a column's value stands for, as yyyy-MM-dd text: a date column holds just
// that; a text column's value counts as a day only as the store reads one (store::sql::dayOf).
QString dayOf(const store::Column &column)
{
    if (column.type == store::ColumnType::Date)
        return column.name;
    return store::sql::dayOf(column.name);
}

// The value of a text that, trimmed, is a plain decimal number (leading zeros allowed), or -1.
// Numbers beyond any calendar part are all read as 100000.
int plainNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return -1;
    int number = 0;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return -1;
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

std::optional<store::Statement> category(const QString &table, const QStringList &result,
                                         const QStringList &listed, const QList<Condition> &conditions,
                                         Join join, const store::SearchTable *search)
{
    if (conditions.isEmpty())
        return std::nullopt;
    for (const Condition &condition : conditions) {
        if (!listed.contains(condition.column))
            return std::nullopt;
    }
    store::Statement statement;
    QStringList parts;
    for (const Condition &condition : conditions) {
        const store::Statement part = conditionOf(condition, search);
        parts << part.sql;
        statement.values << part.values;
    }
    const QString joined = parts.size() == 1 ? parts.first()
                           : u"(%1)"_s.arg(parts.join(join == Join::And ? u") and ("_s : u") or ("_s));
    statement.sql = u"%1 where %2"_s.arg(selectFrom(table, result), joined);
    return statement;
}

std::optional<store::Statement> timeRange(const store::RecordKind &kind, const QStringList &result,
                                          const QStringList &dateColumns, const QString &column,
                                          QDate from, QDate to)
{
    const store::Column *dateColumn = kind.column(column);
    if (!dateColumns.contains(column) || !dateColumn || !from.isValid() || !to.isValid())
        return std::nullopt;
    return store::Statement{
        u"%1 where %2"_s.arg(selectFrom(kind.table, result), store::sql::dateRange(dayOf(*dateColumn))),
        {from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)}};
}

qint64 leadingNumber(const QString &text)
{
    qint64 number = 0;
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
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
