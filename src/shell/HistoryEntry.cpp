/*
 * Reads history entries and takes a record back to the state an entry holds. An entry keeps its
 * key and its before and after sides as text, which the store's history functions turn into values
 * in the order of recordedColumns(); the code here relies on that order to pair values by
 * position. restoreOf() says which of the two writes suits an entry: bringBack() adds the row
 * again from the before side, while undo() first compares the row with the after side. Store
 * failures come back as a failed Result, and refusals such as a taken key as an Outcome.
 */
#include "shell/HistoryEntry.h"

#include "store/Connection.h"
#include "store/KeyedWrites.h"
#include "store/RecordStatements.h"

using namespace Qt::Literals::StringLiterals;

namespace record_history {
namespace {

namespace history = store::history;
using store::Failure;
using store::Result;
using store::records::ColumnValues;

bool isNumber(const QVariant &value)
{
    // Decided by the type held, not by the look of the value: the text "12" is not a number here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

QStringList keyTexts(const QVariantList &values)
{
    // Keys go to the keyed lookup and writes as text, the form in which a person types them.
    QStringList texts;
    for (const QVariant &value : values)
        texts << value.toString();
    return texts;
}

// The row whose key columns equal KEY as typed (as a keyed change finds it), in the recorded
// columns' order; every row that holds it.
Result<QList<QVariantList>> rowsWithKey(store::Connection &connection, const store::RecordKind &kind,
                                        const QStringList &key)
{
    // One test per key column, so the key must hold as many values, in the same order. The values
    // are bound to the placeholders; only table and column names go into the statement's text.
    QStringList tests;
    for (const QString &column : history::keyColumns(kind))
        tests << column + u" = ?"_s;
    const store::Statement statement{u"select %1 from %2 where %3"_s.arg(history::recordedColumns(kind).join(u", "_s),
                                                                         kind.table, tests.join(u" and "_s)),
                                     QVariantList(key.begin(), key.end())};
    auto rows = connection.select(statement);
    if (!rows)
        return rows.failure();
    return rows->rows;
}

// The entry's row values on one side (Before or After), which a removal or a change must have.
Result<ColumnValues> sideOf(const store::RecordKind &kind, const QString &json)
{
    auto values = history::rowValues(kind, json);
    if (!values)
        return values.failure();
    // Reading the text succeeded but that side is absent, as the before side of an add is. There
    // is nothing to write back, so this becomes a failure.
    if (!*values)
        return Failure{u"The history entry holds no values of the record."_s};
    return **values;
}

} // namespace

Result<std::optional<history::Entry>> entryOf(qint64 id)
{
    store::Connection connection;
    if (!connection.opened())
        return connection.opened().failure();
    const auto rows = connection.select(
        {u"select %1 from %2 where %3 = ?"_s.arg(history::selectList(), history::kTable, history::columns::kId), {id}});
    if (!rows)
        return rows.failure();
    const QList<history::Entry> entries = history::entriesOf(rows->rows);
    // No such entry is a successful, empty result, which the caller can tell from a failed read.
    if (entries.isEmpty())
        return std::optional<history::Entry>();
    return std::optional<history::Entry>(entries.first());
}

Result<QList<Field>> fieldsOf(const store::RecordKind &kind, const history::Entry &entry)
{
    const auto before = history::rowValues(kind, entry.before);
    if (!before)
        return before.failure();
    const auto after = history::rowValues(kind, entry.after);
    if (!after)
        return after.failure();
    QList<Field> fields;
    const QStringList columns = history::recordedColumns(kind);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        Field field{columns.at(i), *before ? (*before)->at(i).value : QVariant(),
                    *after ? (*after)->at(i).value : QVariant()};
        // Marked only when both sides exist, so an add or a removal shows its fields with none
        // marked as changed.
        field.changed = *before && *after && !sameValue(field.before, field.after);
        fields << field;
    }
    return fields;
}

bool sameValue(const QVariant &left, const QVariant &right)
{
    // A missing value equals only another missing one; missing against an empty text differs.
    if (left.isNull() || right.isNull())
        return left.isNull() == right.isNull();
    // One number is enough to compare by value: the integer 5 and the text "5.0" are the same. Two
    // texts "5" and "5.0" differ, and a number against "abc" falls through to the text comparison.
    if (isNumber(left) || isNumber(right)) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const double a = left.toDouble(&leftIsNumber);
        const double b = right.toDouble(&rightIsNumber);
        if (leftIsNumber && rightIsNumber)
            return a == b;
    }
    return left.toString() == right.toString();
}

