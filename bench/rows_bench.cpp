// Large-table benchmark: the same figures side by side at 100 / 10,000 / 100,000 / 1,000,000
// rows in every table (bench/README.md, "Large tables"). Every figure is taken in a fresh
// process of its own that starts as velmora does (shell/Startup.h: the application's fonts, style
// and icon set up, the database file checked) and reports its own peak memory (VmHWM) at its end.
//   bench_rows [--dir DIR] [--runs R] [--server] [ROWS ...]
// DIR keeps the sample files between runs (made with velmora-admin when missing). --server takes
// the same figures on a throwaway PostgreSQL cluster (scripts/pg-cluster.sh, its Unix socket),
// a database per size whose tables are filled with generate_series (bench/README.md, "The
// server at a million rows"); the counts are psql's own (\timing).
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/ServerSchema.h"
#include "store/Module1.h"
#include "store/Query.h"
#include "students/Frm_AddDangA.h"
#include "students/Frm_FindDangA.h"
#include "students/Frm_UpdateDangA.h"
#include "results/Frm_CountChengJ.h"
#include "support/Measure.h"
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
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

void set(QWidget *window, const QString &name, const QString &text) { ui::setTextOf(window->findChild<QWidget *>(name), text); }

// --- figures, each in a process of its own ----------------------------------------------------

// Frm_AddDangA opened until its rows show; then, at once, a jump to the middle by the scroll bar
// until those rows are drawn; Ctrl+End until the last row is drawn; the grid read again as a
// click on "Increase" reads it after its write (the window's own grid query) until its first
// rows are drawn.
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
    timer.restart();
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const double middleMs = msSince(timer);
    const int middleShown = grid->shownRowAt(1);
    grid->setFocus();
    timer.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(grid, &press);
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const double endMs = msSince(timer);
    const int lastShown = grid->shownRowAt(grid->viewport()->height() - 2);
    const int count = grid->rowCount();
    const int maximum = bar->maximum();
    const QString last = grid->value(lastShown, 0);
    // The middle again, the count known.
    timer.restart();
    bar->setValue(bar->maximum() / 2 + 1);
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    const double middleCountedMs = msSince(timer);
    timer.restart();
    (void)grid->run(store::Select{.table = u"Student_records"_s, .order = u"Xue "_s});
    grid->viewport()->repaint();
    const double refreshMs = msSince(timer);
    std::printf("%.3f %.3f %ld %d %d %d %.3f %.3f %d %.3f %s\n", openMs, endMs, bench::ownPeakKilobytes(), count,
                maximum, lastShown, middleMs, refreshMs, middleShown, middleCountedMs, qPrintable(last));
    return lastShown == count - 1 && middleShown > 0 ? 0 : 1;
}

