/*
 * Builds SQL text with a placeholder for each value and collects the values beside it; nothing
 * here runs a statement. Values are bound by position, so a value list has to follow its
 * placeholders' order in the finished text. The delete, the count and the change share one key
 * condition and so select the same rows, while the duplicate test may also trim and ignore letter
 * case.
 */
#include "store/RecordStatements.h"

#include "store/Blanks.h"
#include "store/Engine.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace store::records {
namespace {

// "Col = ? and …" over the key columns, values as typed.
QString keyCondition(const RecordKind &kind, const QStringList &key, Statement &statement)
{
    // Appends to what the statement already holds, so values for placeholders earlier in the text
    // must be in before the call. A key list shorter than the kind's key binds a null string for
    // each column left over.
    QStringList conditions;
    for (qsizetype i = 0; i < kind.key.size(); ++i) {
        conditions << u"%1 = ?"_s.arg(kind.key[i]);
        statement.values << key.value(i);
        statement.columns << kind.key[i];
    }
    return conditions.join(u" and "_s);
}

} // namespace

Statement duplicateTest(const RecordKind &kind, const QStringList &key)
{
    // Both sides have to be trimmed alike: the column within the SQL expression, the value before
    // it is bound.
    const bool trimmed = kind.duplicateTest == KeyMatch::Trimmed;
    QStringList conditions;
    QVariantList values;
    for (qsizetype i = 0; i < kind.key.size(); ++i) {
        // The trimmed form is the expression the kind's trimmed-key index holds.
        conditions << (trimmed ? sql::caseBlindEquals(sql::trimmed(kind.key[i])) : kind.key[i] + u" = ?"_s);
        values << (trimmed ? trimBlanks(key.value(i)) : key.value(i));
    }
    return {u"select 1 from %1 where %2 limit 1"_s.arg(kind.table, conditions.join(u" and "_s)), values, kind.key};
}

Statement insert(const RecordKind &kind, const ColumnValues &values)
{
    QStringList columns;
    QStringList placeholders;
    Statement statement;
    for (const ColumnValue &value : values) {
        columns << value.column;
        placeholders << u"?"_s;
        statement.values << value.value;
        statement.columns << value.column;
    }
    statement.sql = u"insert into %1 (%2) values (%3)"_s.arg(kind.table, columns.join(u", "_s),
                                                             placeholders.join(u", "_s));
    return statement;
}

Statement removeByKey(const RecordKind &kind, const QStringList &key)
{
    Statement statement;
    const QString where = keyCondition(kind, key, statement);
    statement.sql = u"delete from %1 where %2"_s.arg(kind.table, where);
    return statement;
}

Statement countByKey(const RecordKind &kind, const QStringList &key)
{
    Statement statement;
    const QString where = keyCondition(kind, key, statement);
    statement.sql = u"select count(*) from %1 where %2"_s.arg(kind.table, where);
    return statement;
}

KeyedChange changeByKey(const RecordKind &kind, const ColumnValues &assignments, const QStringList &key)
{
    Statement statement;
    QStringList sets;
    for (const ColumnValue &assignment : assignments) {
        sets << u"%1 = ?"_s.arg(assignment.column);
        statement.values << assignment.value;
        statement.columns << assignment.column;
    }
    // The set clause comes first in the text, so the key's values follow the assigned ones:
    // columns A and B under key K bind a, b, k.
    const QString where = keyCondition(kind, key, statement);
    // With nothing assigned, only the key's values were collected, which is what the look-up's
    // placeholders need.
    if (sets.isEmpty()) {
        statement.sql = u"select 1 from %1 where %2 limit 1"_s.arg(kind.table, where);
        return {KeyedChange::Kind::LookUp, statement};
    }
    statement.sql = u"update %1 set %2 where %3"_s.arg(kind.table, sets.join(u", "_s), where);
    return {KeyedChange::Kind::Update, statement};
}

} // namespace store::records
