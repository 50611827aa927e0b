#pragma once
// What a record kind is: its table, its columns in table order with their types, rules and the
// fixed lists their combo boxes offer, its key and how its duplicate test compares the key, the
// columns its query windows compare, how a sample row is made. Each kind is defined once, in
// its own folder, and registered in src/kinds/Registry.cpp; the schema on both engines, the
// indexes, the windows, sample data and CSV exchange read the registered list.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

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
    bool required = false;     // an entry refuses it blank (empty or only blanks, store/Blanks.h)
    bool remarksBlank = false; // an exactly empty value is stored as one blank
    bool secret = false;       // never leaves its table: the record history holds no value of it
};

struct RecordKind {
    QString table;
    QString indexStem;   // names its indexes: <stem>_key, <stem>_keyUnique
    QList<Column> columns;
    QStringList key;     // the columns that together name one record
    // The columns its query windows let the user compare: each has an index of its own, and
    // the text ones make up its search table where its query window offers "contains".
    QStringList queried = {};
    bool containsOffered = true; // its query window takes "like" as an operator
    KeyMatch duplicateTest = KeyMatch::Trimmed;
    // The I-th fictitious row (made-up names and numbers, never real people's), its values in
    // column order; a kind without one gets no sample rows.
    std::function<QVariantList(int i)> sampleRow = {};

    // The column of that name, or nullptr when the table has none.
    const Column *column(const QString &name) const;
    bool hasColumn(const QString &name) const { return column(name) != nullptr; }
    QStringList columnNames() const;
};

// NAME as the kinds spell it ("grade" gives "Grade"): a server hands back column names in its
// own letter case. A name no kind has is returned as it is.
QString canonicalColumn(const QString &name);

namespace kinds {

// The accounts' table, Profile: no record kind of its own folder, but a table of the schema.
const RecordKind &accounts();

// Every registered kind, in the order the schema creates their tables: the accounts first, then
// the record kinds as src/kinds/Registry.cpp lists them, then any added at run time.
QList<const RecordKind *> all();
// The record kinds alone: all() without the accounts.
QList<const RecordKind *> records();
// The registered kind whose table is TABLE (compared exactly), or nullptr.
const RecordKind *byTable(const QString &table);

// Registers KIND after the others, for the rest of the run (KIND must outlive it). Whatever
// reads the list afterwards sees it; what built its own lists from it before (the indexes) does
// not, so a kind is added before the first database is opened.
void add(const RecordKind &kind);

} // namespace kinds

} // namespace store
