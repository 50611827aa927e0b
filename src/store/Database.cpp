/*
 * Examines the database at start-up and runs the program's statements on it afterwards, for a
 * SQLite file or a PostgreSQL server as engine() says. examineDatabase() sorts what is wrong into
 * a Problem with a reason. A Connection opens or borrows a Qt connection and sends its statements
 * through prepare() and run(), whose errors become Failures by way of reasonOf(). The file's path
 * and a damage flag are shared by the whole process: once damage is seen, execute() refuses to
 * write until setDatabasePath() is called, so the path has to be set before the rest is used.
 */
#include "store/Database.h"

#include "store/Engine.h"
#include "store/FileConnection.h"
#include "store/Kinds.h"
#include "store/ServerConnection.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

QString g_path;
// Numbers the connection names. Qt keeps these names in one registry for the whole process, so two
// threads must not draw the same number; hence the atomic.
QAtomicInt g_counter;
bool g_damaged = false;

// Less free room than this on the disk and no confirmed write can be counted on.
constexpr qint64 kLeastFreeBytes = 1024 * 1024;

// CODE has to be a primary result code, which is why callers mask with 0xff first. The text is
// searched too, for errors that arrive without a usable code.
bool meansDamage(int code, const QString &text)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || text.contains(u"malformed"_s, Qt::CaseInsensitive);
}

QString adminTool() { return QFileInfo(g_path).absoluteDir().filePath(u"velmora-admin"_s); }

} // namespace

// Gives null for a driver that is not SQLite's, recognised by the type name of its handle. The
// driver still owns the handle, so a caller must not close it.
sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

int resultCodeOf(const QSqlError &error)
{
    // A server's codes are SQLSTATEs, which mean something else.
    if (engine() != Engine::SQLite)
        return 0;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The low byte is the primary code: the extended code 779 (a corrupt index) becomes 11,
    // SQLITE_CORRUPT. An error without a number gives 0.
    return ok ? (code & 0xff) : 0;
}

bool damageReported() { return g_damaged; }

QString damageAdvice()
{
    return u"The database file %1 is damaged: part of it can no longer be read. Stop working with it now, "
           "so that nothing more is lost, and run the check, which says what can be done:\n    %2 check \"%1\""_s
        .arg(g_path, adminTool());
}

// Has a side effect besides finding the text: an error that means damage sets the flag that stops
// later writes, and the advice replaces the driver's message. Otherwise the database's own words
// are preferred, then the driver's, then Qt's combined text.
QString reasonOf(const QSqlError &error)
{
    if (meansDamage(resultCodeOf(error), error.databaseText())) {
        g_damaged = true;
        return damageAdvice();
    }
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return text.isEmpty() ? error.text() : text;
}

Failure failureOf(const QSqlError &error)
{
    // 23505: a server's unique_violation (a file keeps no unique index).
    return Failure{reasonOf(error), error.nativeErrorCode() == u"23505"_s};
}

// The counterpart for calls made to SQLite directly, where there is no QSqlError; it sets the same
// flag.
QString reasonOf(int resultCode, const QString &text)
{
    if (engine() == Engine::SQLite && meansDamage(resultCode & 0xff, text)) {
        g_damaged = true;
        return damageAdvice();
    }
    return text;
}

// Prepares, binds the values in order to the statement's positional placeholders, and executes. On
// success the query is left before its first row, ready for next().
Result<> run(QSqlQuery &query, const Statement &statement)
{
    const auto refused = [&query] {
        // Taken before serverConnectionLost() can touch the connection the error came from.
        const Failure failure = failureOf(query.lastError());
        // A server connection that was lost (the server restarted, or its administrator ended
        // the session) is opened afresh for the next click; the driver itself may not know.
        if (engine() == Engine::PostgreSQL && query.driver()) {
            // Uses the failed query's own driver, so it tests that very connection. It is sent
            // only when the error is not already a connection error.
            QSqlQuery ping(query.driver()->createResult());
            if (query.lastError().type() == QSqlError::ConnectionError || !ping.exec(u"select 1"_s))
                serverConnectionLost();
        }
        return failure;
    };
    if (!query.prepare(statement.sql))
        return refused();
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return refused();
    return {};
}

// Clearing the flag matters: damage seen in the previous file must not block writing to the new
// one.
void setDatabasePath(const QString &path)
{
    g_path = path;
    g_damaged = false;
}
QString databasePath() { return g_path; }

namespace {

Diagnosis problem(Problem kind, const QString &reason) { return {kind, reason}; }

qint64 freeBytesBeside(const QString &file)
{
    struct statvfs space {};
    // -1 means unknown. Callers test for 0 or more first, so an unanswered question is not taken
    // for a full disk.
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &space) != 0)
        return -1;
    // Counts the blocks open to ordinary users, not those reserved for the administrator: 200
    // blocks of 4096 bytes are 819200, below the 1048576 required.
    return qint64(space.f_bavail) * qint64(space.f_frsize);
}

bool folderTakesFiles(const QString &file)
{
    // access() answers for the real user and also says no on a read-only or immutable folder,
    // where even the administrator cannot create the log beside the file.
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK | X_OK) == 0;
}

