// Several office seats on one PostgreSQL server at the same moment. SEATS processes (default 8)
// run OPS mixed clicks each (default 1,000) on a student file of ROWS students: add (the entry
// window's duplicate test, then the insert), add of a key that exists (refused), query by number,
// "Laws" (change by key) and remove, on keys chosen so that the seats collide often. Then pairs
// of seats add the same key at the same moment, ROUNDS times (default 100). It prints the
// database work of a click (median and 95th percentile, against a bare connect-and-select on the
// same server) and checks at the end: no duplicate key, no lost row, no half-written row, exactly
// one row for every key two seats added at once. It runs twice, each time in a fresh schema: with
// a connection opened and closed per click, as the windows open them, and with one connection per
// seat kept open (--connection click|kept chooses one). Bounded in clicks and in time; exits 1
// when a check fails.
//
//   bench_seats [--seats N] [--ops N] [--seconds T] [--rounds N] [--rows N] [--socket] [--connection click|kept|both]
//
// With PGHOST set it uses that server (PGPORT, PGUSER, PGDATABASE) in a schema of its own, dropped
// at the end; otherwise it starts a throwaway cluster with scripts/pg-cluster.sh, reached on
// loopback (127.0.0.1; --socket: its Unix socket) with every commit flushed to disk.
#include "kinds/StudentKind.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/RecordStatements.h"
#include "store/ServerSchema.h"
#include "forms/QueryBuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QMap>
#include <algorithm>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const store::RecordKind &kind() { return students::recordKind(); }

// --- the rows the seats write ------------------------------------------------------------------

// Every write gives all the non-key columns of its row one stamp ("s3o417": seat 3, click 417),
// the dates a day made from it, so that a row holding two writes' values shows.
QString dayFor(const QString &stamp)
{
    uint sum = 0;
    for (QChar c : stamp)
        sum = sum * 31 + c.unicode();
    return QDate(1990, 1, 1).addDays(sum % 12000).toString(u"yyyy-MM-dd"_s);
}

QString nameFor(const QString &number) { return u"Student "_s + number; }

store::records::ColumnValues valuesFor(const QString &stamp)
{
    store::records::ColumnValues values;
    for (const store::Column &column : kind().columns) {
        if (!kind().key.contains(column.name))
            values << store::records::ColumnValue{column.name, column.type == store::ColumnType::Date ? dayFor(stamp) : stamp};
    }
    return values;
}

store::records::ColumnValues rowFor(const QString &number, const QString &name, const QString &stamp)
{
    return store::records::ColumnValues{{u"Xue"_s, number}, {u"tName"_s, name}} + valuesFor(stamp);
}

// The one stamp all non-key columns of a row (columns COLUMNS) carry; empty when they disagree.
QString stampOf(const QStringList &columns, const QVariantList &row)
{
    const QString stamp = row.value(columns.indexOf(u"Remarks"_s)).toString();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const store::Column *column = kind().column(columns[i]);
        if (!column || kind().key.contains(column->name))
            continue;
        const QString expected = column->type == store::ColumnType::Date ? dayFor(stamp) : stamp;
        if (row.value(i).toString() != expected)
            return {};
    }
    return stamp;
}

// A key as the database compares it: without the blanks around it, letter case ignored.
QString canonical(const QString &number) { return number.trimmed().toUpper(); }

// Keys only one seat writes (P<seat>-<i>), and keys every seat writes (S-<i>).
constexpr int kOwnKeys = 40;
constexpr int kSharedKeys = 16;
QString ownKey(int seat, int i) { return u"P%1-%2"_s.arg(seat).arg(i, 3, 10, QChar(u'0')); }
QString sharedKey(int i) { return u"S-%1"_s.arg(i, 2, 10, QChar(u'0')); }

// --- a seat ------------------------------------------------------------------------------------

enum class Added { Added, Duplicate, Unique, Failed };
const char *const kAddedNames[] = {"added", "duplicate", "unique", "failed"};

struct AddResult {
    Added outcome;
    QString reason; // the database's, when it refused
};

// The entry window's "Increase": the duplicate test, then the insert, on one connection. The
// server refuses a row whose key another seat stored since the test (SQLSTATE 23505).
AddResult add(store::Connection &connection, const QString &number, const QString &name, const QString &stamp)
{
    const auto found = connection.exists(store::records::duplicateTest(kind(), {number, name}));
    if (!found)
        return {Added::Failed, found.reason()};
    if (*found)
        return {Added::Duplicate, {}};
    if (const auto inserted = connection.execute(store::records::insert(kind(), rowFor(number, name, stamp))); !inserted)
        return {inserted.keyTaken() ? Added::Unique : Added::Failed, inserted.reason()};
    return {Added::Added, {}};
}

