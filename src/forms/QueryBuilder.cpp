#include "forms/QueryBuilder.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace forms::query {
namespace {

QString selectFrom(const QString &table, const QStringList &result)
{
    return u"select %1 from %2"_s.arg(result.isEmpty() ? u"*"_s : result.join(u", "_s), table);
}

// One condition with a placeholder for its value. A contains condition never matches a
// column that holds no value (instr() gives null) nor one that holds the empty text, so an
// empty value matches every non-empty text. instr() takes the value as plain text: quotes,
// % and _ in it are only characters.
QString conditionText(const Condition &condition)
{
    switch (condition.op) {
    case Operator::Equals: return u"%1 = ?"_s.arg(condition.column);
    case Operator::Contains:
        return u"(%1 <> '' and instr(lower(%1), lower(?)) > 0)"_s.arg(condition.column);
    }
    return {};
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
                                         Join join)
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
        parts << conditionText(condition);
        statement.values << condition.value;
    }
    const QString joined = parts.size() == 1 ? parts.first()
                           : u"(%1)"_s.arg(parts.join(join == Join::And ? u") and ("_s : u") or ("_s));
    statement.sql = u"%1 where %2"_s.arg(selectFrom(table, result), joined);
    return statement;
}

std::optional<store::Statement> timeRange(const QString &table, const QStringList &result,
                                          const QStringList &dateColumns, const QString &column,
                                          QDate from, QDate to)
{
    if (!dateColumns.contains(column) || !from.isValid() || !to.isValid())
        return std::nullopt;
    // date() reads the stored text as a calendar day: a day with a time of day still lies on
    // the to-day, and a text that is no date never lies in the range.
    return store::Statement{
        u"%1 where date(%2) >= ? and date(%2) <= ?"_s.arg(selectFrom(table, result), column),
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
