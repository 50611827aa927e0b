#include "store/ServerConnection.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Kinds.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QLibrary>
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

thread_local KeptConnection t_kept;
QAtomicInt g_keptCounter;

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
    if (!t_kept.name.isEmpty() &&
        (t_kept.lost || t_kept.target != connectionTarget() || !QSqlDatabase::database(t_kept.name, false).isOpen()))
        closeKept();
    if (t_kept.name.isEmpty()) {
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
    }
    return t_kept.name;
}

void serverConnectionLost() { t_kept.lost = true; }

bool serverAsksForPassword(const QString &reason)
{
    return reason.contains(u"no password supplied"_s) || reason.contains(u"password authentication failed"_s);
}

Result<> openServerConnection(const QString &name) { return openServerConnection(name, server()); }

Result<> openServerConnection(const QString &name, const ServerSettings &settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
    db.setHostName(settings.host);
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
    // An office account's password is the one typed, or none: never one a file holds.
    if (settings.officeAccount)
        options += u";passfile=/dev/null"_s;
    db.setConnectOptions(options);
    if (!db.open())
        return Failure{reasonOf(db.lastError())};
    QSqlQuery query(db);
    // Dates as yyyy-MM-dd, text in UTF-8; a test's own schema before the shared one.
    QStringList setup{u"SET client_encoding TO 'UTF8'"_s, u"SET DateStyle TO ISO, YMD"_s, u"SET client_min_messages TO warning"_s};
    if (!settings.schema.isEmpty())
        setup << u"SET search_path TO \"%1\", public"_s.arg(QString(settings.schema).remove(u'"'));
    for (const QString &statement : setup) {
        if (!query.exec(statement))
            return Failure{reasonOf(query.lastError())};
    }
    return {};
}

Result<> serverAnswers(const ServerSettings &at)
{
    // libpq, which Qt's driver loads too: its ping asks the server without signing in.
    using Ping = int (*)(const char *const *keywords, const char *const *values, int expandDbname);
    static const Ping ping = reinterpret_cast<Ping>(QLibrary(u"pq"_s, 5).resolve("PQpingParams"));
    const QString where = whereTheRecordsAre();
    if (!ping)
        return Failure{u"The records in %1 cannot be reached: the server's client library (libpq) is missing."_s.arg(where)};
    QList<QByteArray> keys{"port", "connect_timeout"};
    QList<QByteArray> values{QByteArray::number(at.port), "5"};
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