QString oneLine(QString text) { return text.replace(u'\n', u' ').replace(u'\t', u' '); }

// Waits, on a connection of its own, until the driver lets every seat through at once: the driver
// holds the advisory lock (GROUP, ID) until all seats wait for it.
bool waitForTheOthers(QSqlDatabase &db, int group, int id)
{
    QSqlQuery query(db);
    if (!store::run(query, {u"select pg_advisory_lock_shared(?, ?)"_s, {group, id}}) ||
        !store::run(query, {u"select pg_advisory_unlock_shared(?, ?)"_s, {group, id}})) {
        std::fprintf(stderr, "seat barrier %d: %s\n", id, qPrintable(store::reasonOf(query.lastError())));
        return false;
    }
    return true;
}

// What a run does, handed from the driver to each seat on its command line.
struct Plan {
    int seats = 8;
    int ops = 1000;        // clicks per seat at the most
    double seconds = 120;  // and for this long at the most
    int rounds = 100;      // rounds of two seats adding the same key at once
    int seededRows = 10000;
    bool kept = false;     // each seat keeps one connection open for all its clicks
    int group = 0;         // the advisory locks the seats wait at

    QStringList arguments() const
    {
        return {QString::number(seats), QString::number(ops), QString::number(seconds), QString::number(rounds),
                QString::number(seededRows), kept ? u"kept"_s : u"click"_s, QString::number(group)};
    }
    static Plan from(const QStringList &a)
    {
        return {a.value(0).toInt(), a.value(1).toInt(), a.value(2).toDouble(), a.value(3).toInt(),
                a.value(4).toInt(), a.value(5) == u"kept"_s, a.value(6).toInt()};
    }
};

class Seat {
public:
    Seat(int seat, const Plan &plan, QTextStream &log) : m_seat(seat), m_plan(plan), m_log(log), m_random(4242 + seat) {}

    void run();

private:
    struct Click {
        double ms = 0;         // the connection opened, the statements run, the connection closed
                               // (the statements alone on a kept connection)
        double statements = 0; // the statements alone
    };
    template <typename Work>
    Click timed(Work work);
    double bareRoundTrip();

    QString ownKey(int i) const { return ::ownKey(m_seat, i); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    QString stamp(int op) const { return u"s%1o%2"_s.arg(m_seat).arg(op); }
    void write(const QString &type, const QString &key, const QString &outcome, int touched, const QString &stamp,
               const Click &click)
    {
        m_log << type << '\t' << key << '\t' << outcome << '\t' << touched << '\t' << stamp << '\t'
              << QString::number(click.ms, 'f', 4) << '\t' << QString::number(click.statements, 'f', 4) << '\n';
    }
    void noteError(const QString &what, const AddResult &result)
    {
        m_log << "error\t" << what << '\t' << (result.outcome == Added::Unique ? "key-taken" : "other") << '\t'
              << oneLine(result.reason) << '\n';
    }

    int m_seat;
    const Plan &m_plan;
    QTextStream &m_log;
    std::unique_ptr<store::Connection> m_kept;
    std::mt19937 m_random;
    // What this seat knows of its own keys, which no other seat writes: the stamp of the last
    // write that holds, or nothing when the key has no row.
    QHash<QString, QString> m_own;
};

template <typename Work>
Seat::Click Seat::timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    qint64 opened = 0;
    qint64 worked = 0;
    if (m_kept) {
        work(*m_kept);
        return {timer.nsecsElapsed() / 1e6, timer.nsecsElapsed() / 1e6};
    }
    {
        store::Connection connection;
        opened = timer.nsecsElapsed();
        if (!connection.isOpen())
            std::fprintf(stderr, "seat %d: %s\n", m_seat, qPrintable(connection.opened().reason()));
        work(connection);
        worked = timer.nsecsElapsed();
    }
    return {timer.nsecsElapsed() / 1e6, (worked - opened) / 1e6};
}

// What any click on this server costs at least: a bare connection, one "select 1", closed.
double Seat::bareRoundTrip()
{
    const store::ServerSettings &server = store::server();
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"bare"_s);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.name);
        db.setUserName(server.user);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(u"select 1"_s);
            query.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"bare"_s);
    return timer.nsecsElapsed() / 1e6;
}

