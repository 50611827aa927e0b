#pragma once
// The commands of velmora-admin on a PostgreSQL server (--server; see ServerTarget.h for which
// server). Each returns the exit status as the file's commands do: 0 done, 1 refused or failed.

#include "Check.h"
#include "store/Result.h"

#include <QCommandLineParser>
#include <QString>

int runInitOnServer(const QCommandLineParser &line);
// Points the store at the server and makes sure it holds the six tables (the reason told if not).
bool useServerDatabase();
int runBackupOnServer(const QCommandLineParser &line);
int runRestoreOnServer(const QCommandLineParser &line);
int runMoveToServer(const QCommandLineParser &line);
int runGrantSeat(const QCommandLineParser &line);
int runUpgradeOnServer(const QCommandLineParser &line);

// The report of check --server: tables, columns, the unique key indexes, duplicate keys.
CheckReport checkServer();

// A verified pg_dump of the server's database at DEST (a new file, or a folder for a dated one).
store::Result<QString> backupServer(const QString &dest);
// Restores a dump made by backup into the server's database, which must not hold the six tables.
store::Result<QString> restoreServer(const QString &dump);
// Adds what a database made by an older init --server lacks: the trigram extension and every
// index of the model the server holds that it does not have yet, in one transaction.
store::Result<QString> upgradeServer();
// Copies the six tables of FILE into the server's empty database in one transaction.
store::Result<QString> moveToServer(const QString &file);
// The statements that give ROLE the right to read and write the six tables and nothing else.
QStringList seatGrants(const QString &role, const QString &database);
