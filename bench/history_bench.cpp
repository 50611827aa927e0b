// Record-history benchmark (bench/README.md, "Record history"): the history window's first page
// at 10 and at 1,000,000 entries against the sqlite3 shell's own select count(*) of them. Every
// figure is taken in a fresh process of its own that starts as velmora does.
//   bench_history [--dir DIR] [--runs R] [ENTRIES ...]
// DIR keeps the sample files between runs (made with velmora-admin init, their History filled
// by one recursive insert, when missing).
#include "shell/Frm_History.h"
#include "store/Module1.h"
#include "support/Measure.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// Frm_History opened until its first rows are drawn; then, as a preview's first page is taken,
// a click on "Find" (no filter) until the first page of entries is drawn again.
int measureOpen()
{
    QElapsedTimer timer;
    timer.start();
    Frm_History window;
    window.show();
    QCoreApplication::processEvents();
    auto *grid = window.findChild<ui::Grid *>(u"DataGrid1"_s);
    grid->viewport()->repaint();
    const double openMs = msSince(timer);
    timer.restart();
    window.findChild<QPushButton *>(u"Command1"_s)->click();
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const double findMs = msSince(timer);
    std::printf("%.3f %.3f %d\n", openMs, findMs, grid->rowCount());
    std::printf("first row: %s\n", qPrintable(grid->rowValues(0).join(u" | "_s)));
    return 0;
}

// FILE with ENTRIES history entries (changes of student files, a few accounts, a minute apart),
// written by one recursive insert.
bool makeFile(const QString &file, int entries)
{
    if (QFileInfo::exists(file))
        return true;
    std::printf("making %s (%d history entries) ...\n", qPrintable(file), entries);
    std::fflush(stdout);
    QProcess init;
    init.start(QStringLiteral(VELMORA_ADMIN), {u"init"_s, file});
    init.write("bench-password\nbench-password\n");
    init.closeWriteChannel();
    init.waitForFinished(60000);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fill"_s);
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        QSqlQuery fill(db);
        const bool filled = fill.exec(
            u"insert into History (AtUtc, AtLocal, Account, Kind, Action, RowKey, Before, After) "
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "select strftime('%Y-%m-%dT%H:%M:%fZ', '2020-01-01', '+' || i || ' minutes'), "
            "strftime('%Y-%m-%dT%H:%M:%f', '2020-01-01', '+' || i || ' minutes') || '+00:00', "
            "'clerk' || (i % 7), 'Student_records', 'change', json_array('S' || i, 'Name ' || i), "
            "json_object('Xue', 'S' || i, 'tName', 'Name ' || i, 'HomeAddress', i || ' Long Road'), "
            "json_object('Xue', 'S' || i, 'tName', 'Name ' || i, 'HomeAddress', i || ' Sea Street') from n"_s.arg(entries));
        if (!filled)
            std::printf("fill failed: %s\n", qPrintable(fill.lastError().text()));
        db.close();
        if (!filled)
            return false;
    }
    QSqlDatabase::removeDatabase(u"fill"_s);
    return true;
}

int drive(const QString &dir, int runs, const QList<int> &sizes)
{
    std::printf("Frm_History opened until its first rows are drawn, and its first page again after \"Find\", median of %d fresh processes, against the sqlite3 "
                "shell's select count(*) from History (median of five):\n",
                runs);
    std::printf("%10s %10s %12s %10s %7s\n", "entries", "open ms", "first page ms", "count ms", "ratio");
    for (const int entries : sizes) {
        const QString file = QDir(dir).filePath(u"history-%1.mdb"_s.arg(entries));
        if (!makeFile(file, entries))
            return 1;
        QString first;
        const auto open = bench::childMedians({u"open"_s, file}, runs, &first);
        if (open.size() < 2)
            return 1;
        const double count = bench::sqliteShellMs(file, u"select count(*) from History"_s);
        std::printf("%10d %10.2f %12.2f %10.2f %7.2f   (%s)\n", entries, open[0], open[1], count, open[1] / count,
                    qPrintable(first));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Module1::AdminFlag = 1;
    if (const auto measured = bench::runMeasurement(args, {{u"open"_s, [](const QStringList &) { return measureOpen(); }}}))
        return *measured;
    QString dir;
    int runs = 5;
    QList<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--dir"_s && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == u"--runs"_s && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            sizes << std::max(1, args[i].toInt());
    }
    if (sizes.isEmpty())
        sizes = {10, 1000000};
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();
    QDir().mkpath(dir);
    return drive(dir, runs, sizes);
}
