#pragma once
// The connection to the records, open from construction to destruction, and the one place a
// statement's values are bound. Nothing here shows a message: every call returns its result or
// the database's own reason, and the window decides what the user sees.

#include "store/Errors.h"
#include "store/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {

// Set once at start-up (the application folder's Information.mdb); tests point it at a fixture.
void setDatabasePath(const QString &path);
QString databasePath();

// A statement with a placeholder for every value and the values bound to them, in order.
// COLUMNS names, where the statement knows it, the column each value is for (a message names
// it); empty or shorter where it does not.
struct Statement {
    QString sql;
    QVariantList values;
    QStringList columns = {};
    friend bool operator==(const Statement &, const Statement &) = default;
};

// Prepares STATEMENT on QUERY, binds its values and runs it: the one place a statement's
// values are bound. On a server the values travel as parameters beside the statement's text
// (the dialect's boundResult()), never inside it. A text value that holds a NUL character is
// refused on either engine before anything runs: most readers of a text take it for the end.
// The failure carries the database's reason.
Result<> run(QSqlQuery &query, const Statement &statement);

struct Rows {
    QStringList columns;
    QList<QVariantList> rows;
};

// A connection to the records, open from construction to destruction (RAII). It never creates
// the file: a missing file is an error. By default it borrows the thread's kept connection
// (store/FileConnection.h; on a server store/ServerConnection.h), which stays open for the
// run; one of its own is closed on every path. The dialect decides which it gets.
class Connection {
public:
    // How long a statement waits for another program's lock before it gives up.
    static constexpr int kBusyWaitMs = 5000;

    // Whose connection an object is: the thread's kept one, borrowed (the cheap one, for a
    // click's work), or one of its own for the object's life (a grid with its own small page
    // cache, a report's rows that outlive any click). A server's is always the kept one.
    enum class Sharing { ThreadsKept, Own };

    explicit Connection(Sharing sharing = Sharing::ThreadsKept);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Whether the file was opened; the failure carries the database's reason.
    const Result<> &opened() const { return m_opened; }
    // For an object that keeps its connection beyond a click (a grid, a report's rows): opens it
    // again when it could not be opened before, and borrows a kept one afresh, which opens it
    // again when it was lost (a server that restarted). Nothing is done for one of its own that
    // is open. Whatever was read through the old connection is to be read again.
    const Result<> &reopen();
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

    // This connection reads a page at a time (a grid): where the engine keeps a page cache per
    // connection, a small one is enough, and counting a long table does not fill a large one.
    void keepSmallPageCache();

private:
    Result<> prepare(QSqlQuery &query, const Statement &statement);
    void open();
    void release();

    Sharing m_sharing;
    QString m_name;
    bool m_borrowed = false; // the thread's kept connection, not this object's own
    Result<> m_opened;
};

// A write transaction on a connection, from construction until commit(); rolled back when it
// ends uncommitted, on every path (RAII). It holds the right to write from the start (the
// dialect's beginWrite()), so what a statement in it reads still holds when its write follows:
// a second program's transaction waits until this one ends, then sees what it wrote. Once the
// file has reported damage, none is begun.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Whether the transaction was begun; the failure carries the database's reason.
    const Result<> &begun() const { return m_begun; }
    // Makes every write of the transaction lasting: on the disk when this returns
    // (synchronous=FULL on the file). A refused commit is rolled back.
    Result<> commit();
    // Undoes every write of the transaction now.
    void rollback();

private:
    Connection &m_connection;
    Result<> m_begun;
    bool m_open = false;
};

} // namespace store
