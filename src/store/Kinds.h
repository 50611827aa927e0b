#pragma once
// Each record kind written down once: its table, its columns in table order with their types
// and the fixed lists their combo boxes offer, its key and how its duplicate test compares the
// key. The schema, the kind's windows and its report read these definitions.

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

enum class ColumnType {
    Text,  // compared without regard to letter case
    Date,  // yyyy-MM-dd text; the table refuses anything that is no calendar date
    Score, // a number; the table refuses text that is no number
};

// How an entry window's duplicate test compares the typed key with the stored keys.
enum class KeyMatch {
    Trimmed, // both sides without the blanks around them
    AsTyped, // the texts as typed against the values as stored
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    QStringList choices = {}; // the entries a combo box bound to the column offers
};

struct RecordKind {
    QString table;
    QString indexStem;   // names its indexes: <stem>_key, <stem>_keyTrimmed
    QList<Column> columns;
    QStringList key;     // the columns that together name one record
    // The columns its query windows let the user compare: each has an index of its own, and
    // the text and date ones make up its search table.
    QStringList queried = {};
    KeyMatch duplicateTest = KeyMatch::Trimmed;

    // The column of that name, or nullptr when the table has none.
    const Column *column(const QString &name) const;
    bool hasColumn(const QString &name) const { return column(name) != nullptr; }
    QStringList columnNames() const;
};

// NAME as the kinds spell it ("grade" gives "Grade"): a server hands back column names in its
// own letter case. A name no kind has is returned as it is.
QString canonicalColumn(const QString &name);

namespace kinds {

const RecordKind &accounts();
const RecordKind &classes();
const RecordKind &students();
const RecordKind &courses();
const RecordKind &results();
const RecordKind &payments();

// The six, in the order the schema creates their tables.
QList<const RecordKind *> all();

} // namespace kinds

} // namespace store
