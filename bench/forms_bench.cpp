// Record-window benchmarks on a table of 100,000 rows against one of 100:
//   - opening Frm_AddDangA until its grid shows its first rows (goal: at most 1.3 times 100 rows);
//   - one Increase, Remove and Laws click, database work included (goal: under 2 ms each);
//   - the database work of each with its record history entry against the same on a copy of
//     the file without the history's triggers (goal: Increase within 0.3 ms);
//   - a "like" query carried into the edit window's grid (goal: at most 1.5 times the same
//     statement run by the sqlite3 shell on the same file);
//   - peak memory with the 100,000-row grid open (goal: at most 1.3 times that with 100 rows);
//   - a remark of a mebibyte on one line in Frm_AddClass: the grid shown with its row, a click
//     on that row, a paste of it and "Increase", each against the same with a short remark
//     (goal: within 1 s of it).
// It makes the two files with velmora-admin (kept in DIR when given) and runs each measurement
// in a fresh process of its own, started as velmora starts, that reports its own peak memory:
//   bench_forms [--dir DIR] [--remarks-only] [LARGE_ROWS]
#include "classes/Frm_AddClass.h"
#include "kinds/StudentKind.h"
#include "store/Module1.h"
#include "store/Database.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/SqliteFile.h"
#include "store/RecordStatements.h"
#include "support/Measure.h"
#include "students/Frm_AddDangA.h"
#include "students/Frm_FindDangA.h"
#include "students/Frm_UpdateDangA.h"
#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <optional>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using bench::median;

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

void set(QWidget *window, const QString &name, const QString &text) { ui::setTextOf(window->findChild<QWidget *>(name), text); }
void click(QWidget *window, const QString &name) { window->findChild<QPushButton *>(name)->click(); }

// --- measurements, each run in a process of its own ------------------------------------------

int measureOpen()
{
    QElapsedTimer timer;
    timer.start();
    Frm_AddDangA window;
    window.show();
    QCoreApplication::processEvents();
    const auto *grid = window.findChild<ui::Grid *>(u"DataGrid1"_s);
    const double ms = msSince(timer);
    std::printf("%.3f %ld %d\n", ms, bench::ownPeakKilobytes(), grid->rowCount());
    return grid->rowCount() > 0 ? 0 : 1;
}

// Every box and combo box of WINDOW gets TEXT; the key boxes Text1 and Text2 the student.
void fillAll(QWidget *window, const QString &xue, const QString &text)
{
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->inherits("QLineEdit") && (child->parent()->inherits("QComboBox") || child->parent()->inherits("QAbstractSpinBox")))
            continue;
        if (child->inherits("QLineEdit") || child->inherits("QComboBox") || child->inherits("QPlainTextEdit"))
            ui::setTextOf(child, text);
    }
    set(window, u"Text1"_s, xue);
    set(window, u"Text2"_s, u"Bench Person"_s);
}

// The database work of each click alone: the very statements the windows run (duplicate test
// and insert, update by key, delete by key), each on a connection as SHARING says: the thread's
// kept one, as a click borrows it, or one opened for it. Medians of 20: Increase, Remove, Laws.
std::optional<std::array<double, 3>> databaseWork(store::Connection::Sharing sharing, const QString &prefix)
{
    const store::RecordKind &kind = students::recordKind();
    std::vector<double> writeAdd, writeLaws, writeRemove;
    for (int i = 0; i < 20; ++i) {
        const QString xue = u"%1%2"_s.arg(prefix).arg(i, 6, 10, QChar(u'0'));
        store::records::ColumnValues values, changed;
        for (const store::Column &column : kind.columns) {
            if (column.type != store::ColumnType::Text || kind.key.contains(column.name))
                continue;
            values << store::records::ColumnValue{column.name, u"first"_s};
            changed << store::records::ColumnValue{column.name, u"second"_s};
        }
        const QStringList key{xue, u"Bench Person"_s};
        values << store::records::ColumnValue{u"Xue"_s, key[0]} << store::records::ColumnValue{u"tName"_s, key[1]};
        // Each statement must find its row, or the figure is that of a statement that does nothing.
        const auto wrote = [](const store::Result<int> &touched) { return touched && *touched == 1; };
        QElapsedTimer timer;
        timer.start();
        {
            store::Connection connection(sharing);
            if (*connection.exists(store::records::duplicateTest(kind, key)))
                return std::nullopt;
            if (!wrote(connection.execute(store::records::insert(kind, values))))
                return std::nullopt;
        }
        writeAdd.push_back(msSince(timer));
        timer.restart();
        {
            store::Connection connection(sharing);
            if (!wrote(connection.execute(store::records::changeByKey(kind, changed, key).statement)))
                return std::nullopt;
        }
        writeLaws.push_back(msSince(timer));
        timer.restart();
        {
            store::Connection connection(sharing);
            if (!wrote(connection.execute(store::records::removeByKey(kind, key))))
                return std::nullopt;
        }
        writeRemove.push_back(msSince(timer));
    }
    return std::array<double, 3>{median(writeAdd), median(writeRemove), median(writeLaws)};
}

