#pragma once
// Connections to a PostgreSQL server, for store::Connection and the start-up check.

#include "store/Engine.h"
#include "store/Result.h"

#include <QSqlDatabase>

class QSqlDriver;

class QSqlDriver;
#include <QString>

namespace store {

// Adds and opens the connection NAME to the server the run uses (store::server()), in its
// schema when one is set; the failure says why it could not be opened.
Result<> openServerConnection(const QString &name);
// The same to the server AT names, signed in as its user.
Result<> openServerConnection(const QString &name, const ServerSettings &at);

// The name of this thread's connection to the server the run uses, opened on first use and
// kept for the run: a new server connection costs a new server process and a first use of its
// collation, many milliseconds a click. A lost connection is opened again under the same name,
// so that a grid or a report holding it goes on reading; a new one is opened only when the
// run's server changed.
Result<QString> keptServerConnection();
// A statement on DRIVER's connection found it lost (the server restarted, or its administrator
// ended the session): when it is the kept one, it is opened again now, or, should the server
// not answer yet, on its next borrow.
void serverConnectionLost(const QSqlDriver *driver);

// Whether REASON, a refused connection's, says that the server wants a password (none was
// given, or the one given was wrong).
bool serverAsksForPassword(const QString &reason);

// Whether the server AT names answers and takes connections, asked without signing in (libpq's
// ping); the failure says why not.
Result<> serverAnswers(const ServerSettings &at);

// Whether the server can be reached and holds the six tables; the failure says why not.
Result<> checkServerDatabase();

} // namespace store
