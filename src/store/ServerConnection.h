#pragma once
// Connections to a PostgreSQL server, for store::Connection and the start-up check.

#include "store/Engine.h"
#include "store/Result.h"

#include <QSqlDatabase>
#include <QString>

namespace store {

// Adds and opens the connection NAME to the server the run uses (store::server()), in its
// schema when one is set; the failure says why it could not be opened.
Result<> openServerConnection(const QString &name);
// The same to the server AT names, signed in as its user.
Result<> openServerConnection(const QString &name, const ServerSettings &at);

// The name of this thread's connection to the server the run uses, opened on first use and
// kept for the run: a new server connection costs a new server process and a first use of its
// collation, many milliseconds a click. Opened again when the run's server changed or the last
// connection was lost.
Result<QString> keptServerConnection();
// The kept connection failed to reach its server: the next use opens a new one.
void serverConnectionLost();

// Whether REASON, a refused connection's, says that the server wants a password (none was
// given, or the one given was wrong).
bool serverAsksForPassword(const QString &reason);

// Whether the server AT names answers and takes connections, asked without signing in (libpq's
// ping); the failure says why not.
Result<> serverAnswers(const ServerSettings &at);

// Whether the server can be reached and holds the six tables; the failure says why not.
Result<> checkServerDatabase();

} // namespace store