// The results statistics window's " Statistics Print" until the preview shows its first page,
// then the last page, the one before it, and the middle one: once the preview has listed its
// rows (how long that went on after the first page, the event loop running, is the last
// figure), or at once, before it has (EARLY).
int measurePreview(bool early, bool belowSixty)
{
    std::vector<double> pages;
    int pageCount = 0;
    double listedMs = 0;
    QElapsedTimer timer;
    ui::setModalHook([&](QDialog &dialog) {
        auto *preview = qobject_cast<reports::ReportPreview *>(&dialog);
        if (!preview)
            return 0;
        preview->show();
        QCoreApplication::processEvents();
        (void)preview->grab();
        pages.push_back(msSince(timer));
        if (!early) {
            timer.restart();
            while (preview->document().listing())
                QCoreApplication::processEvents();
            listedMs = msSince(timer);
        }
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
    if (belowSixty) // "below sixty" ticked: some four rows in ten
        window.findChild<QCheckBox *>(u"Check4"_s)->setChecked(true);
    window.show();
    QCoreApplication::processEvents();
    timer.start();
    window.findChild<QPushButton *>(u"Command1"_s)->click();
    if (pages.size() != 4)
        return 1;
    std::printf("%.3f %.3f %.3f %.3f %d %ld %.3f\n", pages[0], pages[1], pages[2], pages[3], pageCount,
                bench::ownPeakKilobytes(), listedMs);
    return 0;
}

// One query typed into Frm_FindDangA: the time from "Enquiries" to the edit window's first
// rows drawn (the window made and shown, as the menu command opens it after the query), and
// the statement alone into a grid that is shown (median of 5).
int measureQuery(const QString &kind)
{
    ui::setMessageHook([](const ui::Message &box) {
        std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
        return ui::Answer::Ok;
    });
    QElapsedTimer timer;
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
            // Values no row holds: a name nobody has, a place of origin no row contains; and two
            // more contains: a place of origin one row in nine holds ("often"), and a text no
            // name holds that another column holds in every row ("elsewhere").
            struct Condition {
                QString column, op, value;
            };
            const std::map<QString, Condition> conditions{
                {u"equal"_s, {u"tName"_s, u"="_s, u"Nobody Here"_s}},
                {u"contains"_s, {u"Origin"_s, u"like"_s, u"Nowhere Town"_s}},
                {u"often"_s, {u"Origin"_s, u"like"_s, u"Town 7"_s}},
                {u"elsewhere"_s, {u"tName"_s, u"like"_s, u"Nowhere"_s}},
            };
            const Condition &condition = conditions.at(kind);
            set(&query, u"Combo1"_s, condition.column);
            set(&query, u"Combo2"_s, condition.op);
            set(&query, u"Text1"_s, condition.value);
        }
        query.show();
        QCoreApplication::processEvents();
        timer.start();
        query.findChild<QPushButton *>(u"Command1"_s)->click();
    }
    int rows = -1;
    {
        Frm_UpdateDangA edit;
        edit.show();
        QCoreApplication::processEvents();
        auto *grid = edit.findChild<ui::Grid *>(u"DataGrid1"_s);
        grid->viewport()->repaint();
        rows = grid->rowCount();
    }
    const double clickMs = msSince(timer);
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
    std::printf("%.3f %.3f %d %ld\n%s\n", clickMs, bench::median(statement), rows, bench::ownPeakKilobytes(),
                qPrintable(bench::withLiterals(Module1::LastQuery.statement())));
    return rows >= 0 ? 0 : 1;
}

// --- the server's databases ---------------------------------------------------------------------

// A throwaway cluster in a folder of its own, reached through its Unix socket, and stopped at the end.
class Cluster {
public:
    bool start()
    {
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeGroup | QFile::ExeOther);
        m_path = m_dir.filePath(u"cluster"_s);
        if (QProcess::execute(u"bash"_s, {script(), u"start"_s, m_path}) != 0)
            return false;
        qputenv("PGHOST", (m_path + u"/socket"_s).toUtf8());
        qputenv("PGUSER", "velmora_admin");
        qunsetenv("PGPORT");
        return true;
    }
    ~Cluster()
    {
        if (!m_path.isEmpty())
            QProcess::execute(u"bash"_s, {script(), u"stop"_s, m_path});
    }

private:
    static QString script() { return QStringLiteral(VELMORA_SOURCE_DIR) + u"/scripts/pg-cluster.sh"_s; }
    QTemporaryDir m_dir;
    QString m_path;
};

bool must(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(store::reasonOf(query.lastError())));
    return false;
}

// Each column's value in row I of a table filled by generate_series: keys unique, dates a day
// of 1980 to 2007, scores 0 to 99, other texts one of a thousand.
QString filledValue(const store::RecordKind &kind, const store::Column &column)
{
    switch (column.type) {
    case store::ColumnType::Date: return u"to_char(date '1980-01-01' + (i % 10000), 'YYYY-MM-DD')"_s;
    case store::ColumnType::Score: return u"(i % 100)"_s;
    case store::ColumnType::Text: break;
    }
    if (kind.key.contains(column.name))
        return u"'%1-' || lpad(i::text, 7, '0')"_s.arg(column.name.left(3));
    return u"'%1 ' || (i % 1000)"_s.arg(column.name);
}