int measureActions()
{
    ui::setMessageHook([](const ui::Message &box) { return box.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok; });
    Module1::AdminFlag = 1;
    std::vector<double> add, remove, laws;
    Frm_AddDangA entry;
    Frm_UpdateDangA edit;
    for (int i = 0; i < 20; ++i) {
        const QString xue = u"B%1"_s.arg(i, 6, 10, QChar(u'0'));
        fillAll(&entry, xue, u"first"_s);
        QElapsedTimer timer;
        timer.start();
        click(&entry, u"Command1"_s);
        add.push_back(msSince(timer));

        fillAll(&edit, xue, u"second"_s);
        timer.restart();
        click(&edit, u"Command1"_s);
        laws.push_back(msSince(timer));

        entry.findChild<ui::Grid *>(u"DataGrid1"_s)->clickRow(0); // a grid click enables Remove
        fillAll(&entry, xue, u"second"_s);
        timer.restart();
        click(&entry, u"Command2"_s);
        remove.push_back(msSince(timer));
    }
    // What a click spends re-reading its grid (the same statements the two windows list with),
    // to tell the database work of the action itself from it.
    std::vector<double> reread;
    ui::Grid grid;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        (void)grid.run(store::Select{.table = u"Student_records"_s, .order = u"Xue"_s});
        reread.push_back(msSince(timer));
    }
    const auto kept = databaseWork(store::Connection::Sharing::ThreadsKept, u"K"_s);
    const auto own = databaseWork(store::Connection::Sharing::Own, u"W"_s);
    if (!kept || !own)
        return 1;
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", median(add), median(remove), median(laws),
                median(reread), (*kept)[0], (*kept)[1], (*kept)[2], (*own)[0], (*own)[1], (*own)[2]);
    return 0;
}

int measureLike()
{
    ui::setMessageHook([](const ui::Message &) { return ui::Answer::Ok; });
    QElapsedTimer timer;
    {
        Frm_FindDangA query;
        query.findChild<QRadioButton *>(u"Option1"_s)->setChecked(true);
        set(&query, u"Combo1"_s, u"Origin"_s);
        set(&query, u"Combo2"_s, u"like"_s);
        set(&query, u"Text1"_s, u"Town 7"_s);
        timer.start();
        click(&query, u"Command1"_s);
    }
    Frm_UpdateDangA edit;
    edit.show();
    QCoreApplication::processEvents();
    const double clickToRows = msSince(timer);
    const int rows = edit.findChild<ui::Grid *>(u"DataGrid1"_s)->rowCount();

    // The statement alone into a grid that is shown, as the edit window runs it.
    std::vector<double> statement;
    ui::Grid grid;
    grid.show();
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        (void)grid.run(Module1::LastQuery);
        QCoreApplication::processEvents();
        statement.push_back(msSince(timer));
    }
    std::sort(statement.begin(), statement.end());
    // The statement as the sqlite3 shell runs it: the values written in as literals.
    std::printf("%.3f %.3f %d\n%s\n", clickToRows, statement[2], rows, qPrintable(bench::withLiterals(Module1::LastQuery.statement())));
    return rows > 0 ? 0 : 1;
}

// A remark of a mebibyte on one line, with no blank to wrap it at, or a short one.
QString remarkOf(const QString &length)
{
    return length == u"long"_s ? QString(1024 * 1024, u'x') : u"A short remark"_s;
}