void Seat::run()
{
    const int seededRows = m_plan.seededRows;
    store::Connection barrier;
    QSqlDatabase barrierDb = barrier.database();
    QSqlQuery(barrierDb).exec(u"SET lock_timeout TO '120s'"_s);
    if (m_plan.kept)
        m_kept = std::make_unique<store::Connection>();
    if (!waitForTheOthers(barrierDb, m_plan.group, 0))
        return;

    QElapsedTimer clock;
    clock.start();
    for (int op = 0; op < m_plan.ops && clock.elapsed() < m_plan.seconds * 1000; ++op) {
        const QString written = stamp(op);
        const int choice = pick(100);
        const bool shared = pick(2) == 0;
        QString key;
        if (choice < 30) {
            // Add: a shared key whatever its state, or an own key that has no row.
            QList<QString> absent;
            for (int i = 0; i < kOwnKeys; ++i) {
                if (!m_own.contains(ownKey(i)))
                    absent << ownKey(i);
            }
            key = shared || absent.isEmpty() ? sharedKey(pick(kSharedKeys)) : absent[pick(absent.size())];
            AddResult result;
            const Click click = timed([&](store::Connection &c) { result = add(c, key, nameFor(key), written); });
            if (result.outcome == Added::Added && key.startsWith(u'P'))
                m_own.insert(key, written);
            if (result.outcome == Added::Unique || result.outcome == Added::Failed)
                noteError(u"add "_s + key, result);
            write(u"add"_s, key, QString::fromLatin1(kAddedNames[int(result.outcome)]), 0, written, click);
        } else if (choice < 45) {
            // Add of a key that has a row, typed with other letter case and blanks around it: a
            // seeded student or an own key that has a row.
            const QList<QString> present = m_own.keys();
            const QString stored = shared || present.isEmpty() ? u"Z-%1"_s.arg(pick(seededRows), 5, 10, QChar(u'0'))
                                                               : present[pick(present.size())];
            key = stored;
            const QString typed = u"  "_s + stored.toLower() + u" "_s;
            AddResult result;
            const Click click = timed([&](store::Connection &c) { result = add(c, typed, u" "_s + nameFor(stored).toUpper(), written); });
            if (result.outcome == Added::Unique || result.outcome == Added::Failed)
                noteError(u"existing "_s + key, result);
            write(u"existing"_s, key, QString::fromLatin1(kAddedNames[int(result.outcome)]), 0, written, click);
        } else if (choice < 70) {
            // The query window: the rows whose number equals the typed one.
            const int which = pick(3);
            key = which == 0 ? sharedKey(pick(kSharedKeys))
                  : which == 1 ? ownKey(pick(kOwnKeys))
                               : u"Z-%1"_s.arg(pick(seededRows), 5, 10, QChar(u'0'));
            const store::Statement statement =
                forms::query::category(kind().table, {}, kind().columnNames(), {{u"Xue"_s, forms::query::Operator::Equals, key}})
                    ->statement();
            store::Result<store::Rows> rows = store::Failure{};
            const Click click = timed([&](store::Connection &c) { rows = c.select(statement); });
            QString outcome = u"failed"_s;
            int count = 0;
            if (rows) {
                count = int(rows->rows.size());
                outcome = u"read"_s;
                for (const QVariantList &row : rows->rows) {
                    if (stampOf(rows->columns, row).isEmpty())
                        outcome = u"half-written"_s;
                }
                // An own key is exactly as this seat left it.
                if (key.startsWith(u'P') && count != (m_own.contains(key) ? 1 : 0))
                    outcome = u"own-disagrees"_s;
                if (key.startsWith(u'P') && count == 1 && stampOf(rows->columns, rows->rows.first()) != m_own.value(key))
                    outcome = u"own-disagrees"_s;
            }
            write(u"query"_s, key, outcome, count, {}, click);
        } else if (choice < 85) {
            // "Laws": every non-key column gets this click's stamp.
            key = shared ? sharedKey(pick(kSharedKeys)) : ownKey(pick(kOwnKeys));
            const auto change = store::records::changeByKey(kind(), valuesFor(written), {key, nameFor(key)});
            store::Result<int> touched = store::Failure{};
            const Click click = timed([&](store::Connection &c) { touched = c.execute(change.statement); });
            QString outcome = touched ? u"changed"_s : u"failed"_s;
            if (touched && key.startsWith(u'P')) {
                if (*touched != (m_own.contains(key) ? 1 : 0))
                    outcome = u"own-disagrees"_s;
                if (*touched == 1)
                    m_own.insert(key, written);
            }
            write(u"edit"_s, key, outcome, touched ? *touched : 0, written, click);
        } else {
            // Remove by key: an own key that has a row, or a shared one.
            const QList<QString> present = m_own.keys();
            key = shared || present.isEmpty() ? sharedKey(pick(kSharedKeys)) : present[pick(present.size())];
            store::Result<int> removed = store::Failure{};
            const Click click = timed([&](store::Connection &c) { removed = c.execute(store::records::removeByKey(kind(), {key, nameFor(key)})); });
            QString outcome = removed ? u"removed"_s : u"failed"_s;
            if (removed && key.startsWith(u'P')) {
                if (*removed != (m_own.contains(key) ? 1 : 0))
                    outcome = u"own-disagrees"_s;
                m_own.remove(key);
            }
            write(u"remove"_s, key, outcome, removed ? *removed : 0, {}, click);
        }
        // Now and then the bare round trip, for the ratio.
        if (op % 4 == 0)
            m_log << "bare\t-\t-\t0\t-\t" << QString::number(bareRoundTrip(), 'f', 4) << "\t0\n";
    }
    for (auto own = m_own.cbegin(); own != m_own.cend(); ++own)
        m_log << "own\t" << own.key() << "\tpresent\t1\t" << own.value() << "\t0\t0\n";

    // Two clerks add the same key at the same moment: seats 2k and 2k+1 type the same number,
    // the second with other letter case and blanks around it, their connections already open.
    for (int round = 1; round <= m_plan.rounds; ++round) {
        const QString number = u"R-%1-%2"_s.arg(round, 4, 10, QChar(u'0')).arg(m_seat / 2);
        const bool second = m_seat % 2 == 1 && m_seat / 2 < m_plan.seats / 2;
        const QString typed = second ? u" "_s + number.toLower() + u"  "_s : number;
        const QString written = u"s%1r%2"_s.arg(m_seat).arg(round);
        store::Connection connection;
        if (!waitForTheOthers(barrierDb, m_plan.group, round))
            return;
        QElapsedTimer timer;
        timer.start();
        const AddResult result = add(connection, typed, second ? nameFor(number).toUpper() : nameFor(number), written);
        if (result.outcome == Added::Unique || result.outcome == Added::Failed)
            noteError(u"race "_s + number, result);
        write(u"race"_s, number, QString::fromLatin1(kAddedNames[int(result.outcome)]), 0, written,
              {timer.nsecsElapsed() / 1e6, 0});
    }
}

