#include "store/ServerConnection.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Kinds.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

struct KeptConnection {
    QString name;   // empty: none open
    QString target; // connectionTarget() when it was opened
    bool lost = false;
};

// One per thread, because Qt lets a connection be used only in the thread that created it; so no
// lock is needed, and a loss flagged in one thread leaves the others alone.
thread_local KeptConnection t_kept;
QAtomicInt g_keptCounter;

// Opens DB, added with the server's settings, and prepares its session.
Result<> startSession(QSqlDatabase &db, const QString &schema)
{
    if (!db.open())
        return Failure{reasonOf(db.lastError())};
    QSqlQuery query(db);
    // Dates as yyyy-MM-dd, text in UTF-8; a test's own schema before the shared one.
    QStringList setup{u"SET client_encoding TO 'UTF8'"_s, u"SET DateStyle TO ISO, YMD"_s, u"SET client_min_messages TO warning"_s};
    if (!schema.isEmpty())
        setup << u"SET search_path TO \"%1\", public"_s.arg(QString(schema).remove(u'"'));
    for (const QString &statement : setup) {
        if (!query.exec(statement))
            return Failure{reasonOf(query.lastError())};
    }
    return {};
}

// A session's first comparison in the case-blind collation opens ICU's collator (some 4 ms;
// every later one takes a fraction of a millisecond): done as the window's connection opens, so
// the first seek, sort or "contains" does not pay it. A database without the collation yet
// (being set up) only answers with an error, which changes nothing.
void warmCaseBlindCollation(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    (void)query.exec(u"select 'a' COLLATE velmora_nocase < 'b'"_s);
}

// Opens the kept connection again under its own name, so that every holder of it (a grid's
// rows, a report's, a click's) reaches the server with its next statement. One that cannot be
// opened now stays closed and lost: the next borrow tries again.
Result<> reopenKept()
{
    QSqlDatabase db = QSqlDatabase::database(t_kept.name, false);
    db.close();
    auto started = startSession(db, server().schema);
    t_kept.lost = !started.ok();
    if (!started)
        db.close();
    else
        warmCaseBlindCollation(db);
    return started;
}

void closeKept()
{
    if (t_kept.name.isEmpty())
        return;
    {
        // The handle lives in its own block so that it is gone before removeDatabase, which must
        // not run while a handle to the connection exists. The false stops the lookup from opening
        // a closed connection.
        QSqlDatabase db = QSqlDatabase::database(t_kept.name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(t_kept.name);
    t_kept = {};
}

} // namespace

Result<QString> keptServerConnection()
{
    // Removed only when the run's server changed: a name that holders still use never goes.
    if (!t_kept.name.isEmpty() && t_kept.target != connectionTarget())
        closeKept();
    if (!t_kept.name.isEmpty()) {
        if (t_kept.lost || !QSqlDatabase::database(t_kept.name, false).isOpen()) {
            if (const auto reopened = reopenKept(); !reopened)
                return reopened.failure();
        }
        return t_kept.name;
    }
    const QString name = u"velmora-server-%1"_s.arg(g_keptCounter.fetchAndAddRelaxed(1));
    if (const auto opened = openServerConnection(name); !opened) {
        QSqlDatabase::removeDatabase(name);
        return opened.failure();
    }
    t_kept = {name, connectionTarget()};
    warmCaseBlindCollation(QSqlDatabase::database(name, false));
    // The main thread's connection goes while the database driver is still loaded.
    static const bool cleanedUp = [] {
        qAddPostRoutine(closeKept);
        return true;
    }();
    (void)cleanedUp;
    return t_kept.name;
}

void serverConnectionLost(const QSqlDriver *driver)
{
    if (t_kept.name.isEmpty() || QSqlDatabase::database(t_kept.name, false).driver() != driver)
        return;
    t_kept.lost = true;
    (void)reopenKept();
}

bool serverAsksForPassword(const QString &reason)
{
    return reason.contains(u"no password supplied"_s) || reason.contains(u"password authentication failed"_s);
}

Result<> openServerConnection(const QString &name) { return openServerConnection(name, server()); }

Result<> openServerConnection(const QString &name, const ServerSettings &settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
    db.setHostName(settings.host);
    if (settings.port > 0)
        db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    if (!settings.password.isEmpty())
        db.setPassword(settings.password);
    // A server that does not answer is reported after a few seconds, not after minutes.
    // A service entry (~/.pg_service.conf) may name the rest, and a password with it.
    QString options = u"connect_timeout=5"_s;
    if (!settings.service.isEmpty())
        options += u";service=%1"_s.arg(settings.service);
    // An office account's password is the one typed, or none: never one a file holds. libpq
    // reads its password file only when no password is given; a path that cannot exist makes it
    // find none, without the warning a file that is no plain file (/dev/null) gives.
    if (settings.officeAccount && settings.password.isEmpty())
        options += u";passfile=/proc/self/velmora-no-password-file"_s;
    db.setConnectOptions(options);
    return startSession(db, settings.schema);
}

Result<> serverAnswers(const ServerSettings &at)
{
    // libpq, which Qt's driver loads too: its ping asks the server without signing in.
    using Ping = int (*)(const char *const *keywords, const char *const *values, int expandDbname);
    static const Ping ping = reinterpret_cast<Ping>(QLibrary(u"pq"_s, 5).resolve("PQpingParams"));
    const QString where = whereTheRecordsAre();
    if (!ping)
        return Failure{u"The records in %1 cannot be reached: the server's client library (libpq) is missing."_s.arg(where)};
    QList<QByteArray> keys{"connect_timeout"};
    QList<QByteArray> values{"5"};
    if (at.port > 0) { // otherwise libpq's own default, PGPORT first
        keys << "port";
        values << QByteArray::number(at.port);
    }
    for (const auto &[key, value] : {std::pair{"host", at.host}, {"dbname", at.name}, {"service", at.service}}) {
        if (!value.isEmpty()) {
            keys << key;
            values << value.toUtf8();
        }
    }
    std::vector<const char *> keywords, texts;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keywords.push_back(keys[i].constData());
        texts.push_back(values[i].constData());
    }
    keywords.push_back(nullptr);
    texts.push_back(nullptr);
    switch (ping(keywords.data(), texts.data(), 0)) {
    case 0: return {}; // PQPING_OK
    case 1: return Failure{u"The records in %1 cannot be reached: the server does not take connections now "
                           "(it is starting or stopping)."_s.arg(where)};
    case 2: return Failure{u"The records in %1 cannot be reached: the server does not answer."_s.arg(where)};
    default: return Failure{u"The records in %1 cannot be reached: the settings that name the server are not "
                            "complete."_s.arg(where)};
    }
}

Result<> checkServerDatabase()
{
    const QString where = whereTheRecordsAre();
    Connection connection;
    if (!connection.isOpen())
        return Failure{u"The records in %1 cannot be reached: %2"_s.arg(where, connection.opened().reason())};
    // Both sides are lowered because PostgreSQL folds unquoted names: Student_records is stored as
    // student_records.
    const auto tables = connection.select(
        {u"select lower(table_name) from information_schema.tables where table_schema = current_schema()"_s, {}});
    if (!tables)
        return Failure{u"The records in %1 cannot be read: %2"_s.arg(where, tables.reason())};
    QStringList names;
    for (const auto &row : tables->rows)
        names << row.value(0).toString();
    for (const RecordKind *kind : kinds::all()) {
        if (!names.contains(kind->table.toLower()))
            return Failure{u"%1 has no table %2."_s.arg(where, kind->table)};
    }
    return {};
}

} // namespace store
