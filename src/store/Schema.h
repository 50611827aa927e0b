#pragma once
// The six tables of the delivered database file. Only the admin tool (and test fixtures) write
// them: the application itself never creates or alters a table.

#include "store/Result.h"

#include <QString>
#include <QStringList>

namespace store::schema {

// The schema's version, kept in the file's user_version: init writes it, velmora-admin upgrade
// brings an older file to it, check reports a file that lags behind. Raise it with every
// change to the statements below. 1: the tables and their key indexes; 2: an index on each
// column a query window compares; 3: a text search index for each kind; 4: an index of the
// first key column alone, the grids' order; 5: the keys unique, as the duplicate tests compare
// them (<stem>_keyUnique in place of <stem>_keyTrimmed); 6: the record history (store/History.h),
// its table, indexes and triggers; 7: the search tables over the text columns a "contains"
// compares, keeping which columns hold a trigram and not where (store::olderSearchObjects() is
// the form before).
inline constexpr int kVersion = 7;

// The statements that create the tables and their indexes (store/Indexes.h), in order.
QStringList statements();

// Creates FILE with the six tables and one account, readable and writable by its owner alone
// (store/PrivateFile.h); refuses a file that already exists. On a failure nothing is left.
Result<> createDatabaseFile(const QString &file, const QString &userName, const QString &passwordHash);

} // namespace store::schema