int runSeat(const QStringList &args)
{
    const int seat = args.value(1).toInt();
    store::useServer({.host = args.value(2), .port = args.value(3).toInt(), .name = args.value(4), .user = args.value(5),
                      .schema = args.value(6)});
    if (const auto checked = store::checkDatabase(); !checked) {
        std::fprintf(stderr, "seat %d: %s\n", seat, qPrintable(checked.reason()));
        return 1;
    }
    QFile file(args.value(7));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream log(&file);
    const Plan plan = Plan::from(args.mid(8));
    Seat(seat, plan, log).run();
    return 0;
}

// --- the driver ------------------------------------------------------------------------------

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

struct LogLine {
    QString type, key, outcome;
    int touched = 0;
    QString stamp;
    double ms = 0, statements = 0;
    int seat = 0;
};

// Runs SQL (a statement without values as it stands: the server prepares no schema change);
// throws when refused, so that the driver still stops its cluster.
void must(QSqlDatabase db, const store::Statement &statement)
{
    QSqlQuery query(db);
    const bool done = statement.values.isEmpty() ? query.exec(statement.sql) : bool(store::run(query, statement));
    if (!done)
        throw std::runtime_error(qPrintable(statement.sql + u": "_s + store::reasonOf(query.lastError())));
}

class Driver {
public:
    int run(const QStringList &args);

private:
    bool startServer(bool socket);
    void stopServer();
    bool releaseWhenAllWait(QSqlDatabase &db, int id, int seats, int timeoutMs);
    int inSchemaOfItsOwn(const Plan &plan);
    void dropSchemas();
    int measure(const Plan &plan);
    bool check(store::Connection &connection, const QList<LogLine> &lines, const Plan &plan);

    QTemporaryDir m_dir;
    QString m_cluster;  // the throwaway cluster's folder, when this run started one
    store::ServerSettings m_server;
    QStringList m_schemas; // made by this run, dropped at its end
};

// A loopback port no one listens on now, for the cluster.
int freeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

