#pragma once
// What every benchmark shares: each figure is taken in a fresh child process of the benchmark
// itself, which starts as velmora does (shell/Startup.h: prepareApplication) and reports its
// own peak memory, read from the kernel for that process alone (VmHWM in /proc/self/status:
// the resident high-water mark of the program's own address space, which, unlike getrusage's
// ru_maxrss, does not carry over the launcher's memory across the exec).

#include "store/Database.h"
#include "store/Engine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

// The offscreen platform unless QT_QPA_PLATFORM names another; before the QApplication.
void useOffscreenPlatform();

// One figure a child process takes: "<name> <database file> [more arguments]"; for a server,
// "server:<database>" in the file's place (the server PGHOST names, as its superuser PGUSER).
struct Measurement {
    QString name;
    std::function<int(const QStringList &more)> run;
};
// When ARGUMENTS (without the program) name one of MEASUREMENTS, starts as velmora starts with
// its database file and runs it, giving its exit code; nullopt for any other arguments (the
// driver's).
std::optional<int> runMeasurement(const QStringList &arguments, const QList<Measurement> &measurements);

// This process's peak resident memory in KiB, -1 where the kernel does not say.
long ownPeakKilobytes();

// Runs this benchmark again with ARGUMENTS on this process's platform (the offscreen one unless
// QT_QPA_PLATFORM named another), its errors shown as they come; the lines it printed.
QStringList runChild(const QStringList &arguments, int timeoutMs = 1800000);

double median(std::vector<double> values);

// The medians over RUNS fresh children of each number on the first line they print; SECOND,
// when given, gets the second line of the last child.
std::vector<double> childMedians(const QStringList &arguments, int runs, QString *second = nullptr);

// STATEMENT with its values written in as quoted literals, for the sqlite3 shell.
QString withLiterals(const store::Statement &statement);

// The sqlite3 shell's own time (.timer) for SQL on FILE, median of five runs.
double sqliteShellMs(const QString &file, const QString &sql);

// The server a child's "server:<database>" names.
store::ServerSettings serverOf(const QString &database);

// FILE, made with velmora-admin init and sample (ROWS in every table) where it does not exist.
QString sampleFile(const QString &file, int rows);

} // namespace bench
