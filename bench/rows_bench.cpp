// Large-table benchmark: the same figures side by side at 100 / 10,000 / 100,000 / 1,000,000
// rows in every table (bench/README.md, "Large tables"). Every figure is taken in a fresh
// process of its own that starts as velmora does (the application's fonts, style and icon set up,
// the database path set) and reports its own peak memory (VmHWM) at its end.
//   bench_rows [--dir DIR] [--runs R] [ROWS ...]
// DIR keeps the sample files between runs (made with velmora-admin when missing).
#include "forms/QueryBuilder.h"
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Module1.h"
#include "students/Frm_AddDangA.h"
#include "students/Frm_FindDangA.h"
#include "students/Frm_UpdateDangA.h"
#include "reports/Frm_CountChengJ.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Messages.h"
#include "ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// This process's own peak resident memory.
long peakKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void set(QWidget *window, const QString &name, const QString &text) { ui::setTextOf(window->findChild<QWidget *>(name), text); }

// --- figures, each in a process of its own ----------------------------------------------------

// Frm_AddDangA opened until its rows show, then Ctrl+End until the last row is drawn.
int measureGrid()
{
    QElapsedTimer timer;
    timer.start();
    Frm_AddDangA window;
    window.show();
    QCoreApplication::processEvents();
    auto *grid = window.findChild<ui::Grid *>(u"DataGrid1"_s);
    grid->viewport()->repaint();
    const double openMs = msSince(timer);
    grid->setFocus();
    timer.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(grid, &press);
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const double endMs = msSince(timer);
    const int lastShown = grid->rowAt(grid->viewport()->height() - 2);
    std::printf("%.3f %.3f %ld %d %d %d %s\n", openMs, endMs, peakKilobytes(), grid->rowCount(),
                grid->verticalScrollBar()->maximum(), lastShown, qPrintable(grid->value(lastShown, 0)));
    return lastShown == grid->rowCount() - 1 ? 0 : 1;
}

// The results statistics window's " Statistics Print" until the preview shows its first page,
// then the last page, the one before it, and the middle one.
int measurePreview()
{
    std::vector<double> pages;
    int pageCount = 0;
    QElapsedTimer timer;
    ui::setModalHook([&](QDialog &dialog) {
        auto *preview = qobject_cast<reports::ReportPreview *>(&dialog);
        if (!preview)
            return 0;
        preview->show();
        QCoreApplication::processEvents();
        (void)preview->grab();
        pages.push_back(msSince(timer));
        pageCount = preview->document().pageCount();
        for (const int page : {pageCount - 1, pageCount - 2, pageCount / 2}) {
            timer.restart();
            preview->showPage(page);
            (void)preview->grab();
            pages.push_back(msSince(timer));
        }
        return 0;
    });
    ui::setMessageHook([](const ui::Message &box) {
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
        return ui::Answer::Ok;
    });
    Frm_CountChengJ window;
    window.show();
    QCoreApplication::processEvents();
    timer.start();
    window.findChild<QPushButton *>(u"Command1"_s)->click();
    if (pages.size() != 4)
        return 1;
    std::printf("%.3f %.3f %.3f %.3f %d %ld\n", pages[0], pages[1], pages[2], pages[3], pageCount, peakKilobytes());
    return 0;
}

// One query typed into Frm_FindDangA: the time from "Enquiries" to the edit window's first
// rows drawn, and the statement alone into a grid that is shown (median of 5).
int measureQuery(const QString &kind)
{
    ui::setMessageHook([](const ui::Message &box) {
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
        return ui::Answer::Ok;
    });
    QElapsedTimer timer;
    int rows = -1;
    double clickMs = 0;
    ui::setModalHook([&](QDialog &dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        if (auto *grid = dialog.findChild<ui::Grid *>(u"DataGrid1"_s)) {
            grid->viewport()->repaint();
            rows = grid->rowCount();
        }
        clickMs = msSince(timer);
        return 0;
    });
    {
        Frm_FindDangA query;
        if (kind == u"date"_s) {
            query.findChild<QRadioButton *>(u"Option4"_s)->setChecked(true);
            set(&query, u"Combo5"_s, u"DateBirth"_s);
            for (const auto &[box, text] : std::initializer_list<std::pair<QString, QString>>{
                     {u"Combo6"_s, u"1990"_s}, {u"Combo7"_s, u"3"_s}, {u"Combo8"_s, u"1"_s},
                     {u"Combo9"_s, u"1990"_s}, {u"Combo10"_s, u"3"_s}, {u"Combo11"_s, u"7"_s}})
                set(&query, box, text);
        } else {
            query.findChild<QRadioButton *>(u"Option1"_s)->setChecked(true);
            // Values no row holds: a name nobody has, a place of origin no row contains.
            const bool equal = kind == u"equal"_s;
            set(&query, u"Combo1"_s, equal ? u"tName"_s : u"Origin"_s);
            set(&query, u"Combo2"_s, equal ? u"="_s : u"like"_s);
            set(&query, u"Text1"_s, equal ? u"Nobody Here"_s : u"Nowhere Town"_s);
        }
        timer.start();
        query.findChild<QPushButton *>(u"Command1"_s)->click();
    }
    std::vector<double> statement;
    ui::Grid grid;
    grid.resize(600, 300);
    grid.show();
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        (void)grid.run(Module1::LastQuery);
        grid.viewport()->repaint();
        statement.push_back(msSince(timer));
    }
    std::sort(statement.begin(), statement.end());
    QString sql = Module1::LastQuery.sql;
    for (const QVariant &value : Module1::LastQuery.values)
        sql.replace(sql.indexOf(u'?'), 1, u"'"_s + value.toString().replace(u"'"_s, u"''"_s) + u"'"_s);
    std::printf("%.3f %.3f %d %ld\n%s\n", clickMs, statement[2], rows, peakKilobytes(), qPrintable(sql));
    return rows >= 0 ? 0 : 1;
}

