#pragma once
// The PostgreSQL server that velmora-admin --server works on. Each of its parts is taken from the
// first that gives it: the command line (--username), libpq's variables (PGHOST, PGPORT,
// PGDATABASE, PGUSER), the settings group "Database" of ~/.config/Velmora/Velmora.conf or
// /etc/xdg/Velmora/Velmora.conf, libpq's own default. The password comes from libpq's password
// or service file, or a prompt on the terminal.

#include "store/Engine.h"
#include "store/Result.h"

#include <QString>
#include <QStringList>

// The server's user the command line names (--username); empty: none named.
void setServerUser(const QString &user);

// The server to work on. A settings group that names a server but no engine is told of on
// the standard error.
store::ServerSettings serverTarget();

// Makes the server current and opens one connection to it, asking on the terminal for the
// password when the server wants one that libpq's files do not give. The failure says why.
store::Result<> reachServer();

// As reachServer(), then whether the six tables are there.
store::Result<> reachServerWithTables();

// The connection arguments and environment for pg_dump / pg_restore: the password (if a
// prompt gave one) only in a temporary password file that the child alone reads.
class ServerClient {
public:
    ServerClient();
    ~ServerClient();
    ServerClient(const ServerClient &) = delete;
    ServerClient &operator=(const ServerClient &) = delete;

    // --host, --port, --username, --no-password: never a password.
    QStringList connectionArguments() const;
    // The database's name (for a file name), and the argument that names it to the tools.
    QString database() const;
    QString databaseArgument() const;
    // Runs PROGRAM with ARGUMENTS (no shell); the standard output, or the program's own words.
    store::Result<QByteArray> run(const QString &program, const QStringList &arguments) const;

private:
    QString m_passFile;
};
