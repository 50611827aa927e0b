#include "store/Database.h"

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

std::optional<QString> run(QSqlQuery &query, const Statement &statement)
{
    if (!query.prepare(statement.sql))
        return reasonOf(query.lastError());
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return reasonOf(query.lastError());
    return std::nullopt;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

void setDatabasePath(const QString &path) { g_path = path; }
QString databasePath() { return g_path; }

std::optional<QString> checkDatabase()
{
    const QFileInfo info(g_path);
    if (!info.exists())
        return u"The database file %1 does not exist."_s.arg(g_path);
    if (!info.isFile() || !info.isReadable())
        return u"The database file %1 cannot be read."_s.arg(g_path);
    Connection connection;
    if (!connection.isOpen())
        return u"The database file %1 cannot be opened: %2"_s.arg(g_path, connection.lastError());
    const auto tables = connection.select({u"select name from sqlite_master where type = 'table'"_s, {}});
    if (!tables)
        return u"The database file %1 cannot be read: %2"_s.arg(g_path, connection.lastError());
    QStringList names;
    for (const auto &row : tables->rows)
        names << row.value(0).toString();
    for (const auto *table : {"Profile", "Class_Table", "Student_records", "Curriculum_Table",
                              "Results_Table", "Paying_Table"}) {
        if (!names.contains(QLatin1StringView(table)))
            return u"The database file %1 has no table %2."_s.arg(g_path, QLatin1StringView(table));
    }
    return std::nullopt;
}

Connection::Connection()
    : m_name(u"velmora-%1"_s.arg(g_counter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    // mode=rw opens an existing file only, so a wrong path never leaves an empty file behind.
    QUrl url = QUrl::fromLocalFile(QFileInfo(g_path).absoluteFilePath());
    url.setQuery(u"mode=rw"_s);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
    m_open = db.open();
    if (!m_open) {
        m_error = reasonOf(db.lastError());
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

bool Connection::prepare(QSqlQuery &query, const Statement &statement)
{
    if (!m_open)
        return false;
    query.setForwardOnly(true);
    if (const auto refusal = run(query, statement)) {
        m_error = *refusal;
        return false;
    }
    return true;
}

std::optional<Rows> Connection::select(const Statement &statement)
{
    QSqlQuery query(database());
    if (!prepare(query, statement))
        return std::nullopt;
    Rows result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        result.rows << row;
    }
    if (query.lastError().isValid()) {
        m_error = reasonOf(query.lastError());
        return std::nullopt;
    }
    return result;
}

std::optional<bool> Connection::exists(const Statement &statement)
{
    QSqlQuery query(database());
    if (!prepare(query, statement))
        return std::nullopt;
    const bool found = query.next();
    if (!found && query.lastError().isValid()) {
        m_error = reasonOf(query.lastError());
        return std::nullopt;
    }
    return found;
}

std::optional<int> Connection::execute(const Statement &statement)
{
    QSqlQuery query(database());
    if (!prepare(query, statement))
        return std::nullopt;
    return query.numRowsAffected();
}

} // namespace store
