#pragma once
// Connections to a PostgreSQL server, for store::Connection and the start-up check.

#include "store/Result.h"

#include <QSqlDatabase>
#include <QString>

namespace store {

// Adds and opens the connection NAME to the server the run uses (store::server()), in its
// schema when one is set; the failure says why it could not be opened.
Result<> openServerConnection(const QString &name);

// Whether the server can be reached and holds the six tables; the failure says why not.
Result<> checkServerDatabase();

} // namespace store