// The file opened as a Connection opens it (an existing file only, read and write, waiting
// at most WAITMS for another program's lock), but with SQLite itself: start-up examines the
// file without loading Qt's database driver, which the first Connection loads.
class Examination {
public:
    explicit Examination(int waitMs)
    {
        m_code = sqlite3_open_v2(QFile::encodeName(QFileInfo(g_path).absoluteFilePath()).constData(), &m_db,
                                 SQLITE_OPEN_READWRITE, nullptr);
        // SQLite usually provides a handle even when opening fails, and the message is read from
        // it; without one, only the code can be put into words.
        if (m_code != SQLITE_OK)
            m_text = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_code));
        else
            sqlite3_busy_timeout(m_db, waitMs);
    }
    // Also right after a failed open, since such a handle still has to be closed and closing null
    // does nothing.
    ~Examination() { sqlite3_close(m_db); }
    // A copy would close the same handle a second time.
    Examination(const Examination &) = delete;
    Examination &operator=(const Examination &) = delete;

    // Write-ahead logging made sure of, as every Connection does.
    bool ensureLogMode()
    {
        // The code and text of the failed open are left in place for the caller to report.
        if (m_code != SQLITE_OK)
            return false;
        m_code = ensureWriteAheadLog(m_db);
        m_text = m_code == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
        return m_code == SQLITE_OK;
    }
    // Runs SQL and appends the first column of every row to FIRSTCOLUMN.
    bool select(const char *sql, QStringList &firstColumn)
    {
        sqlite3_stmt *statement = nullptr;
        m_text.clear();
        m_code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        // SQLITE_OK from the prepare call lets the loop in, and SQLITE_ROW keeps it going: for two
        // tables the codes run OK, ROW, ROW, DONE. A failed prepare skips the loop.
        while (m_code == SQLITE_OK || m_code == SQLITE_ROW) {
            m_code = sqlite3_step(statement);
            if (m_code == SQLITE_ROW)
                firstColumn << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        if (m_code != SQLITE_DONE)
            m_text = QString::fromUtf8(sqlite3_errmsg(m_db));
        // Comes after the message is read and before the handle is closed, as sqlite3_close()
        // refuses while a statement is open. A null statement is allowed.
        sqlite3_finalize(statement);
        return m_code == SQLITE_DONE;
    }
    // Can be true although read and write was asked for: SQLite falls back to reading when the
    // system write-protects the file.
    bool isReadOnly() const { return sqlite3_db_readonly(m_db, "main") == 1; }
    int errorCode() const { return m_code; }
    QString errorText() const { return m_text; }

private:
    sqlite3 *m_db = nullptr;
    int m_code = SQLITE_OK;
    QString m_text;
};

// What a refused call at start-up says about the file: SQLite's result code and message.
Diagnosis diagnoseFailure(int resultCode, const QString &text)
{
    // Called before the cases because it also records damage; for a damaged file, reason already
    // holds the full advice.
    const QString reason = reasonOf(resultCode, text);
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return problem(Problem::InUse, u"The database file %1 is in use by another program (%2)."_s.arg(g_path, reason));
    case SQLITE_FULL:
        return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(g_path));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return problem(Problem::Damaged, reason);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (!folderTakesFiles(g_path))
            return problem(Problem::FolderNotWritable,
                           u"The folder %1 does not let the program write in it; the database file %2 needs its "
                           "log file beside it."_s.arg(QFileInfo(g_path).absolutePath(), g_path));
        break;
    case SQLITE_IOERR:
        // A full disk can show itself as an input/output error, so the free room is looked at
        // before damage is reported.
        if (freeBytesBeside(g_path) >= 0 && freeBytesBeside(g_path) < kLeastFreeBytes)
            return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(g_path));
        return problem(Problem::Damaged, u"The database file %1 could not be read from the disk (%2). "_s.arg(g_path, reason)
                                             + damageAdvice());
    default: break;
    }
    return problem(Problem::Damaged, u"The database file %1 cannot be read: %2"_s.arg(g_path, reason));
}

} // namespace

