/*
 * Wraps SQLite's C interface in two classes: SqliteFile holds a connection, opened from a path or
 * borrowed from a Qt database, and SqliteStatement compiles, binds and steps one statement on it.
 * A failed open is kept in m_opened and a failed compile in m_prepared, and exec(), bind() and
 * step() return that failure without calling SQLite. A statement reports its errors through its
 * file's failed(), which records the code and message there.
 */
#include "store/SqliteFile.h"

#include "store/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace store {

namespace {

// SQLite keeps statistics of its memory under one mutex for the whole program, taken at every
// allocation (the system's SQLite is built without lookaside memory, so there are many): the
// threads that walk and list a long table would wait for one another there. Nothing here reads
// those statistics. Set before SQLite starts, which is before main().
[[maybe_unused]] const int g_memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

} // namespace

// The QVariant holds the sqlite3 pointer itself, so constData() points at that pointer. The type
// name is compared first, because the handle of another driver read this way would be taken for an
// SQLite connection.
sqlite3 *SqliteFile::handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteFile::SqliteFile(const QString &path, Open how, int busyWaitMs)
    : m_path(path)
{
    // SQLite takes no mutex of its own for this connection, so the file and its statements must
    // not be used by two threads at the same time.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (how) {
    case Open::Existing: flags |= SQLITE_OPEN_READWRITE; break;
    case Open::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Open::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    // Checked beforehand so that the message names the missing file; SQLite would only say that it
    // is unable to open the database file.
    if (how != Open::Create && !QFile::exists(path)) {
        m_code = SQLITE_CANTOPEN;
        m_message = u"%1 does not exist."_s.arg(path);
        m_opened = Failure{m_message};
        return;
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    // SQLite hands back a handle even when opening fails, unless it had no memory for one. The
    // message is read from it, and the destructor still closes it.
    if (rc != SQLITE_OK) {
        m_code = rc;
        m_message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        m_opened = Failure{u"%1 cannot be opened: %2"_s.arg(path, m_message)};
        return;
    }
    // Another program may be writing: wait for it rather than fail at once.
    sqlite3_busy_timeout(m_db, busyWaitMs);
}

// The connection stays Qt's: the destructor leaves it open, and its busy timeout is not touched.
SqliteFile::SqliteFile(const QSqlDatabase &db)
    : m_db(handleOf(db))
    , m_borrowed(true)
{
    if (!m_db)
        m_opened = Failure{u"The connection is not one to a database file."_s};
}

SqliteFile::~SqliteFile()
{
    if (m_db && !m_borrowed)
        sqlite3_close_v2(m_db);
}

Failure SqliteFile::failed(int rc)
{
    m_code = rc;
    const char *text = m_db ? sqlite3_errmsg(m_db) : nullptr;
    // The handle's message belongs to its last call; a code of a step of a statement finalised
    // since is told by SQLite's words for that code.
    m_message = QString::fromUtf8(text && sqlite3_errcode(m_db) != SQLITE_OK ? text : sqlite3_errstr(rc));
    if (m_borrowed)
        return Failure{reasonOf(rc, m_message)};
    return Failure{u"%1: %2"_s.arg(m_path, m_message)};
}

QString SqliteFile::fileName() const
{
    const char *name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool SqliteFile::isReadOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

Result<> SqliteFile::exec(const QString &sql)
{
    if (!m_opened)
        return m_opened;
    char *error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        // failed() records the code first, then the text that sqlite3_exec allocated replaces its
        // message. That text goes back through sqlite3_free, which accepts a null pointer too.
        Failure failure = failed(rc);
        if (error) {
            m_message = QString::fromUtf8(error);
            failure.reason = m_borrowed ? reasonOf(rc, m_message) : u"%1: %2"_s.arg(m_path, m_message);
        }
        sqlite3_free(error);
        return failure;
    }
    return {};
}

Result<QStringList> SqliteFile::column(const QString &sql, const QVariantList &values)
{
    SqliteStatement statement(*this, sql);
    if (!statement.prepared())
        return statement.prepared().failure();
    if (auto bound = statement.bind(values); !bound)
        return bound.failure();
    // Takes the first column of each row. A step that fails discards the rows gathered so far.
    QStringList found;
    for (;;) {
        const auto row = statement.step();
        if (!row)
            return row.failure();
        if (!*row)
            return found;
        found << statement.text(0);
    }
}

Result<QStringList> SqliteFile::integrityProblems()
{
    // Lists at most 20 problems. A sound file gives the single row "ok", which becomes an empty
    // list; a failure means that the check itself could not run.
    auto findings = column(u"PRAGMA integrity_check(20)"_s);
    if (!findings)
        return findings;
    if (findings->size() == 1 && findings->first() == u"ok"_s)
        return QStringList{};
    return findings;
}

Result<> SqliteFile::backupInto(SqliteFile &target)
{
    if (!m_opened)
        return m_opened;
    if (!target.m_opened)
        return target.m_opened;
    sqlite3_backup *backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup)
        return target.failed(sqlite3_errcode(target.m_db));
    int rc;
    // -1: every page in one step, under one read of the source, so writes made meanwhile by
    // the program neither restart the copy nor half-appear in it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Tries again while a database is locked: 100 attempts with 100 ms after each wait about
        // 10 seconds. Any other code ends the loop.
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    sqlite3_backup_finish(backup);
    // Only SQLITE_DONE means that all pages were copied. Attempts that ran out leave SQLITE_BUSY
    // or SQLITE_LOCKED in rc and fail here.
    if (rc != SQLITE_DONE) {
        m_code = rc;
        m_message = QString::fromUtf8(sqlite3_errstr(rc));
        return Failure{u"The copy of %1 failed: %2"_s.arg(m_path, m_message)};
    }
    return {};
}

