#pragma once
// Statements on a PostgreSQL server with their values sent as parameters. Qt's driver writes a
// bound value into the statement's text ("EXECUTE ... ('O''Brien')"), quoted but not bound; this
// result sends the text with $1, $2, ... and the values beside it (libpq's PQexecParams on the
// driver's own connection), so no value is ever part of a statement. It reads the rows back as
// Qt's driver does (int, qlonglong, double, QString, null of the column's type), and a refusal as
// the driver words it: the server's message and its SQLSTATE (23505 for a key another row holds).

class QSqlDriver;
class QSqlResult;

namespace store {

// A result on DRIVER's connection for a QSqlQuery, or nullptr when DRIVER is not Qt's PostgreSQL
// driver with an open connection (or libpq cannot be loaded). It takes prepare() with "?"
// placeholders, addBindValue() and exec(), and exec(sql) as it stands.
QSqlResult *newServerResult(const QSqlDriver *driver);

// Asks the server, from any thread, to stop the statement that DRIVER's connection runs (a walk
// along a table's key that is no longer wanted). Made on the connection's own thread; does
// nothing where DRIVER is not Qt's PostgreSQL driver with an open connection.
class ServerCancel {
public:
    explicit ServerCancel(const QSqlDriver *driver);
    ~ServerCancel();
    ServerCancel(const ServerCancel &) = delete;
    ServerCancel &operator=(const ServerCancel &) = delete;
    void cancel() const;

private:
    void *m_handle = nullptr; // libpq's PGcancel
};

} // namespace store
