#pragma once
// The six tables on a PostgreSQL server: the same tables, columns and rules as the file, in the
// server's own terms, plus unique indexes on the keys so that the server itself refuses a second
// row with a key that two seats add at the same moment. Only velmora-admin (and test fixtures)
// create them.

#include "store/Engine.h"
#include "store/Result.h"

#include <QSqlDatabase>
#include <QStringList>

namespace store::schema {

// The statements that make the collation, the day function, the tables and their indexes in
// the current schema, in order.
QStringList serverStatements();

// Makes the six tables, the office's roles and account functions (store/ServerAccounts.h) and
// one administrator account with PASSWORD, its own login role, on an open connection to an
// empty server database (or schema), in one transaction. Refuses a database that already holds
// any of them.
Result<> createServerTables(QSqlDatabase &db, const QString &userName, const QString &password);

} // namespace store::schema