// One of three actions in Frm_AddClass with the remark LENGTH ("long" or "short"), shown until
// painted: "grid" opens the window with a row holding the remark; "click" clicks that row,
// which copies the remark into Text5; "paste" pastes the remark into Text5 of a new class and
// presses "Increase" (the grid re-read and the boxes emptied included). Prints the time and
// fails when the remark did not arrive whole.
int measureRemark(const QStringList &more)
{
    ui::setMessageHook([](const ui::Message &) { return ui::Answer::Ok; });
    const QString remark = remarkOf(more.value(0));
    const QString action = more.value(1);
    // First in the grid's order, and this run's own.
    const QString grade = u"0 bench %1"_s.arg(QCoreApplication::applicationPid());
    store::Connection connection;
    if (action != u"paste"_s)
        (void)connection.execute({u"insert into Class_Table values (?, 'Bench', '30', 'Li', ?)"_s, {grade, remark}});

    QElapsedTimer timer;
    double ms = -1;
    bool whole = false;
    if (action == u"grid"_s) {
        timer.start();
        Frm_AddClass window;
        window.show();
        QCoreApplication::processEvents();
        auto *grid = window.findChild<ui::Grid *>(u"DataGrid1"_s);
        grid->viewport()->repaint();
        ms = msSince(timer);
        whole = grid->rowCount() > 0 && grid->value(0, 4) == remark;
    } else {
        Frm_AddClass window;
        window.show();
        QCoreApplication::processEvents();
        auto *grid = window.findChild<ui::Grid *>(u"DataGrid1"_s);
        auto *memo = window.findChild<QPlainTextEdit *>(u"Text5"_s);
        if (action == u"click"_s) {
            timer.start();
            grid->clickRow(0);
            QCoreApplication::processEvents();
            memo->viewport()->repaint();
            ms = msSince(timer);
            whole = memo->toPlainText() == remark;
        } else {
            set(&window, u"Text1"_s, grade);
            set(&window, u"Text2"_s, u"Bench"_s);
            set(&window, u"Text3"_s, u"30"_s);
            set(&window, u"Text4"_s, u"Li"_s);
            QApplication::clipboard()->setText(remark);
            memo->setFocus();
            QCoreApplication::processEvents();
            timer.start();
            memo->paste();
            QCoreApplication::processEvents();
            memo->viewport()->repaint();
            click(&window, u"Command1"_s);
            QCoreApplication::processEvents();
            grid->viewport()->repaint();
            ms = msSince(timer);
            const auto stored = connection.select({u"select Remarks from Class_Table where Grade = ?"_s, {grade}});
            whole = stored && stored->rows.size() == 1 && stored->rows[0][0].toString() == remark;
        }
    }
    (void)connection.execute({u"delete from Class_Table where Grade = ?"_s, {grade}});
    std::printf("%.3f\n", ms);
    return whole ? 0 : 1;
}

QStringList runSelf(const QString &mode, const QString &file, const QStringList &more = {})
{
    return bench::runChild(QStringList{mode, file} + more);
}

// The three long-remark figures: fresh children alternating the short and the long remark.
int driveRemarks(const QString &file, int runs)
{
    for (const QString &action : {u"grid"_s, u"click"_s, u"paste"_s}) {
        std::vector<double> shortMs, longMs;
        for (int i = 0; i < runs; ++i) {
            for (auto [length, times] : {std::pair{u"short"_s, &shortMs}, {u"long"_s, &longMs}}) {
                const QStringList out = runSelf(u"remark"_s, file, {length, action});
                if (out.isEmpty())
                    return 1;
                times->push_back(out.first().toDouble());
            }
        }
        std::printf("1 MiB one-line remark, %-5s: %8.2f ms against %7.2f ms with a short one, median of %d: "
                    "%+8.2f ms, ratio %.2f (goal: within 1000 ms)\n",
                    qPrintable(action), median(longMs), median(shortMs), runs, median(longMs) - median(shortMs),
                    median(longMs) / median(shortMs));
    }
    return 0;
}

// The database work of Increase, Remove and Laws on the kept connection, for the record
// history's figure: run once on a file with its history triggers and once on a copy without.
int measureHistory()
{
    const auto work = databaseWork(store::Connection::Sharing::ThreadsKept, u"H"_s);
    if (!work)
        return 1;
    std::printf("%.4f %.4f %.4f\n", (*work)[0], (*work)[1], (*work)[2]);
    return 0;
}

// A copy of FILE without the triggers that write the record history's entries.
QString withoutHistory(const QString &file)
{
    const QString bare = QFileInfo(file).path() + u"/"_s + QFileInfo(file).completeBaseName() + u"-nohistory.mdb"_s;
    if (QFileInfo::exists(bare))
        return bare;
    store::SqliteFile source(file);
    store::SqliteFile target(bare, store::SqliteFile::Open::Create);
    if (!source.opened() || !target.opened() || !source.backupInto(target))
        return {};
    for (const store::SchemaObject &object : store::indexes()) {
        if (object.type == u"trigger"_s && object.name.contains(u"_history_"_s) && !target.exec(u"DROP TRIGGER "_s + object.name))
            return {};
    }
    return bare;
}

int driveHistory(const QString &large, int largeRows)
{
    const QString bare = withoutHistory(large);
    if (bare.isEmpty())
        return 1;
    std::array<std::vector<double>, 3> with, without;
    for (int i = 0; i < 7; ++i) {
        for (auto [file, figures] : {std::pair{large, &with}, std::pair{bare, &without}}) {
            const QStringList fields = runSelf(u"history"_s, file).value(0).split(u' ');
            if (fields.size() != 3)
                return 1;
            for (int a = 0; a < 3; ++a)
                (*figures)[a].push_back(fields[a].toDouble());
        }
    }
    const char *names[] = {"Increase", "Remove", "Laws"};
    for (int a = 0; a < 3; ++a) {
        const double on = median(with[a]), off = median(without[a]);
        std::printf("record history at %d rows, %-8s database work on the kept connection, median of 7 processes "
                    "(each a median of 20): %.3f ms with its entry, %.3f ms without the history's triggers: %+.3f ms, "
                    "ratio %.2f%s\n",
                    largeRows, names[a], on, off, on - off, on / off, a == 0 ? " (goal: within 0.3 ms)" : "");
    }
    return 0;
}

