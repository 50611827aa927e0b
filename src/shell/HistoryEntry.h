#pragma once
// What the record-history window does with one entry, apart from showing it: its fields before
// and after side by side, and the two writes that take a record back to an earlier state (a
// removed row brought back, a change undone). Nothing here shows a message: the window words
// the outcome.

#include "store/History.h"
#include "store/Kinds.h"
#include "store/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace record_history {

// The entry of that id, nullopt when there is none.
store::Result<std::optional<store::history::Entry>> entryOf(qint64 id);

// One recorded column of an entry: its value before and after the write (a missing value, and
// the whole side of an add's before or a removal's after, as a null QVariant).
struct Field {
    QString column;
    QVariant before;
    QVariant after;
    bool changed = false; // a change's before and after differ
};
store::Result<QList<Field>> fieldsOf(const store::RecordKind &kind, const store::history::Entry &entry);

// Whether two values of a column are the same as stored: both missing, or equal numbers, or
// the same text exactly.
bool sameValue(const QVariant &left, const QVariant &right);
// A value as the window shows it ("" for a missing one).
QString shownValue(const QVariant &value);

// What an entry allows: a removal can be brought back and a change undone, of a record kind
// only (an account's password is never in the history, so its row cannot be made again).
enum class Restore { None, BringBack, Undo };
Restore restoreOf(const store::history::Entry &entry);

struct Restored {
    enum class Outcome {
        Done,         // the row is back as the entry holds it
        KeyTaken,     // bringing back: a row holds its key again; nothing was written
        NoRow,        // undoing: no row holds the key the change left; nothing was written
        SeveralRows,  // undoing: more than one row holds it; nothing was written
        ChangedSince, // undoing: the row no longer holds what the change wrote; nothing was written
    };
    Outcome outcome = Outcome::Done;
    // ChangedSince: the columns that differ, each with its value now and the one the change left.
    QList<Field> changedSince = {};
};

// Adds the removed row again, exactly as it was, unless its key is taken.
store::Result<Restored> bringBack(const store::RecordKind &kind, const store::history::Entry &entry);
// Puts the values before the change back, in one write transaction with the look at the row:
// only when the row still holds every value the change wrote.
store::Result<Restored> undo(const store::RecordKind &kind, const store::history::Entry &entry);

} // namespace record_history
