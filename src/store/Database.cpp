#include "store/Database.h"

#include "store/Engine.h"
#include "store/Kinds.h"
#include "store/ServerConnection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

QString g_path;
QAtomicInt g_counter;

} // namespace

QString reasonOf(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return text.isEmpty() ? error.text() : text;
}

Failure failureOf(const QSqlError &error)
{
    // 23505: a server's unique_violation; 2067: a file's SQLITE_CONSTRAINT_UNIQUE.
    const QString code = error.nativeErrorCode();
    return Failure{reasonOf(error), code == u"23505"_s || code == u"2067"_s};
}

Result<> run(QSqlQuery &query, const Statement &statement)
{
    if (!query.prepare(statement.sql))
        return Failure{reasonOf(query.lastError())};
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return failureOf(query.lastError());
    return {};
}

void setDatabasePath(const QString &path) { g_path = path; }
QString databasePath() { return g_path; }

Result<> checkDatabase()
{
    if (engine() == Engine::PostgreSQL)
        return checkServerDatabase();
    const QFileInfo info(g_path);
    if (!info.exists())
        return Failure{u"The database file %1 does not exist."_s.arg(g_path)};
    if (!info.isFile() || !info.isReadable())
        return Failure{u"The database file %1 cannot be read."_s.arg(g_path)};
    Connection connection;
    if (!connection.isOpen())
        return Failure{u"The database file %1 cannot be opened: %2"_s.arg(g_path, connection.opened().reason())};
    const auto tables = connection.select({u"select name from sqlite_master where type = 'table'"_s, {}});
    if (!tables)
        return Failure{u"The database file %1 cannot be read: %2"_s.arg(g_path, tables.reason())};
    QStringList names;
    for (const auto &row : tables->rows)
        names << row.value(0).toString();
    for (const auto *table : {"Profile", "Class_Table", "Student_records", "Curriculum_Table",
                              "Results_Table", "Paying_Table"}) {
        if (!names.contains(QLatin1StringView(table)))
            return Failure{u"The database file %1 has no table %2."_s.arg(g_path, QLatin1StringView(table))};
    }
    return {};
}

Connection::Connection()
    : m_name(u"velmora-%1"_s.arg(g_counter.fetchAndAddRelaxed(1)))
{
    if (engine() == Engine::PostgreSQL) {
        m_opened = openServerConnection(m_name);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    // mode=rw opens an existing file only, so a wrong path never leaves an empty file behind.
    QUrl url = QUrl::fromLocalFile(QFileInfo(g_path).absoluteFilePath());
    url.setQuery(u"mode=rw"_s);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!db.open()) {
        m_opened = Failure{reasonOf(db.lastError())};
        return;
    }
    // With write-ahead logging, NORMAL keeps the file sound through any crash and spares each
    // write its own flush to disk; at worst a power cut loses the last moment's writes.
    QSqlQuery(db).exec(u"PRAGMA synchronous=NORMAL"_s);
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

Result<> Connection::prepare(QSqlQuery &query, const Statement &statement)
{
    if (!m_opened)
        return m_opened;
    query.setForwardOnly(true);
    return run(query, statement);
}

Result<Rows> Connection::select(const Statement &statement)
{
    QSqlQuery query(database());
    if (auto prepared = prepare(query, statement); !prepared)
        return Failure{prepared.reason()};
    Rows result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns << canonicalColumn(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        result.rows << row;
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return result;
}

Result<bool> Connection::exists(const Statement &statement)
{
    QSqlQuery query(database());
    if (auto prepared = prepare(query, statement); !prepared)
        return Failure{prepared.reason()};
    const bool found = query.next();
    if (!found && query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return found;
}

Result<int> Connection::execute(const Statement &statement)
{
    QSqlQuery query(database());
    if (auto prepared = prepare(query, statement); !prepared)
        return prepared.failure();
    return query.numRowsAffected();
}

} // namespace store
