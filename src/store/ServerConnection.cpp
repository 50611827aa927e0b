#include "store/ServerConnection.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Kinds.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

struct KeptConnection {
    QString name;   // empty: none open
    QString target; // connectionTarget() when it was opened
    bool lost = false;
};

thread_local KeptConnection t_kept;
QAtomicInt g_keptCounter;

// Opens DB, added with the server's settings, and prepares its session.
Result<> startSession(QSqlDatabase &db)
{
    if (!db.open())
        return Failure{reasonOf(db.lastError())};
    QSqlQuery query(db);
    // Dates as yyyy-MM-dd, text in UTF-8; a test's own schema before the shared one.
    QStringList setup{u"SET client_encoding TO 'UTF8'"_s, u"SET DateStyle TO ISO, YMD"_s, u"SET client_min_messages TO warning"_s};
    if (const QString &schema = server().schema; !schema.isEmpty())
        setup << u"SET search_path TO \"%1\", public"_s.arg(QString(schema).remove(u'"'));
    for (const QString &statement : setup) {
        if (!query.exec(statement))
            return Failure{reasonOf(query.lastError())};
    }
    return {};
}

// Opens the kept connection again under its own name, so that every holder of it (a grid's
// rows, a report's, a click's) reaches the server with its next statement. One that cannot be
// opened now stays closed and lost: the next borrow tries again.
Result<> reopenKept()
{
    QSqlDatabase db = QSqlDatabase::database(t_kept.name, false);
    db.close();
    auto started = startSession(db);
    t_kept.lost = !started.ok();
    if (!started)
        db.close();
    return started;
}

void closeKept()
{
    if (t_kept.name.isEmpty())
        return;
    {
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

Result<> openServerConnection(const QString &name)
{
    const ServerSettings &settings = server();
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
    db.setConnectOptions(settings.service.isEmpty() ? u"connect_timeout=5"_s
                                                    : u"connect_timeout=5;service=%1"_s.arg(settings.service));
    return startSession(db);
}

Result<> checkServerDatabase()
{
    const QString where = whereTheRecordsAre();
    Connection connection;
    if (!connection.isOpen())
        return Failure{u"The records in %1 cannot be reached: %2"_s.arg(where, connection.opened().reason())};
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
