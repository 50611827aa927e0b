#pragma once
// The one database file and the connections to it. Nothing here shows a message: every call
// returns its result or the database's own reason, and the window decides what the user sees.

#include "store/Blanks.h"
#include "store/Result.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace store {

// Set once at start-up (the application folder's Information.mdb); tests point it at a fixture.
void setDatabasePath(const QString &path);
QString databasePath();

// What stands in the way of using the configured file, so that start-up can name the cause
// and give the advice that fits it.
enum class Problem {
    None,
    Missing,           // no file at that path
    NoAccess,          // the file may not be read
    FolderNotWritable, // the folder takes no new files (the write-ahead log lives beside the file)
    DiskFull,          // no room left on the disk that holds the file
    InUse,             // another program holds the file locked
    Damaged,           // a database file whose content is broken
    NotOurs,           // not a database file, or one without the six tables
    ReadOnly,          // usable for reading only: nothing can be written to it
    ServerRefused,     // the database server cannot be reached, or does not hold the six tables
};

struct Diagnosis {
    Problem problem = Problem::None;
    QString reason; // names the file; empty when there is no problem
    // Whether the program can run on the file (a read-only file can still be looked up).
    bool usable() const { return problem == Problem::None || problem == Problem::ReadOnly; }
};

// Looks at the configured file as start-up does: opens it, makes sure of the journal mode,
// reads its table list. A file locked by another program is waited for at most WAITMS.
Diagnosis examineDatabase(int waitMs = 1000);
// Whether the configured file can be used (a read-only one can); the failure says why not.
Result<> checkDatabase();

// Whether a statement on the current file reported damage during this run (a broken page, a
// file that is no longer a database). From then on every write is refused; reads still run.
bool damageReported();
// The text that names the damaged file and tells the user to stop and run the check.
QString damageAdvice();

// A statement with a placeholder for every value and the values bound to them, in order.
struct Statement {
    QString sql;
    QVariantList values;
    friend bool operator==(const Statement &, const Statement &) = default;
};

// Prepares STATEMENT on QUERY, binds its values and runs it: the one place a statement's
// values are bound. The failure carries the database's reason.
Result<> run(QSqlQuery &query, const Statement &statement);
// The database's own words for an error, or the driver's where the database said nothing.
// An error that means the file is damaged is noted (see damageReported()) and answered with
// damageAdvice(), wherever it came from: a grid, a report, a lookup or a write.
QString reasonOf(const QSqlError &error);
// The same for a failed call straight to SQLite: its result code and message.
QString reasonOf(int resultCode, const QString &text);
// SQLite's primary result code of an error (SQLITE_BUSY, SQLITE_CORRUPT, ...), 0 when none.
int resultCodeOf(const QSqlError &error);

// The SQLite handle behind a connection of Qt's SQLite driver; null for any other driver.
sqlite3 *sqliteHandleOf(const QSqlDatabase &db);

struct Rows {
    QStringList columns;
    QList<QVariantList> rows;
};

// A connection to the file, open from construction to destruction (RAII). It never creates
// the file: a missing file is an error. By default it borrows the thread's kept connection
// (store/FileConnection.h; on a server store/ServerConnection.h), which stays open for the
// run; one of its own is closed on every path.
class Connection {
public:
    // How long a statement waits for another program's lock before it gives up.
    static constexpr int kBusyWaitMs = 5000;

    // Whose connection an object is: the thread's kept one, borrowed (the cheap one, for a
    // click's work), or one of its own for the object's life (a grid with its own small page
    // cache, a report's rows that outlive any click).
    enum class Sharing { ThreadsKept, Own };

    explicit Connection(Sharing sharing = Sharing::ThreadsKept);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Whether the file was opened; the failure carries the database's reason.
    const Result<> &opened() const { return m_opened; }
    bool isOpen() const { return m_opened.ok(); }
    QSqlDatabase database() const;
    // Whether the file can only be read (its permissions, or the disk it is on).
    bool isReadOnly() const;

    // Runs a select and reads all its rows.
    Result<Rows> select(const Statement &statement);
    // Whether a select returns at least one row.
    Result<bool> exists(const Statement &statement);
    // Runs an insert, update or delete; the number of rows it touched. Once the file has
    // reported damage, no write is made. With synchronous=FULL a write is on the disk when
    // this returns, so a confirmation shown afterwards is true after a power cut too.
    Result<int> execute(const Statement &statement);

private:
    Result<> prepare(QSqlQuery &query, const Statement &statement);

    QString m_name;
    bool m_borrowed = false; // the thread's kept connection, not this object's own
    Result<> m_opened;
};

} // namespace store