bool Driver::startServer(bool socket)
{
    if (!qEnvironmentVariableIsEmpty("PGHOST")) {
        m_server = {.host = qEnvironmentVariable("PGHOST"),
                    .port = qEnvironmentVariableIntValue("PGPORT") > 0 ? qEnvironmentVariableIntValue("PGPORT") : 5432,
                    .name = qEnvironmentVariable("PGDATABASE", u"velmora_test"_s),
                    .user = qEnvironmentVariable("PGUSER", u"velmora_admin"_s)};
        std::printf("server: %s port %d, database %s (PGHOST)\n", qPrintable(m_server.host), m_server.port,
                    qPrintable(m_server.name));
        return true;
    }
    const int port = freeLoopbackPort();
    if (port <= 0)
        return false;
    m_cluster = m_dir.filePath(u"cluster"_s);
    // The cluster's own account (postgres, when run as root) must reach its folder.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeGroup | QFile::ExeOther);
    const QString script = QStringLiteral(VELMORA_SOURCE_DIR) + u"/scripts/pg-cluster.sh"_s;
    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PG_OPTIONS"_s, u"-c listen_addresses=127.0.0.1 -c port=%1 -c fsync=on"_s.arg(port));
    start.setProcessEnvironment(environment);
    start.setProcessChannelMode(QProcess::ForwardedChannels);
    start.start(u"bash"_s, {script, u"start"_s, m_cluster});
    if (!start.waitForFinished(120000) || start.exitCode() != 0) {
        std::fprintf(stderr, "the throwaway cluster did not start\n");
        return false;
    }
    m_server = {.host = socket ? m_cluster + u"/socket"_s : u"127.0.0.1"_s, .port = port, .name = u"postgres"_s,
                .user = u"velmora_admin"_s};
    {
        store::useServer(m_server);
        store::Connection connection;
        must(connection.database(), {u"CREATE DATABASE velmora_bench"_s, {}});
    }
    m_server.name = u"velmora_bench"_s;
    std::printf("server: a throwaway PostgreSQL cluster (%s), on %s port %d, every commit flushed to disk\n",
                qPrintable(m_cluster), socket ? "its Unix socket" : "loopback 127.0.0.1", port);
    return true;
}

void Driver::stopServer()
{
    if (m_cluster.isEmpty())
        return;
    QProcess::execute(u"bash"_s, {QStringLiteral(VELMORA_SOURCE_DIR) + u"/scripts/pg-cluster.sh"_s, u"stop"_s, m_cluster});
}

bool Driver::releaseWhenAllWait(QSqlDatabase &db, int id, int seats, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    const store::Statement waiting{
        u"select count(*) from pg_locks where locktype = 'advisory' and classid::bigint = ? and objid::bigint = ? "
        "and objsubid = 2 and not granted"_s,
        {int(QCoreApplication::applicationPid()), id}};
    while (timer.elapsed() < timeoutMs) {
        if (store::run(query, waiting) && query.next() && query.value(0).toInt() >= seats) {
            must(db, {u"select pg_advisory_unlock(?, ?)"_s, {int(QCoreApplication::applicationPid()), id}});
            return true;
        }
        QThread::usleep(500);
    }
    return false;
}