// The database velmora_rows<ROWS> with the six tables and ROWS rows in each record table; kept
// when it is there already. Its indexes are made after the rows, as a restore makes them.
QString serverDatabase(int rows)
{
    const QString name = u"velmora_rows%1"_s.arg(rows);
    store::useServer(bench::serverOf(u"postgres"_s));
    {
        store::Connection connection;
        QSqlQuery query(connection.database());
        if (!query.exec(u"select 1 from pg_database where datname = '%1'"_s.arg(name)) || query.next())
            return u"server:"_s + name;
        if (!must(query, u"CREATE DATABASE %1"_s.arg(name)))
            return {};
    }
    std::printf("filling %s (%d rows in every table) ...\n", qPrintable(name), rows);
    std::fflush(stdout);
    store::useServer(bench::serverOf(name));
    store::Connection connection;
    QSqlDatabase db = connection.database();
    if (const auto made = store::schema::createServerTables(db, u"admin"_s, u"bench-password"_s); !made) {
        std::fprintf(stderr, "%s\n", qPrintable(made.reason()));
        return {};
    }
    QSqlQuery query(db);
    // The indexes alone: the history's table, functions and triggers stay as made.
    QList<store::SchemaObject> indexes;
    for (const store::SchemaObject &object : store::serverDialect().indexObjects()) {
        if (object.type == u"index"_s)
            indexes << object;
    }
    if (!must(query, u"SET maintenance_work_mem = '1GB'"_s))
        return {};
    for (const store::SchemaObject &index : indexes) {
        if (!must(query, u"DROP INDEX %1"_s.arg(index.name)))
            return {};
    }
    for (const store::RecordKind *kind : store::kinds::records()) {
        QStringList values;
        for (const store::Column &column : kind->columns)
            values << filledValue(*kind, column);
        if (!must(query, u"INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) AS i"_s.arg(
                             kind->table, kind->columnNames().join(u", "_s), values.join(u", "_s)).arg(rows)))
            return {};
    }
    for (const store::SchemaObject &index : indexes) {
        if (!must(query, index.sql))
            return {};
    }
    if (!must(query, u"VACUUM ANALYZE"_s))
        return {};
    return u"server:"_s + name;
}

// psql's own time (\timing) for SQL on the server's DATABASE, median of five runs.
double psqlMs(const QString &database, const QString &sql)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess shell;
        shell.start(u"psql"_s, {u"-X"_s, u"-q"_s, u"-d"_s, database, u"-c"_s, u"\\timing on"_s, u"-c"_s, sql});
        shell.waitForFinished(600000);
        const auto match = QRegularExpression(u"Time: ([0-9.]+) ms"_s).match(QString::fromUtf8(shell.readAllStandardOutput()));
        if (match.hasMatch())
            times.push_back(match.captured(1).toDouble());
    }
    return bench::median(times);
}

// --- the driver -------------------------------------------------------------------------------

using bench::childMedians;

