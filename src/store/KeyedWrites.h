#pragma once
// The writes that act on a record by its key, each as one write transaction (store::
// WriteTransaction): the look for the key and the write that depends on it see one moment of the
// records, whoever else writes. Two copies of the program on one file, or seats on a server,
// adding the same key at the same moment store one row: the second waits for the first's
// transaction and then finds its row, and a unique key index refuses what the test did not see.
// A change or a removal whose key more than one row holds (a file made before its keys were
// unique may keep such twins) writes nothing and says how many rows hold it.
//
// Nothing here shows a message: the window (or the import) words what the outcome means.

#include "store/Connection.h"
#include "store/Kinds.h"
#include "store/RecordStatements.h"

#include <QStringList>

namespace store::records {

struct KeyedWrite {
    enum class Outcome {
        Written,     // the row was added, changed or removed
        KeyTaken,    // adding: a row already holds the key; nothing was written
        NoRow,       // changing or removing: no row holds the key; nothing was written
        SeveralRows, // changing or removing: more than one row holds the key; nothing was written
    };
    Outcome outcome = Outcome::Written;
    int rows = 0; // the rows that hold the key: 1 when written, the count for SeveralRows
};

// Inside a write transaction already begun on CONNECTION: adds ROW unless a row holds KEY (the
// key columns' values in the kind's key order) as the kind's duplicate test compares it. A
// unique index's refusal is KeyTaken too. For a caller that writes many rows in one transaction
// (an import): on the server a refused statement ends the whole transaction, so roll back on
// any failure.
Result<KeyedWrite> insertIfNew(Connection &connection, const RecordKind &kind, const QStringList &key,
                               const ColumnValues &row);

// The same in a transaction of its own, committed (on the disk) before it returns when the row
// was added.
Result<KeyedWrite> addKeyed(Connection &connection, const RecordKind &kind, const QStringList &key,
                            const ColumnValues &row);

// Writes ASSIGNMENTS into the one row whose key columns equal KEY as typed (changeByKey); with
// nothing to assign, only looks for that one row.
Result<KeyedWrite> changeKeyed(Connection &connection, const RecordKind &kind, const ColumnValues &assignments,
                               const QStringList &key);

// Removes the one row whose key columns equal KEY as typed (removeByKey).
Result<KeyedWrite> removeKeyed(Connection &connection, const RecordKind &kind, const QStringList &key);

} // namespace store::records
