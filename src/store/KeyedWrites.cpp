/*
 * Adds, changes and removes a record by its key, reporting what became of it as an outcome with a
 * row count and keeping database errors apart as failures. addKeyed, changeKeyed and removeKeyed
 * each begin a transaction before they look at the rows, and commit a write only when it concerned
 * exactly one row. Change and removal share keepIfOneRow for that decision; adding goes through
 * insertIfNew, which leaves the commit to its caller.
 */
#include "store/KeyedWrites.h"

using namespace Qt::Literals::StringLiterals;

namespace store::records {
namespace {

using Outcome = KeyedWrite::Outcome;

// A change or removal touched TOUCHED rows in TRANSACTION: kept when it was the one row,
// undone otherwise.
Result<KeyedWrite> keepIfOneRow(WriteTransaction &transaction, int touched)
{
    if (touched == 0)
        return KeyedWrite{Outcome::NoRow, 0};
    // The statement has already run when its count is known, so twins are undone here: a key held
    // by 2 rows gives SeveralRows with 2.
    if (touched > 1) {
        transaction.rollback();
        return KeyedWrite{Outcome::SeveralRows, touched};
    }
    if (auto committed = transaction.commit(); !committed)
        return committed.failure();
    return KeyedWrite{Outcome::Written, 1};
}

} // namespace

Result<KeyedWrite> insertIfNew(Connection &connection, const RecordKind &kind, const QStringList &key,
                               const ColumnValues &row)
{
    const auto held = connection.exists(duplicateTest(kind, key));
    if (!held)
        return held.failure();
    if (*held)
        return KeyedWrite{Outcome::KeyTaken, 0};
    if (const auto added = connection.execute(insert(kind, row)); !added) {
        if (added.keyTaken())
            return KeyedWrite{Outcome::KeyTaken, 0};
        return added.failure();
    }
    return KeyedWrite{Outcome::Written, 1};
}

Result<KeyedWrite> addKeyed(Connection &connection, const RecordKind &kind, const QStringList &key,
                            const ColumnValues &row)
{
    WriteTransaction transaction(connection);
    if (!transaction.begun())
        return transaction.begun().failure();
    const auto added = insertIfNew(connection, kind, key, row);
    // A taken key comes back as a successful result, so the outcome is tested as well as the error
    // before the commit.
    if (!added || added->outcome != Outcome::Written)
        return added;
    if (auto committed = transaction.commit(); !committed)
        return committed.failure();
    return added;
}

Result<KeyedWrite> changeKeyed(Connection &connection, const RecordKind &kind, const ColumnValues &assignments,
                               const QStringList &key)
{
    WriteTransaction transaction(connection);
    if (!transaction.begun())
        return transaction.begun().failure();
    const KeyedChange change = changeByKey(kind, assignments, key);
    // With nothing to assign, no statement reports touched rows, so a select counts them and the
    // count maps to the same outcomes: 0 is NoRow, 1 is Written though nothing was stored, 3 is
    // SeveralRows with 3.
    if (change.kind == KeyedChange::Kind::LookUp) {
        const auto counted = connection.select(countByKey(kind, key));
        if (!counted)
            return counted.failure();
        const int rows = counted->rows.isEmpty() ? 0 : counted->rows.first().value(0).toInt();
        return KeyedWrite{rows == 0 ? Outcome::NoRow : rows == 1 ? Outcome::Written : Outcome::SeveralRows, rows};
    }
    const auto touched = connection.execute(change.statement);
    if (!touched)
        return touched.failure();
    return keepIfOneRow(transaction, *touched);
}

Result<KeyedWrite> removeKeyed(Connection &connection, const RecordKind &kind, const QStringList &key)
{
    WriteTransaction transaction(connection);
    if (!transaction.begun())
        return transaction.begun().failure();
    const auto touched = connection.execute(removeByKey(kind, key));
    if (!touched)
        return touched.failure();
    return keepIfOneRow(transaction, *touched);
}

} // namespace store::records
