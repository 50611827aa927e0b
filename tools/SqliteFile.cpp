/*
 * Works on whole database files through SQLite's C interface. The constructor keeps its outcome in
 * m_opened, and exec(), column() and backupInto() return that failure before they touch the
 * handle. The checks are built on column(): checkSound() goes from the opening to the integrity
 * check to the tables and columns, and stops at the first failure.
 */
#include "SqliteFile.h"

#include "store/Kinds.h"

#include <QFile>
#include <QThread>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// SQLite keeps this text for the latest call on the connection, so it has to be read before
// another call replaces it.
QString messageOf(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

} // namespace

SqliteFile::SqliteFile(const QString &path, Open how)
    : m_path(path)
{
    // NOMUTEX leaves out SQLite's own lock on the connection: two threads must not use one
    // SqliteFile at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (how == Open::Create)
        flags |= SQLITE_OPEN_CREATE;
    else if (!QFile::exists(path)) {
        m_opened = store::Failure{u"%1 does not exist."_s.arg(path)};
        return;
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and which the
        // destructor closes; it is null only when SQLite had no memory for it.
        m_opened = store::Failure{u"%1 cannot be opened: %2"_s.arg(path, m_db ? messageOf(m_db) : u"out of memory"_s)};
        return;
    }
    // Another program may be writing: wait for it rather than fail at once.
    sqlite3_busy_timeout(m_db, 10000);
}

SqliteFile::~SqliteFile()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

store::Result<> SqliteFile::exec(const QString &sql)
{
    if (!m_opened)
        return m_opened;
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString reason = error ? QString::fromUtf8(error) : messageOf(m_db);
        // SQLite allocated the text, so SQLite must free it; a null pointer is accepted.
        sqlite3_free(error);
        return store::Failure{u"%1: %2"_s.arg(m_path, reason)};
    }
    return {};
}

// Only the first statement in SQL is run. A NULL value comes back as an empty string, so callers
// cannot tell the two apart by isEmpty().
store::Result<QList<QString>> SqliteFile::column(const QString &sql)
{
    if (!m_opened)
        return store::Failure{m_opened.reason()};
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return store::Failure{u"%1: %2"_s.arg(m_path, messageOf(m_db))};
    QList<QString> values;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // Needed after success and failure alike, or the statement would leak. After a failed step it
    // reports the same error again, so messageOf() below still finds it.
    sqlite3_finalize(statement);
    // Any end but SQLITE_DONE is an error, and the rows gathered so far are dropped.
    if (rc != SQLITE_DONE)
        return store::Failure{u"%1: %2"_s.arg(m_path, messageOf(m_db))};
    return values;
}

store::Result<QList<QString>> SqliteFile::integrityProblems()
{
    // Stops after 20 findings. A sound file gives the single row "ok", which is turned into an
    // empty list below.
    auto findings = column(u"PRAGMA integrity_check(20)"_s);
    if (!findings)
        return findings;
    if (findings->size() == 1 && findings->first() == u"ok"_s)
        return QList<QString>{};
    return findings;
}

store::Result<> SqliteFile::backupInto(SqliteFile &target)
{
    if (!m_opened)
        return m_opened;
    if (!target.m_opened)
        return target.m_opened;
    sqlite3_backup *backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    // SQLite leaves the error of a failed start on the target's connection, not on the source's.
    if (!backup)
        return store::Failure{u"%1: %2"_s.arg(target.m_path, messageOf(target.m_db))};
    int rc;
    // -1: every page in one step, under one read of the source, so writes made meanwhile by
    // the program neither restart the copy nor half-appear in it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        // Busy and locked may be tried again with the same backup object; any other code is final.
        // A hundred tries with 100 ms after each make about ten seconds of pauses.
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    // Releases the backup in every case and must come before either file is closed. The result
    // judged below is the last step's, since only SQLITE_DONE means that every page was copied.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return store::Failure{u"The copy of %1 failed: %2"_s.arg(m_path, QString::fromUtf8(sqlite3_errstr(rc)))};
    return {};
}

store::Result<TableCounts> countRows(SqliteFile &file)
{
    TableCounts counts;
    for (const store::RecordKind *kind : store::kinds::all()) {
        // A missing table fails when the statement is prepared, and SQLite's message names it.
        const auto rows = file.column(u"select count(*) from \"%1\""_s.arg(kind->table));
        if (!rows)
            return store::Failure{rows.reason()};
        counts << TableCount{kind->table, rows->value(0).toLongLong()};
    }
    return counts;
}

qint64 totalRows(const TableCounts &counts)
{
    qint64 total = 0;
    for (const TableCount &count : counts)
        total += count.rows;
    return total;
}

store::Result<> hasTablesAndColumns(SqliteFile &file)
{
    for (const store::RecordKind *kind : store::kinds::all()) {
        const auto columns = file.column(u"select name from pragma_table_info('%1')"_s.arg(kind->table));
        if (!columns)
            return store::Failure{columns.reason()};
        if (columns->isEmpty())
            return store::Failure{u"%1 has no table %2."_s.arg(file.path(), kind->table)};
        for (const QString &name : kind->columnNames()) {
            // The comparison minds letter case; columns beyond the expected ones are accepted.
            if (!columns->contains(name))
                return store::Failure{u"%1: the table %2 has no column %3."_s.arg(file.path(), kind->table, name)};
        }
    }
    return {};
}

store::Result<> checkSound(SqliteFile &file)
{
    if (!file.opened())
        return file.opened();
    // Comes before the look at the tables, so that damage is reported as damage. Only the first
    // finding goes into the message.
    const auto problems = file.integrityProblems();
    if (!problems)
        return store::Failure{problems.reason()};
    if (!problems->isEmpty())
        return store::Failure{u"%1 is damaged: %2"_s.arg(file.path(), problems->first())};
    return hasTablesAndColumns(file);
}