SqliteStatement::SqliteStatement(SqliteFile &file, const QString &sql)
    : m_file(file)
{
    if (!file.opened()) {
        m_prepared = file.opened();
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (const int rc = sqlite3_prepare_v2(file.m_db, text.constData(), int(text.size()), &m_statement, nullptr);
        rc != SQLITE_OK)
        m_prepared = file.failed(rc);
}

SqliteStatement::~SqliteStatement() { finalize(); }

void SqliteStatement::finalize()
{
    sqlite3_finalize(m_statement); // keeps a failed step's message for sqlite3_errmsg
    m_statement = nullptr;
}

Result<> SqliteStatement::bind(const QVariantList &values, int first)
{
    if (!m_prepared)
        return m_prepared;
    // SQLite numbers parameters from 1, so with first at 1 the value at 0 goes to the first
    // placeholder. Values have to be bound before the first step(), since SQLite refuses them on a
    // running statement.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const int index = first + i;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(m_statement, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_statement, index, value.toDouble()); break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(m_statement, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this block
                // ends.
                rc = sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            return m_file.failed(rc);
    }
    return {};
}

Result<> SqliteStatement::bind(int index, qint64 value)
{
    if (!m_prepared)
        return m_prepared;
    if (const int rc = sqlite3_bind_int64(m_statement, index, value); rc != SQLITE_OK)
        return m_file.failed(rc);
    return {};
}

Result<bool> SqliteStatement::step()
{
    if (!m_prepared)
        return m_prepared.failure();
    // Null after finalize(), or when the text held no statement, such as a comment alone; both
    // read as having no more rows.
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // Callers stop at the first false: SQLite resets a finished statement by itself, so another
    // step would run it again.
    if (rc == SQLITE_DONE)
        return false;
    return m_file.failed(rc);
}

qint64 SqliteStatement::int64(int column) const { return sqlite3_column_int64(m_statement, column); }

QString SqliteStatement::text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)));
}

QStringList SqliteStatement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    return names;
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_statement); }

int SqliteStatement::storageClass(int column) const { return sqlite3_column_type(m_statement, column); }

QByteArray SqliteStatement::bytes(int column) const
{
    // The type is asked first, so that no conversion takes place before the bytes are read.
    const int type = sqlite3_column_type(m_statement, column);
    if (type == SQLITE_NULL)
        return {};
    const void *data = type == SQLITE_BLOB ? sqlite3_column_blob(m_statement, column)
                                           : static_cast<const void *>(sqlite3_column_text(m_statement, column));
    // The length is asked after the pointer, because for text it counts the UTF-8 bytes just
    // fetched. The array copies them, as SQLite's buffer does not outlast the next step.
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column));
}

} // namespace store