QString shownValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
    // 0.30000000000000004.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

Restore restoreOf(const history::Entry &entry)
{
    // An unknown table gives null, and accounts are recognised by address, so both are refused
    // before the action is looked at. An add ends at the last return, with nothing to restore.
    const store::RecordKind *kind = store::kinds::byTable(entry.kind);
    if (!kind || kind == &store::kinds::accounts())
        return Restore::None;
    if (entry.action == history::actionName(history::Action::Remove))
        return Restore::BringBack;
    if (entry.action == history::actionName(history::Action::Change))
        return Restore::Undo;
    return Restore::None;
}

Result<Restored> bringBack(const store::RecordKind &kind, const history::Entry &entry)
{
    const auto key = history::keyValues(entry.rowKey);
    if (!key)
        return key.failure();
    const auto row = sideOf(kind, entry.before);
    if (!row)
        return row.failure();
    store::Connection connection;
    if (!connection.opened())
        return connection.opened().failure();
    const auto added = store::records::addKeyed(connection, kind, keyTexts(*key), *row);
    if (!added)
        return added.failure();
    // A taken key is an answer for the window to word, not a failure; the plain Restored{} below
    // means Done.
    if (added->outcome == store::records::KeyedWrite::Outcome::KeyTaken)
        return Restored{Restored::Outcome::KeyTaken};
    return Restored{};
}

// The look at the row and the write share one write transaction, so no other copy of the
// program can change the row between them; the write is the keyed change's own statement.
Result<Restored> undo(const store::RecordKind &kind, const history::Entry &entry)
{
    const auto key = history::keyValues(entry.rowKey);
    if (!key)
        return key.failure();
    const auto before = sideOf(kind, entry.before);
    if (!before)
        return before.failure();
    const auto after = sideOf(kind, entry.after);
    if (!after)
        return after.failure();
    store::Connection connection;
    if (!connection.opened())
        return connection.opened().failure();
    store::WriteTransaction transaction(connection);
    if (!transaction.begun())
        return transaction.begun().failure();
    const QStringList keyText = keyTexts(*key);
    // Fetching all matching rows, not just the first, lets none and several be told apart before
    // anything is written.
    const auto rows = rowsWithKey(connection, kind, keyText);
    if (!rows)
        return rows.failure();
    if (rows->isEmpty())
        return Restored{Restored::Outcome::NoRow};
    if (rows->size() > 1)
        return Restored{Restored::Outcome::SeveralRows};
    Restored differs{Restored::Outcome::ChangedSince};
    const QVariantList &now = rows->first();
    // rowsWithKey() selects the recorded columns in the order of the after side, so position i is
    // the same column in both. If the change wrote 10 and the row now holds 12, the field is
    // listed with 10 as before and 12 as after, and nothing is written.
    for (qsizetype i = 0; i < after->size(); ++i) {
        const QVariant &left = after->at(i).value;
        if (!sameValue(left, now.value(i)))
            differs.changedSince << Field{after->at(i).column, left, now.value(i), true};
    }
    if (!differs.changedSince.isEmpty())
        return differs;
    const auto change = store::records::changeByKey(kind, *before, keyText);
    const auto touched = connection.execute(change.statement);
    if (!touched)
        return touched.failure();
    // The write must touch exactly one row. Any other count is rolled back, then reported: 0 as
    // NoRow, 2 as SeveralRows.
    if (*touched != 1) {
        transaction.rollback();
        return Restored{*touched == 0 ? Restored::Outcome::NoRow : Restored::Outcome::SeveralRows};
    }
    if (auto committed = transaction.commit(); !committed)
        return committed.failure();
    return Restored{};
}

} // namespace record_history