int Driver::measure(const Plan &plan)
{
    const int seats = plan.seats, rounds = plan.rounds, seededRows = plan.seededRows;
    const double seconds = plan.seconds;
    store::Connection connection;
    QSqlDatabase db = connection.database();
    if (const auto created = store::schema::createServerTables(db, u"admin"_s, u"bench"_s); !created) {
        std::fprintf(stderr, "the tables could not be made: %s\n", qPrintable(created.reason()));
        return 1;
    }
    // An office's student file: SEEDEDROWS students that the seats find and try to add again.
    {
        QStringList columns, expressions;
        QVariantList values;
        for (const store::Column &column : kind().columns) {
            columns << column.name;
            if (column.name == u"Xue"_s)
                expressions << u"'Z-' || lpad(g::text, 5, '0')"_s;
            else if (column.name == u"tName"_s)
                expressions << u"'Student Z-' || lpad(g::text, 5, '0')"_s;
            else {
                expressions << u"?"_s;
                values << (column.type == store::ColumnType::Date ? dayFor(u"seed"_s) : u"seed"_s);
            }
        }
        values << seededRows - 1;
        must(db, {u"insert into %1 (%2) select %3 from generate_series(0, CAST(? AS integer)) g"_s.arg(
                      kind().table, columns.join(u", "_s), expressions.join(u", "_s)),
                  values});
        must(db, {u"ANALYZE %1"_s.arg(kind().table), {}});
    }

    // Every gate is closed before the seats start: 0 opens the clicks, 1..ROUNDS the races.
    const int group = plan.group;
    for (int id = 0; id <= rounds; ++id)
        must(db, {u"select pg_advisory_lock(?, ?)"_s, {group, id}});
    std::vector<std::unique_ptr<QProcess>> processes;
    const auto logOf = [&](int seat) { return m_dir.filePath(u"%1-seat%2.log"_s.arg(m_server.schema).arg(seat)); };
    for (int seat = 0; seat < seats; ++seat) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{u"--seat"_s, QString::number(seat), m_server.host, QString::number(m_server.port),
                                   m_server.name, m_server.user, m_server.schema, logOf(seat)} +
                           plan.arguments());
        processes.push_back(std::move(process));
    }
    bool released = releaseWhenAllWait(db, 0, seats, 60000);
    QElapsedTimer load;
    load.start();
    double loadMs = 0;
    for (int round = 1; released && round <= rounds; ++round) {
        released = releaseWhenAllWait(db, round, seats, round == 1 ? int(seconds * 1000) + 60000 : 30000);
        if (round == 1)
            loadMs = load.elapsed();
    }
    if (!released) {
        std::fprintf(stderr, "a seat did not come to the gate in time\n");
        for (auto &process : processes)
            process->kill();
    }
    for (auto &process : processes) {
        if (!process->waitForFinished(int(seconds * 1000) + 60000)) {
            process->kill();
            process->waitForFinished();
        }
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            released = false;
    }
    if (rounds == 0)
        loadMs = load.elapsed();

    QList<LogLine> lines;
    for (int seat = 0; seat < seats; ++seat) {
        QFile file(logOf(seat));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = text.split(u'\t');
            LogLine line{f.value(0), f.value(1), f.value(2), f.value(3).toInt(), f.value(4), f.value(5).toDouble(),
                         f.value(6).toDouble(), seat};
            if (line.type == u"error"_s) // what, key-taken or other, the database's reason
                line = {u"error"_s, f.value(1), f.value(2), 0, f.value(3), 0, 0, seat};
            lines << line;
        }
    }

    // The figures.
    static const QStringList kClicks{u"add"_s, u"existing"_s, u"query"_s, u"edit"_s, u"remove"_s};
    std::vector<double> all, statements, bare;
    for (const LogLine &line : lines) {
        if (kClicks.contains(line.type)) {
            all.push_back(line.ms);
            statements.push_back(line.statements);
        } else if (line.type == u"bare"_s) {
            bare.push_back(line.ms);
        }
    }
    std::printf("%zu clicks in %.1f s (%.0f clicks/s)\n", all.size(), loadMs / 1000.0,
                double(all.size()) / std::max(0.001, loadMs / 1000.0));
    for (const QString &type : kClicks) {
        std::vector<double> times;
        QMap<QString, int> outcomes;
        for (const LogLine &line : lines) {
            if (line.type == type) {
                times.push_back(line.ms);
                ++outcomes[line.outcome];
            }
        }
        QStringList said;
        for (auto o = outcomes.cbegin(); o != outcomes.cend(); ++o)
            said << u"%1 %2"_s.arg(o.key()).arg(o.value());
        std::printf("  %-9s %5zu clicks: median %6.2f ms, p95 %6.2f ms  (%s)\n", qPrintable(type), times.size(),
                    percentile(times, 0.5), percentile(times, 0.95), qPrintable(said.join(u", "_s)));
    }
    const double p95 = percentile(all, 0.95);
    std::printf("database work of a click:  median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms (goal: p95 < 10 ms)\n",
                percentile(all, 0.5), p95, percentile(all, 0.99), percentile(all, 1.0));
    if (!plan.kept)
        std::printf("  its statements alone:    median %.2f ms, p95 %.2f ms (the rest opens and closes the connection)\n",
                    percentile(statements, 0.5), percentile(statements, 0.95));
    std::printf("bare connect + select 1:   median %.2f ms, p95 %.2f ms (%zu of them, by the same seats in between)\n",
                percentile(bare, 0.5), percentile(bare, 0.95), bare.size());
    std::printf("ratio click / bare:        median %.2f, p95 %.2f\n", percentile(all, 0.5) / percentile(bare, 0.5),
                p95 / percentile(bare, 0.95));

    const bool sound = check(connection, lines, plan) && released;
    std::printf("%s\n", sound && p95 < 10.0 ? "all checks passed; p95 under 10 ms"
                        : sound             ? "all checks passed; p95 NOT under 10 ms"
                                            : "CHECKS FAILED");
    return sound ? 0 : 1;
}