// --- the driver -------------------------------------------------------------------------------

QStringList runChild(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(1800000);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "child %s exited with %d\n", qPrintable(arguments.join(u' ')), process.exitCode());
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString makeFile(const QString &dir, int rows)
{
    const QString file = QDir(dir).filePath(u"rows%1.mdb"_s.arg(rows));
    if (QFileInfo::exists(file))
        return file;
    std::printf("making %s ...\n", qPrintable(file));
    std::fflush(stdout);
    QProcess init;
    init.start(QStringLiteral(VELMORA_ADMIN), {u"init"_s, file});
    init.write("bench-password\nbench-password\n");
    init.closeWriteChannel();
    init.waitForFinished(60000);
    QProcess::execute(QStringLiteral(VELMORA_ADMIN), {u"sample"_s, u"--rows"_s, QString::number(rows), file});
    return file;
}

double sqliteShellMs(const QString &file, const QString &sql)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess shell;
        shell.start(u"sqlite3"_s, {file});
        shell.write((u".timer on\n"_s + sql + u";\n"_s).toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(600000);
        const auto match = QRegularExpression(u"Run Time: real ([0-9.]+)"_s).match(QString::fromUtf8(shell.readAllStandardOutput()));
        if (match.hasMatch())
            times.push_back(match.captured(1).toDouble() * 1000.0);
    }
    return median(times);
}

// The medians of every field of a child's first output line over RUNS runs.
std::vector<double> medians(const QStringList &arguments, int runs, QString *second = nullptr)
{
    std::vector<std::vector<double>> fields;
    for (int run = 0; run < runs; ++run) {
        const QStringList out = runChild(arguments);
        if (out.isEmpty())
            continue;
        const QStringList parts = out.first().split(u' ');
        fields.resize(std::max(fields.size(), size_t(parts.size())));
        for (int i = 0; i < parts.size(); ++i)
            fields[i].push_back(parts[i].toDouble());
        if (second && out.size() > 1)
            *second = out[1];
    }
    std::vector<double> result;
    for (const auto &values : fields)
        result.push_back(median(values));
    return result;
}

int drive(const QString &dir, int runs, const QList<int> &sizes)
{
    std::map<int, QString> files;
    for (const int rows : sizes)
        files[rows] = makeFile(dir, rows);
    const int smallest = sizes.first();

    std::printf("\nGrid of Frm_AddDangA (Student_records order by Xue), median of %d fresh processes:\n", runs);
    std::printf("%10s %10s %12s %12s %10s %10s\n", "rows", "open ms", "Ctrl+End ms", "peak KiB", "x smallest",
                "scroll max");
    double smallPeak = 0;
    for (const int rows : sizes) {
        const auto grid = medians({u"grid"_s, files[rows]}, runs);
        if (grid.size() < 5)
            return 1;
        if (rows == smallest)
            smallPeak = grid[2];
        std::printf("%10d %10.2f %12.2f %12.0f %10.2f %10.0f\n", rows, grid[0], grid[1], grid[2], grid[2] / smallPeak,
                    grid[4]);
    }

    std::printf("\nResults report preview (Frm_CountChengJ, no criteria), median of %d fresh processes:\n", runs);
    std::printf("%10s %8s %12s %10s %12s %10s %14s %8s\n", "rows", "pages", "first ms", "last ms", "last-1 ms",
                "middle ms", "sqlite3 count", "ratio");
    for (const int rows : sizes) {
        const auto preview = medians({u"preview"_s, files[rows]}, runs);
        if (preview.size() < 6)
            return 1;
        const double count = sqliteShellMs(
            files[rows], u"select count(*) from (select * from Results_Table where Xue is not null and tName is not null)"_s);
        std::printf("%10d %8.0f %12.2f %10.2f %12.2f %10.2f %14.2f %8.2f\n", rows, preview[4], preview[0], preview[1],
                    preview[2], preview[3], count, preview[0] / count);
    }

    std::printf("\nQueries from Frm_FindDangA into the edit window, median of %d fresh processes:\n", runs);
    std::printf("%10s %-9s %14s %14s %8s   %s\n", "rows", "query", "click->rows ms", "statement ms", "rows",
                "statement");
    for (const int rows : sizes) {
        for (const QString &kind : {u"equal"_s, u"contains"_s, u"date"_s}) {
            QString sql;
            const auto query = medians({u"query"_s, files[rows], kind}, runs, &sql);
            if (query.size() < 3)
                return 1;
            std::printf("%10d %-9s %14.2f %14.2f %8.0f   %s\n", rows, qPrintable(kind), query[0], query[1], query[2],
                        rows == sizes.last() ? qPrintable(sql) : "");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == u"grid"_s || mode == u"preview"_s || mode == u"query"_s) {
        // The start-up of velmora itself, less the sign-in window.
        ui::initialiseApplication();
        store::setDatabasePath(args.value(1));
        Module1::AdminFlag = 1;
        if (mode == u"grid"_s)
            return measureGrid();
        if (mode == u"preview"_s)
            return measurePreview();
        return measureQuery(args.value(2));
    }
    QString dir;
    int runs = 3;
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
        sizes = {100, 10000, 100000, 1000000};
    std::sort(sizes.begin(), sizes.end());
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();
    QDir().mkpath(dir);
    return drive(dir, runs, sizes);
}
