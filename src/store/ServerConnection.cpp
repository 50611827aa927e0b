/*
 * Opens PostgreSQL connections through Qt's QPSQL driver and keeps one per thread, so repeated
 * calls get the same connection name back. keptServerConnection reuses, replaces or opens that
 * connection, while openServerConnection does the opening and the session setup.
 * serverConnectionLost closes nothing: it sets a flag that the next keptServerConnection call in
 * the same thread acts on. checkServerDatabase goes through store::Connection and looks for the
 * table of each kind.
 */
#include "store/ServerConnection.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Kinds.h"

#include <QAtomicInt>
#include <QCoreApplication>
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

// One per thread, because Qt lets a connection be used only in the thread that created it; so no
// lock is needed, and a loss flagged in one thread leaves the others alone.
thread_local KeptConnection t_kept;
QAtomicInt g_keptCounter;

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
    if (!t_kept.name.isEmpty() &&
        (t_kept.lost || t_kept.target != connectionTarget() || !QSqlDatabase::database(t_kept.name, false).isOpen()))
        closeKept();
    if (t_kept.name.isEmpty()) {
        const QString name = u"velmora-server-%1"_s.arg(g_keptCounter.fetchAndAddRelaxed(1));
        if (const auto opened = openServerConnection(name); !opened) {
            // openServerConnection leaves the name registered when it fails. t_kept is still empty
            // here, so the next call tries again under a new number.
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
    }
    return t_kept.name;
}

void serverConnectionLost() { t_kept.lost = true; }

bool serverAsksForPassword(const QString &reason)
{
    return reason.contains(u"no password supplied"_s) || reason.contains(u"password authentication failed"_s);
}

Result<> openServerConnection(const QString &name)
{
    const ServerSettings &settings = server();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    if (!settings.password.isEmpty())
        db.setPassword(settings.password);
    // A server that does not answer is reported after a few seconds, not after minutes.
    // A service entry (~/.pg_service.conf) may name the rest, and a password with it.
    db.setConnectOptions(settings.service.isEmpty() ? u"connect_timeout=5"_s
                                                    : u"connect_timeout=5;service=%1"_s.arg(settings.service));
    if (!db.open())
        return Failure{reasonOf(db.lastError())};
    QSqlQuery query(db);
    // Dates as yyyy-MM-dd, text in UTF-8; a test's own schema before the shared one.
    QStringList setup{u"SET client_encoding TO 'UTF8'"_s, u"SET DateStyle TO ISO, YMD"_s, u"SET client_min_messages TO warning"_s};
    // Double quotes are dropped so that the name cannot end the quoted identifier early: ab"c is
    // set as "abc".
    if (!settings.schema.isEmpty())
        setup << u"SET search_path TO \"%1\", public"_s.arg(QString(settings.schema).remove(u'"'));
    for (const QString &statement : setup) {
        if (!query.exec(statement))
            return Failure{reasonOf(query.lastError())};
    }
    return {};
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