bool Driver::check(store::Connection &connection, const QList<LogLine> &lines, const Plan &plan)
{
    const int seats = plan.seats, seededRows = plan.seededRows;
    bool sound = true;
    const auto report = [&](const char *what, qint64 count) {
        std::printf("  %-60s %lld\n", what, static_cast<long long>(count));
        if (count != 0)
            sound = false;
    };
    std::printf("checks:\n");

    // Duplicate keys, as the database compares them: grouped by the trimmed key, letter case
    // ignored by the columns' collation.
    QStringList trimmedKey;
    for (const QString &column : kind().key)
        trimmedKey << store::sql::trimmed(column);
    const auto duplicates = connection.select(
        {u"select count(*) from (select 1 from %1 group by %2 having count(*) > 1) d"_s.arg(kind().table, trimmedKey.join(u", "_s)),
         {}});
    report("duplicate keys (grouped by the trimmed case-blind key)",
           duplicates ? duplicates->rows.value(0).value(0).toLongLong() : -1);

    const auto table = connection.select({u"select * from %1"_s.arg(kind().table), {}});
    if (!table) {
        std::printf("  the table cannot be read: %s\n", qPrintable(table.reason()));
        return false;
    }
    const qsizetype xue = table->columns.indexOf(u"Xue"_s);
    QHash<QString, int> present;         // canonical key -> rows
    QHash<QString, QString> storedStamp; // canonical key -> the stamp its row carries
    qint64 halfWritten = 0, seeded = 0, seededChanged = 0;
    for (const QVariantList &row : table->rows) {
        const QString key = canonical(row.value(xue).toString());
        const QString stamp = stampOf(table->columns, row);
        if (stamp.isEmpty())
            ++halfWritten;
        if (key.startsWith(u"Z-"_s)) {
            ++seeded;
            if (stamp != u"seed"_s)
                ++seededChanged;
            continue;
        }
        ++present[key];
        storedStamp.insert(key, stamp);
    }

    // The rows of a key are what the seats saw happen to it: rows added minus rows removed.
    QHash<QString, int> expected;
    QHash<QString, QSet<QString>> writes; // the stamps of the writes that succeeded, per key
    qint64 existingStored = 0, existingByServer = 0, refusedOther = 0, disagreed = 0, halfRead = 0;
    QStringList otherErrors;
    for (const LogLine &line : lines) {
        const QString key = canonical(line.key);
        const bool adds = line.type == u"add"_s || line.type == u"existing"_s || line.type == u"race"_s;
        if (adds && line.outcome == u"added"_s) {
            ++expected[key];
            writes[key].insert(line.stamp);
        }
        if (line.type == u"edit"_s && line.touched > 0)
            writes[key].insert(line.stamp);
        if (line.type == u"remove"_s)
            expected[key] -= line.touched;
        existingStored += line.type == u"existing"_s && line.outcome == u"added"_s;
        existingByServer += line.type == u"existing"_s && line.outcome == u"unique"_s;
        refusedOther += line.type != u"error"_s && line.outcome == u"failed"_s;
        disagreed += line.outcome == u"own-disagrees"_s;
        halfRead += line.outcome == u"half-written"_s;
        if (line.type == u"error"_s && line.outcome != u"key-taken"_s && otherErrors.size() < 3)
            otherErrors << u"%1 [%2] %3"_s.arg(line.key, line.outcome, line.stamp);
    }
    qint64 lost = 0, unaccounted = 0, foreignStamp = 0;
    QSet<QString> keys(expected.keyBegin(), expected.keyEnd());
    keys.unite(QSet<QString>(present.keyBegin(), present.keyEnd()));
    for (const QString &key : keys) {
        lost += std::max(0, expected.value(key) - present.value(key));
        unaccounted += std::max(0, present.value(key) - expected.value(key));
        if (present.value(key) > 0 && !storedStamp.value(key).isEmpty() && !writes.value(key).contains(storedStamp.value(key)))
            ++foreignStamp;
    }
    // Each seat's own keys, which only it writes, are exactly as it last left them.
    qint64 ownWrong = 0;
    QHash<QString, QString> ownFinal;
    for (const LogLine &line : lines) {
        if (line.type == u"own"_s)
            ownFinal.insert(line.key, line.stamp);
    }
    for (int seat = 0; seat < seats; ++seat) {
        for (int i = 0; i < kOwnKeys; ++i) {
            const QString key = ownKey(seat, i);
            const bool there = present.value(key) > 0;
            if (there != ownFinal.contains(key) || (there && storedStamp.value(key) != ownFinal.value(key)))
                ++ownWrong;
        }
    }
    report("lost rows (a seat saw them added, none saw them removed)", lost);
    report("rows that no write a seat saw succeed accounts for", unaccounted);
    report("own keys not as their seat last left them", ownWrong);
    report("seeded rows missing or changed", (seededRows - seeded) + seededChanged);
    report("half-written rows in the table", halfWritten);
    report("half-written rows read by a query", halfRead);
    report("rows holding values no successful write gave them", foreignStamp);
    report("existing keys stored again", existingStored);
    report("clicks on own keys that found them otherwise than left", disagreed);
    report("clicks refused for another reason than the key", refusedOther);
    for (const QString &text : otherErrors)
        std::printf("    %s\n", qPrintable(text));
    if (existingByServer > 0)
        std::printf("  existing keys refused by the unique index, not by the duplicate test: %lld\n",
                    static_cast<long long>(existingByServer));

    // Two clerks adding the same key at the same moment.
    QHash<QString, QStringList> races;
    for (const LogLine &line : lines) {
        if (line.type == u"race"_s)
            races[line.key] << line.outcome;
    }
    qint64 notOne = 0, bothPassed = 0;
    for (auto race = races.cbegin(); race != races.cend(); ++race) {
        if (race->count(u"added"_s) != 1 || present.value(canonical(race.key())) != 1)
            ++notOne;
        bothPassed += race->contains(u"unique"_s);
    }
    if (!races.isEmpty()) {
        std::printf("two seats adding the same key at the same moment (the second typing it in other letter case, "
                    "with blanks around it): %lld races\n",
                    static_cast<long long>(races.size()));
        report("races that did not store exactly one row", notOne);
        std::printf("  races where both passed the duplicate test and the unique index refused the second: %lld\n",
                    static_cast<long long>(bothPassed));
    }
    qint64 unique = 0;
    QString uniqueText;
    for (const LogLine &line : lines) {
        if (line.type == u"error"_s && line.outcome == u"key-taken"_s) {
            if (unique++ == 0)
                uniqueText = line.stamp;
        }
    }
    if (unique > 0)
        std::printf("inserts the server refused as a key taken (SQLSTATE 23505), races and clicks: %lld\n"
                    "  its words: %s\n",
                    static_cast<long long>(unique), qPrintable(uniqueText));
    return sound;
}