// --- the driver ---------------------------------------------------------------------------

int drive(const QString &dir, int largeRows)
{
    const QString small = bench::sampleFile(QDir(dir).filePath(u"rows100.mdb"_s), 100);
    const QString large = bench::sampleFile(QDir(dir).filePath(u"rows%1.mdb"_s.arg(largeRows)), largeRows);

    std::vector<double> openSmall, openLarge, memSmall, memLarge;
    for (int i = 0; i < 7; ++i) {
        for (auto [file, times, memory] : {std::tuple{small, &openSmall, &memSmall}, {large, &openLarge, &memLarge}}) {
            const QStringList out = runSelf(u"open"_s, file);
            if (out.isEmpty())
                return 1;
            const QStringList fields = out.first().split(u' ');
            times->push_back(fields[0].toDouble());
            memory->push_back(fields[1].toDouble());
        }
    }
    std::printf("open Frm_AddDangA until rows show: %.2f ms (100 rows), %.2f ms (%d rows), ratio %.2f (goal <= 1.3)\n",
                median(openSmall), median(openLarge), largeRows, median(openLarge) / median(openSmall));
    std::printf("peak memory with the grid open:     %.0f KiB (100 rows), %.0f KiB (%d rows), ratio %.2f (goal <= 1.3)\n",
                median(memSmall), median(memLarge), largeRows, median(memLarge) / median(memSmall));

    const QStringList actions = runSelf(u"actions"_s, large).value(0).split(u' ');
    std::printf("one click at %d rows, median of 20, grid re-read included: Increase %s ms, Remove %s ms, Laws %s ms "
                "(re-reading the grid alone: %s ms)\n",
                largeRows, qPrintable(actions.value(0)), qPrintable(actions.value(1)), qPrintable(actions.value(2)),
                qPrintable(actions.value(3)));
    std::printf("  the database work alone, median of 20, on the thread's kept connection as a click does: Increase %s "
                "ms, Remove %s ms, Laws %s ms (goal < 2 each)\n",
                qPrintable(actions.value(4)), qPrintable(actions.value(5)), qPrintable(actions.value(6)));
    std::printf("  the same, each on a connection opened for it (as clicks did before): Increase %s ms, Remove %s ms, "
                "Laws %s ms\n",
                qPrintable(actions.value(7)), qPrintable(actions.value(8)), qPrintable(actions.value(9)));

    if (driveHistory(large, largeRows) != 0)
        return 1;

    std::vector<double> clickTimes, statementTimes;
    QString sql;
    for (int i = 0; i < 5; ++i) {
        const QStringList out = runSelf(u"like"_s, large);
        if (out.size() < 2)
            return 1;
        clickTimes.push_back(out[0].split(u' ')[0].toDouble());
        statementTimes.push_back(out[0].split(u' ')[1].toDouble());
        sql = out[1];
    }
    const double shell = bench::sqliteShellMs(large, sql);
    std::printf("\"like\" query into the edit grid:   %.2f ms (statement into the grid); sqlite3 shell, same statement: "
                "%.2f ms; ratio %.2f (goal <= 1.5)\n",
                median(statementTimes), shell, median(statementTimes) / shell);
    std::printf("  from the \"Enquiries\" click to the edit window showing rows, window made included: %.2f ms\n",
                median(clickTimes));
    std::printf("  statement: %s\n", qPrintable(sql));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (const auto measured = bench::runMeasurement(
            args, {{u"open"_s, [](const QStringList &) { return measureOpen(); }},
                   {u"actions"_s, [](const QStringList &) { return measureActions(); }},
                   {u"like"_s, [](const QStringList &) { return measureLike(); }},
                   {u"history"_s, [](const QStringList &) { return measureHistory(); }},
                   {u"remark"_s, measureRemark}}))
        return *measured;
    QString dir;
    int largeRows = 100000;
    bool remarksOnly = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--dir"_s && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == u"--remarks-only"_s)
            remarksOnly = true;
        else
            largeRows = std::max(100, args[i].toInt());
    }
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();
    QDir().mkpath(dir);
    const QString small = bench::sampleFile(QDir(dir).filePath(u"rows100.mdb"_s), 100);
    if (!remarksOnly && drive(dir, largeRows) != 0)
        return 1;
    return driveRemarks(small, 5);
}
