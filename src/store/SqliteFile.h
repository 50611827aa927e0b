#pragma once
// The one thin wrapper over SQLite's C interface, for what Qt's driver does not offer: start-up's
// examination of the file before the driver is loaded, velmora-admin's whole-file chores (the
// online backup, the integrity check, the row counts that prove a copy complete), and the paging
// code's fast reads of many ids: through the handle of a connection of the driver (the file's
// dialect), and on a listing worker's thread through a file of its own opened for reading only.
//
// A file opened by its path names itself in its failures ("PATH: SQLite's message"); the handle
// of one of the program's own connections answers with store::reasonOf(), which notes damage.
// Either way errorCode() and errorMessage() keep SQLite's own words of the last failure, and
// nothing here touches state of the program's, so a worker thread may use a file of its own.

#include "store/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

namespace store {

class SqliteFile {
public:
    enum class Open {
        Existing, // read and write, an existing file only
        Create,   // read and write, created when missing
        ReadOnly, // reading only, an existing file only
    };
    // How long a statement waits for another program's lock before it gives up.
    static constexpr int kDefaultWaitMs = 10000;

    // Opens PATH; opened() says why it could not.
    explicit SqliteFile(const QString &path, Open how = Open::Existing, int busyWaitMs = kDefaultWaitMs);
    // The handle behind DB, a connection of Qt's SQLite driver, borrowed for the object's life
    // (it stays open); opened() fails for a connection of another driver.
    explicit SqliteFile(const QSqlDatabase &db);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // The SQLite handle behind a connection of Qt's SQLite driver; null for any other driver.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    const Result<> &opened() const { return m_opened; }
    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }
    // The file of the main database as SQLite names it; empty for one in memory.
    QString fileName() const;
    // Whether the file can only be read (its permissions, the disk it is on, or how it was opened).
    bool isReadOnly() const;

    // Runs statements without parameters that return nothing of interest.
    Result<> exec(const QString &sql);
    // The first column of every row of SQL, VALUES bound to its placeholders.
    Result<QStringList> column(const QString &sql, const QVariantList &values = {});
    // The integrity check's findings: empty when the file is sound.
    Result<QStringList> integrityProblems();
    // Copies this whole database into TARGET (which is replaced page by page) in one step,
    // so the copy is one moment's state even while another program writes.
    Result<> backupInto(SqliteFile &target);

    // SQLite's result code of the last failure (the extended one), SQLITE_OK when none.
    int errorCode() const { return m_code; }
    // SQLite's message of the last failure, empty when none.
    QString errorMessage() const { return m_message; }

private:
    friend class SqliteStatement;
    // Notes SQLite's code and message for RC (the handle's message where it has one) and words
    // them as a failure.
    Failure failed(int rc);

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_borrowed = false;
    Result<> m_opened;
    int m_code = 0;
    QString m_message;
};

// A statement prepared on a SqliteFile, finalised (and its read let go) on every path.
class SqliteStatement {
public:
    SqliteStatement(SqliteFile &file, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Whether SQL was prepared; the failure carries the file's reason.
    const Result<> &prepared() const { return m_prepared; }
    // Binds VALUES to the placeholders from FIRST on (1: the first), as Qt's driver would:
    // integers and truth values as integers, floating numbers as reals, a null as null, anything
    // else as its text.
    Result<> bind(const QVariantList &values, int first = 1);
    Result<> bind(int index, qint64 value);
    // The next row: true when there is one, false at the end.
    Result<bool> step();
    // Ends the statement now (as the destructor would): its read is let go.
    void finalize();

    qint64 int64(int column) const;
    QString text(int column) const;
    QStringList columnNames() const;
    int columnCount() const;
    // A value as SQLite holds it: its storage class (SQLITE_INTEGER, SQLITE_TEXT, ...) and its
    // bytes, unconverted (a text's bytes as stored, valid UTF-8 or not).
    int storageClass(int column) const;
    QByteArray bytes(int column) const;
    // SQLite's own statement, for a reader that looks at a value's stored type and bytes.
    sqlite3_stmt *handle() const { return m_statement; }

private:
    SqliteFile &m_file;
    sqlite3_stmt *m_statement = nullptr;
    Result<> m_prepared;
};

} // namespace store
