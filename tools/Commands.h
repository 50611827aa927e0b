#pragma once
// The commands of velmora-admin. Each takes the parsed command line of its own options and
// arguments and returns the exit status: 0 done, 1 refused or failed (the reason on stderr).

#include "Terminal.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>

// The database file: the one named, or the program's own (store::defaultDatabaseFile).
QString databaseFile(const QString &named);

int runInit(const QCommandLineParser &line);
int runResetPassword(const QCommandLineParser &line);
int runSample(const QCommandLineParser &line);
int runBackup(const QCommandLineParser &line);
int runRestore(const QCommandLineParser &line);
int runCheck(const QCommandLineParser &line);
int runUpgrade(const QCommandLineParser &line);
int runExport(const QCommandLineParser &line);
int runImport(const QCommandLineParser &line);
int runHistory(const QCommandLineParser &line);
