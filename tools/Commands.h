#pragma once
// The commands of velmora-admin. Each takes the parsed command line of its own options and
// arguments and returns the exit status: 0 done, 1 refused or failed (the reason on stderr).

#include <QCommandLineParser>
#include <QString>
#include <optional>

// Messages for the person at the terminal go to standard error; standard output carries only
// what a command produces (a report, a table).
void tell(const QString &text);

// The database file: the one named, or the program's own (store::defaultDatabaseFile).
QString databaseFile(const QString &named);

// A new password read at the terminal (twice) and hashed for storing; nullopt, with the reason
// told, when none was given or it could not be hashed.
std::optional<QString> newPasswordHash();

int runInit(const QCommandLineParser &line);
int runResetPassword(const QCommandLineParser &line);
int runSample(const QCommandLineParser &line);
int runBackup(const QCommandLineParser &line);
int runRestore(const QCommandLineParser &line);
int runCheck(const QCommandLineParser &line);
int runUpgrade(const QCommandLineParser &line);
int runExport(const QCommandLineParser &line);
int runImport(const QCommandLineParser &line);