// Goes from plain file tests to opening the file with SQLite, so that a missing, foreign or
// unreadable file gets its own reason instead of a general SQLite error. The first problem found
// is returned; an empty Diagnosis means none.
Diagnosis examineDatabase(int waitMs)
{
    if (engine() == Engine::PostgreSQL) {
        if (const auto reached = checkServerDatabase(); !reached)
            return problem(Problem::ServerRefused, reached.reason());
        return {};
    }
    const QFileInfo info(g_path);
    if (!info.exists())
        return problem(Problem::Missing, u"The database file %1 does not exist."_s.arg(g_path));
    if (!info.isFile())
        return problem(Problem::NotOurs, u"%1 is not a Velmora database file: it is not a file at all."_s.arg(g_path));
    QFile file(g_path);
    if (!file.open(QIODevice::ReadOnly))
        return problem(Problem::NoAccess, u"You are not allowed to read the database file %1."_s.arg(g_path));
    const QByteArray head = file.read(16);
    // Closed before SQLite opens the file: closing a descriptor drops the POSIX locks the process
    // holds on that file, so it must not happen while the examination is under way.
    file.close();
    // The length is given because the header's sixteenth byte is a zero, which would otherwise end
    // the string early. A shorter file fails the comparison too.
    if (head != QByteArray("SQLite format 3\0", 16))
        return problem(Problem::NotOurs, head.isEmpty() ? u"%1 is not a Velmora database file: it is empty."_s.arg(g_path)
                                                        : u"%1 is not a Velmora database file."_s.arg(g_path));
    if (!folderTakesFiles(g_path))
        return problem(Problem::FolderNotWritable,
                       u"The folder %1 does not let the program write in it; the database file %2 needs its log "
                       "file beside it."_s.arg(info.absolutePath(), g_path));
    if (const qint64 free = freeBytesBeside(g_path); free >= 0 && free < kLeastFreeBytes)
        return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(g_path));

    Examination opened(waitMs);
    // This is also where a failed open in the constructor is reported.
    if (!opened.ensureLogMode())
        return diagnoseFailure(opened.errorCode(), opened.errorText());
    QStringList names;
    if (!opened.select("select name from sqlite_master where type = 'table'", names))
        return diagnoseFailure(opened.errorCode(), opened.errorText());
    for (const auto *table : {"Profile", "Class_Table", "Student_records", "Curriculum_Table",
                              "Results_Table", "Paying_Table"}) {
        // The comparison minds upper and lower case, and the first table missing is the one named.
        // Further tables do no harm.
        if (!names.contains(QLatin1StringView(table)))
            return problem(Problem::NotOurs, u"%1 is not a Velmora database file: it has no table %2."_s.arg(
                                                 g_path, QLatin1StringView(table)));
    }
    // Tested last, so this answer is given only for a file that passed everything else.
    if (opened.isReadOnly())
        return problem(Problem::ReadOnly, u"The database file %1 can only be read: nothing can be added, changed or "
                                          "removed in it."_s.arg(g_path));
    return {};
}

Result<> checkDatabase()
{
    const Diagnosis found = examineDatabase();
    // The reason is passed on unchanged; startOnServer() hands it to serverAsksForPassword() to
    // decide whether to ask.
    if (!found.usable())
        return Failure{found.reason};
    return {};
}

// Does not throw: a failure is stored in m_opened and comes back from the first statement. The
// name starts out unique (velmora-0, then velmora-1) and is replaced when a kept connection is
// borrowed.
Connection::Connection(Sharing sharing)
    : m_name(u"velmora-%1"_s.arg(g_counter.fetchAndAddRelaxed(1)))
{
    if (engine() == Engine::PostgreSQL) {
        // The server connection is this thread's kept one; this object only borrows it.
        if (const auto kept = keptServerConnection(); kept) {
            m_name = *kept;
            m_borrowed = true;
        } else {
            m_opened = kept.failure();
        }
        return;
    }
    if (sharing == Sharing::ThreadsKept && fileConnectionsKept()) {
        if (const auto kept = keptFileConnection(); kept) {
            m_name = *kept;
            m_borrowed = true;
        } else {
            m_opened = kept.failure();
        }
        return;
    }
    // This connection belongs to the object alone, and the destructor closes and removes it.
    m_opened = openFileConnection(m_name);
}

bool Connection::isReadOnly() const
{
    // A server connection has no SQLite handle and so counts as writable here.
    sqlite3 *sqlite = sqliteHandleOf(database());
    return sqlite && sqlite3_db_readonly(sqlite, "main") == 1;
}

Connection::~Connection()
{
    // Others go on using a borrowed connection, so it is not closed. A kept file connection is
    // handed back; a server's simply stays open.
    if (m_borrowed) {
        if (engine() == Engine::SQLite)
            returnKeptFileConnection();
        return;
    }
    {
        // The inner block ends this copy's life before removeDatabase(), which warns that the
        // connection is still in use while a copy exists.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// The false keeps Qt from opening a closed connection on its own.
QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

// Executes the statement as well, through run(); the callers only read the outcome.
Result<> Connection::prepare(QSqlQuery &query, const Statement &statement)
{
    if (!m_opened)
        return m_opened;
    // Has to be set before execution. Rows are then not cached for going back, which suits callers
    // that only move forward.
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
    // The columns are filled in even when no row matches, so an empty result still has its
    // headings.
    for (int i = 0; i < record.count(); ++i)
        result.columns << canonicalColumn(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        result.rows << row;
    }
    // next() returns false both at the end and on an error; without this test a result cut short
    // would pass for a complete one.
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
    // Keeps a failed read from being taken for "no such row".
    if (!found && query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return found;
}

Result<int> Connection::execute(const Statement &statement)
{
    // Only writing is stopped; select() and exists() still run, so records can be looked up.
    if (g_damaged)
        return Failure{u"Nothing was written. "_s + damageAdvice()};
    QSqlQuery query(database());
    if (auto prepared = prepare(query, statement); !prepared)
        return prepared.failure();
    // Zero is a success too: the statement ran but matched no row.
    return query.numRowsAffected();
}

} // namespace store
