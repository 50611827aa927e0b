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

namespace store {

// Set once at start-up (the application folder's Information.mdb); tests point it at a fixture.
void setDatabasePath(const QString &path);
QString databasePath();

// Whether the configured file can be used; the failure says why not (missing, unreadable, not
// our tables).
Result<> checkDatabase();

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
QString reasonOf(const QSqlError &error);

struct Rows {
    QStringList columns;
    QList<QVariantList> rows;
};

// One connection to the file, open from construction to destruction (RAII: closed on every
// path). It never creates the file: a missing file is an error.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Whether the file was opened; the failure carries the database's reason.
    const Result<> &opened() const { return m_opened; }
    bool isOpen() const { return m_opened.ok(); }
    QSqlDatabase database() const;

    // Runs a select and reads all its rows.
    Result<Rows> select(const Statement &statement);
    // Whether a select returns at least one row.
    Result<bool> exists(const Statement &statement);
    // Runs an insert, update or delete; the number of rows it touched.
    Result<int> execute(const Statement &statement);

private:
    Result<> prepare(QSqlQuery &query, const Statement &statement);

    QString m_name;
    Result<> m_opened;
};

} // namespace store
