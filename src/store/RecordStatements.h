#pragma once
// The statements that write and look up one record of a kind, built in this one place from
// the kind's definition. Table and column names come only from the definition; every value is
// bound. store/KeyedWrites.h runs them, each with the look that guards it, in one transaction.

#include "store/Database.h"
#include "store/Kinds.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace store::records {

// A value for one column.
struct ColumnValue {
    QString column;
    QVariant value;
};
using ColumnValues = QList<ColumnValue>;

// A row holding the key KEY (the key columns' values, in the kind's key order), compared as
// the kind's duplicate test says: trimmed and letter case ignored, or as typed.
Statement duplicateTest(const RecordKind &kind, const QStringList &key);

// One new row of VALUES.
Statement insert(const RecordKind &kind, const ColumnValues &values);

// Deletes the rows whose key columns equal KEY as typed.
Statement removeByKey(const RecordKind &kind, const QStringList &key);

// The number of rows whose key columns equal KEY as typed (those removeByKey and changeByKey
// act on).
Statement countByKey(const RecordKind &kind, const QStringList &key);

// What "change the row with key KEY" comes to: an update of the assigned columns, or, when no
// column is to be written, only a look for the row (so the user can still be told that no row
// holds the key).
struct KeyedChange {
    enum class Kind { Update, LookUp };
    Kind kind;
    Statement statement; // an update (rows touched), or a select that finds the row
};
KeyedChange changeByKey(const RecordKind &kind, const ColumnValues &assignments, const QStringList &key);

} // namespace store::records
