/*
 * Carries statements from the store to the database and brings back rows, counts or the reason for
 * a failure. A Connection holds only the name of a Qt connection that the dialect opened or lent,
 * and looks it up at each use. Its select(), exists() and execute() all pass through prepare() to
 * run(), which checks, binds and executes. A WriteTransaction wraps such calls on one Connection
 * and must end before that Connection does.
 */
#include "store/Connection.h"

#include "store/Dialect.h"
#include "store/Kinds.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

QString g_path;
// Makes each connection name distinct across threads; only distinctness matters, so relaxed
// ordering is enough.
QAtomicInt g_counter;

} // namespace

void setDatabasePath(const QString &path)
{
    g_path = path;
    // Reported damage blocks execute() and WriteTransaction, so a report about the former file
    // must not carry over to the new path.
    forgetDamage();
}

QString databasePath() { return g_path; }

namespace {

// The refusal of a text value of STATEMENT that holds a NUL character; nullopt when none does.
std::optional<Failure> nulRefusal(const Statement &statement)
{
    for (qsizetype i = 0; i < statement.values.size(); ++i) {
        const QVariant &value = statement.values[i];
        if (value.typeId() != QMetaType::QString || !value.toString().contains(QChar(0)))
            continue;
        // The column list may be shorter than the values: with one column named and the NUL in the
        // second value, the message says "A value".
        const QString what = i < statement.columns.size() && !statement.columns[i].isEmpty()
            ? u"The value for %1"_s.arg(statement.columns[i])
            : u"A value"_s;
        return Failure{u"%1 holds a NUL character (an invisible one that a paste can bring along), which no text of "
                       "the office may hold: remove it and try again."_s.arg(what)};
    }
    return std::nullopt;
}

} // namespace

Result<> run(QSqlQuery &query, const Statement &statement)
{
    if (auto refused = nulRefusal(statement))
        return *refused;
    if (QSqlResult *bound = dialect().boundResult(query.driver())) {
        // Replacing the query object drops its settings, among them the forward-only mode set by
        // Connection::prepare(), so they are carried over by hand.
        const bool forwardOnly = query.isForwardOnly();
        const QSql::NumericalPrecisionPolicy precision = query.numericalPrecisionPolicy();
        query = QSqlQuery(bound);
        query.setForwardOnly(forwardOnly);
        query.setNumericalPrecisionPolicy(precision);
    }
    const auto refused = [&query] {
        // The error is copied before afterRefusal() gets hold of the query.
        const Failure failure = failureOf(query.lastError());
        dialect().afterRefusal(query);
        return failure;
    };
    if (!query.prepare(statement.sql))
        return refused();
    // Values are bound by position, so their order must be that of the placeholders.
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return refused();
    return {};
}

Connection::Connection(Sharing sharing)
    : m_sharing(sharing)
{
    open();
}

Connection::~Connection() { release(); }

void Connection::open()
{
    const QString own = u"velmora-%1"_s.arg(g_counter.fetchAndAddRelaxed(1));
    const auto opened = dialect().openConnection(m_sharing == Sharing::Own, own);
    m_borrowed = opened && opened->borrowed;
    if (!opened) {
        // The name is set after a failed opening too, because release() removes the connection by
        // it.
        m_name = own;
        m_opened = opened.failure();
        return;
    }
    m_name = opened->name;
    m_opened = {};
}

void Connection::release()
{
    if (m_borrowed) {
        m_borrowed = false;
        dialect().giveBack(m_name);
        return;
    }
    {
        // The inner scope destroys this handle before removeDatabase(), which Qt requires to find
        // no handle still in use; false keeps the lookup from opening the connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::keepSmallPageCache()
{
    if (m_opened)
        dialect().keepSmallPageCache(database());
}

const Result<> &Connection::reopen()
{
    if (m_opened && !m_borrowed)
        return m_opened;
    release();
    open();
    return m_opened;
}

bool Connection::isReadOnly() const { return dialect().isReadOnly(database()); }

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

Result<> Connection::prepare(QSqlQuery &query, const Statement &statement)
{
    if (!m_opened)
        return m_opened;
    // Rows are read once from first to last, so the driver need not keep earlier ones for going
    // back.
    query.setForwardOnly(true);
    return run(query, statement);
}

Result<Rows> Connection::select(const Statement &statement)
{
    QSqlQuery query(database());
    if (auto prepared = prepare(query, statement); !prepared)
        return Failure{prepared.reason()};
    Rows result;
    // Column names come from the query rather than from a row, so a select that finds nothing
    // still reports its columns.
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
    // next() returns false both at the end and on an error; without this test a read broken off
    // halfway would pass for a complete result.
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
    // An error while fetching must not be reported as "no such row".
    if (!found && query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return found;
}

Result<int> Connection::execute(const Statement &statement)
{
    if (damageReported())
        return Failure{u"Nothing was written. "_s + damageAdvice()};
    QSqlQuery query(database());
    // The whole failure is passed on here, where select() and exists() keep only its reason.
    if (auto prepared = prepare(query, statement); !prepared)
        return prepared.failure();
    return query.numRowsAffected();
}

WriteTransaction::WriteTransaction(Connection &connection) : m_connection(connection)
{
    if (!connection.opened()) {
        m_begun = connection.opened();
        return;
    }
    if (damageReported()) {
        m_begun = Failure{u"Nothing was written. "_s + damageAdvice()};
        return;
    }
    m_begun = dialect().beginWrite(connection.database());
    // Stays false when the beginning was refused, which turns the destructor's rollback() into a
    // no-op.
    m_open = m_begun.ok();
}

WriteTransaction::~WriteTransaction() { rollback(); }

Result<> WriteTransaction::commit()
{
    // A transaction that never began returns its original reason; one already committed or rolled
    // back, as on a second commit(), gets the message that it has ended.
    if (!m_open)
        return m_begun.ok() ? Result<>(Failure{u"The transaction has already ended; nothing was written."_s}) : m_begun;
    QSqlDatabase database = m_connection.database();
    if (!database.commit()) {
        // Read before rollback(), which runs on the same connection and could replace the last
        // error.
        const Failure failure = failureOf(database.lastError());
        rollback();
        return failure;
    }
    m_open = false;
    return {};
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    // Cleared first, so the destructor does not roll back a second time after an explicit
    // rollback() or a refused commit.
    m_open = false;
    m_connection.database().rollback();
}

} // namespace store
