#include "store/Query.h"

#include "store/Engine.h"
#include "store/Indexes.h"

using namespace Qt::Literals::StringLiterals;

namespace store {

Test Test::equals(const QString &column, const QString &value) { return {Kind::Equals, column, {value}}; }

Test Test::contains(const QString &column, const QString &value, const SearchTable *search)
{
    Test test{Kind::Contains, column, {value}};
    if (search && search->columns.contains(column) && narrows(value)) {
        test.narrowedBy = search;
        test.values << matchOf(*search, value);
    }
    return test;
}

Test Test::inRange(const QString &column, QDate from, QDate to, bool textAsDay)
{
    Test test{Kind::InRange, column, {from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)}};
    test.textAsDay = textAsDay;
    return test;
}

Test Test::hasValue(const QString &column) { return {Kind::HasValue, column, {}}; }

Test Test::below(const QString &column, int limit)
{
    Test test{Kind::Below, column, {}};
    test.limit = limit;
    return test;
}

// A contains condition never matches a column that holds no value nor the empty text, and
// takes the value as plain text (quotes, % and _ are only characters). Narrowed, the search
// table first picks the rows that may hold the text, bound to the value as one phrase, and the
// same test then picks the very rows it picks alone.
Statement Test::sql() const
{
    switch (kind) {
    case Kind::Equals: return {u"%1 = ?"_s.arg(column), values};
    case Kind::Contains: {
        const QString test = sql::contains(column);
        if (narrowedBy)
            return {u"(%1 and %2)"_s.arg(test, narrowing(*narrowedBy, column)), values};
        return {test, values};
    }
    case Kind::InRange: return {sql::dateRange(textAsDay ? sql::dayOf(column) : column), values};
    case Kind::HasValue: return {column + u" is not null"_s, values};
    case Kind::Below: return {u"%1 < %2"_s.arg(column).arg(limit), values};
    }
    return {};
}

Statement Filter::sql() const
{
    if (tests.size() == 1)
        return tests.first().sql();
    Statement joined;
    QStringList parts;
    for (const Test &test : tests) {
        Statement part = test.sql();
        parts << part.sql;
        joined.values << part.values;
    }
    if (!parts.isEmpty())
        joined.sql = u"(%1)"_s.arg(parts.join(join == Join::And ? u") and ("_s : u") or ("_s));
    return joined;
}

QString Select::shown() const { return columns.isEmpty() ? u"*"_s : columns.join(u","_s); }

Statement Select::statement() const
{
    Statement statement{u"select %1 from %2"_s.arg(shown(), table), {}};
    if (!where.isEmpty()) {
        const Statement condition = where.sql();
        statement.sql += u" where "_s + condition.sql;
        statement.values = condition.values;
    }
    if (!order.isEmpty())
        statement.sql += u" order by "_s + order;
    return statement;
}

Statement Query::statement() const
{
    if (const Select *parts = select())
        return parts->statement();
    return std::get<Statement>(m_parts);
}

bool Query::isEmpty() const
{
    const auto *whole = std::get_if<Statement>(&m_parts);
    return whole && whole->sql.isEmpty();
}

} // namespace store