int drive(const QString &dir, int runs, const QList<int> &sizes, bool onServer)
{
    std::map<int, QString> files;
    for (const int rows : sizes) {
        files[rows] = onServer ? serverDatabase(rows) : bench::sampleFile(QDir(dir).filePath(u"rows%1.mdb"_s.arg(rows)), rows);
        if (files[rows].isEmpty())
            return 1;
    }
    // The count a database's own shell takes for SQL.
    const auto countMs = [&](int rows, const QString &sql) {
        return onServer ? psqlMs(files[rows].mid(7), sql) : bench::sqliteShellMs(files[rows], sql);
    };
    const int smallest = sizes.first();

    std::printf("\nGrid of Frm_AddDangA (Student_records order by Xue), median of %d fresh processes: opened;\n"
                "a jump to the middle by the scroll bar at once after opening (\"mid 0\"); Ctrl+End; the middle again\n"
                "(\"mid\"); the grid read again as after Increase (\"again\"); each against the smallest file:\n",
                runs);
    std::printf("%9s %8s %8s %8s %8s %8s %6s %6s %6s %6s %6s %9s %5s %9s\n", "rows", "open ms", "mid 0 ms", "end ms",
                "mid ms", "again ms", "open x", "mid0 x", "end x", "mid x", "agn x", "peak KiB", "x", "scroll max");
    std::vector<double> small;
    for (const int rows : sizes) {
        const auto grid = childMedians({u"grid"_s, files[rows]}, runs);
        if (grid.size() < 10)
            return 1;
        if (rows == smallest)
            small = grid;
        std::printf("%9d %8.2f %8.2f %8.2f %8.2f %8.2f %6.2f %6.2f %6.2f %6.2f %6.2f %9.0f %5.2f %9.0f\n", rows, grid[0],
                    grid[6], grid[1], grid[9], grid[7], grid[0] / small[0], grid[6] / small[6], grid[1] / small[1],
                    grid[9] / small[9], grid[7] / small[7], grid[2], grid[2] / small[2], grid[4]);
    }

    for (const bool belowSixty : {false, true}) {
        std::printf("\nResults report preview (Frm_CountChengJ, %s), median of %d fresh processes;\n"
                    "jumps once the rows are listed (listed: ms after the first page), and made at once:\n",
                    belowSixty ? "\"below sixty\" ticked" : "no criteria", runs);
        std::printf("%10s %8s %9s %9s %9s %9s %9s %9s %9s %9s %8s %7s\n", "rows", "pages", "first ms", "last ms",
                    "last-1 ms", "middle ms", "listed ms", "at once:", "last-1 ms", "middle ms", "count ms", "ratio");
        const QString more = belowSixty ? u"below60"_s : u"all"_s;
        for (const int rows : sizes) {
            const auto preview = childMedians({u"preview"_s, files[rows], more}, runs);
            const auto early = childMedians({u"preview"_s, files[rows], more, u"early"_s}, runs);
            if (preview.size() < 7 || early.size() < 7)
                return 1;
            const double count = countMs(
                rows, u"select count(*) from (select * from Results_Table where Xue is not null and tName is not null%1) as counted"_s.arg(
                                 belowSixty ? u" and ScoresSubjects < 60"_s : QString()));
            std::printf("%10d %8.0f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %8.2f %7.2f\n", rows, preview[4],
                        preview[0], preview[1], preview[2], preview[3], preview[6], early[1], early[2], early[3], count,
                        preview[0] / count);
        }
    }

    std::printf("\nQueries from Frm_FindDangA into the edit window, median of %d fresh processes:\n", runs);
    std::printf("%10s %-9s %14s %14s %8s   %s\n", "rows", "query", "click->rows ms", "statement ms", "rows",
                "statement");
    for (const int rows : sizes) {
        for (const QString &kind : {u"equal"_s, u"contains"_s, u"often"_s, u"elsewhere"_s, u"date"_s}) {
            QString sql;
            const auto query = childMedians({u"query"_s, files[rows], kind}, runs, &sql);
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
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Module1::AdminFlag = 1;
    if (const auto measured = bench::runMeasurement(
            args, {{u"grid"_s, [](const QStringList &) { return measureGrid(); }},
                   {u"preview"_s, [](const QStringList &more) {
                        return measurePreview(more.contains(u"early"_s), more.contains(u"below60"_s));
                    }},
                   {u"query"_s, [](const QStringList &more) { return measureQuery(more.value(0)); }}}))
        return *measured;
    QString dir;
    int runs = 3;
    bool onServer = false;
    QList<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--dir"_s && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == u"--runs"_s && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == u"--server"_s)
            onServer = true;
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
    Cluster cluster;
    if (onServer && !cluster.start())
        return 1;
    return drive(dir, runs, sizes, onServer);
}