// A schema of its own, so that a shared server keeps its other contents.
int Driver::inSchemaOfItsOwn(const Plan &plan)
{
    m_server.schema = u"bench_seats_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(plan.kept ? u"kept"_s : u"click"_s);
    store::ServerSettings shared = m_server;
    shared.schema.clear();
    store::useServer(shared);
    {
        store::Connection connection;
        if (!connection.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(connection.opened().reason()));
            return 1;
        }
        must(connection.database(), {u"CREATE SCHEMA %1"_s.arg(m_server.schema), {}});
        m_schemas << m_server.schema;
    }
    store::useServer(m_server);
    return measure(plan);
}

void Driver::dropSchemas()
{
    if (m_schemas.isEmpty())
        return;
    store::ServerSettings shared = m_server;
    shared.schema.clear();
    store::useServer(shared);
    store::Connection connection;
    for (const QString &schema : m_schemas)
        QSqlQuery(connection.database()).exec(u"DROP SCHEMA %1 CASCADE"_s.arg(schema));
}

int Driver::run(const QStringList &args)
{
    Plan plan;
    plan.group = int(QCoreApplication::applicationPid());
    bool socket = false;
    QString connections = u"both"_s;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--seats"_s) plan.seats = std::max(2, args.value(++i).toInt());
        else if (a == u"--ops"_s) plan.ops = args.value(++i).toInt();
        else if (a == u"--seconds"_s) plan.seconds = args.value(++i).toDouble();
        else if (a == u"--rounds"_s) plan.rounds = std::max(0, args.value(++i).toInt());
        else if (a == u"--rows"_s) plan.seededRows = std::max(1, args.value(++i).toInt());
        else if (a == u"--socket"_s) socket = true;
        else if (a == u"--connection"_s) connections = args.value(++i);
        else {
            std::fprintf(stderr, "usage: bench_seats [--seats N] [--ops N] [--seconds T] [--rounds N] [--rows N] "
                                 "[--socket] [--connection click|kept|both]\n");
            return 2;
        }
    }
    QList<bool> passes;
    if (connections != u"kept"_s)
        passes << false;
    if (connections != u"click"_s)
        passes << true;
    int result = 1;
    try {
        if (startServer(socket)) {
            result = 0;
            for (const bool kept : passes) {
                plan.kept = kept;
                std::printf("\n%s, %d seats x %d clicks (at most %.0f s), %d students in the table:\n",
                            kept ? "One connection per seat, kept open for all its clicks"
                                 : "A connection opened and closed per click, as the windows open them",
                            plan.seats, plan.ops, plan.seconds, plan.seededRows);
                result |= inSchemaOfItsOwn(plan);
            }
        }
    } catch (const std::exception &refused) {
        std::fprintf(stderr, "%s\n", refused.what());
        result = 1;
    }
    dropSchemas();
    stopServer();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--seat"_s)
        return runSeat(args);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return Driver().run(args);
}
