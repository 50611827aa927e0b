#pragma once
// What differs between the two engines that can hold the office's records, in one interface
// with two implementations: the file (SQLite) and the server (PostgreSQL). store::useFile() and
// store::useServer() (store/Engine.h) choose one at start-up; every other part of the store asks
// dialect() and never which engine runs.
//
// A dialect owns: the column definitions and how it draws the index model (store/Indexes.h,
// kept as data), the pieces of statements that differ (trimmed, case-blind and exact equality,
// "contains", date ranges, reading a day, row identity), what paging may rely on, how a
// database error is classified, how connections are kept and given back, and which file, if any,
// the program holds its lock on.

#include "store/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlDriver;
class QSqlError;
class QSqlQuery;
class QSqlResult;

namespace store {

struct Column;
struct Diagnosis;
struct IndexDefinition;
struct IndexTerm;
struct RecordKind;
struct SchemaObject;
struct SearchTable;
struct Select;
struct Statement;

class AccountStore;

class Dialect {
public:
    virtual ~Dialect() = default;

    // --- The schema ---------------------------------------------------------------------------
    // COLUMN's definition in a CREATE TABLE.
    virtual QString columnSql(const Column &column) const = 0;
    // "CREATE TABLE <table> (<columns>)".
    QString tableSql(const RecordKind &kind) const;
    // TERM as an index (or a grouping by the key) holds it.
    virtual QString termSql(const IndexTerm &term) const = 0;
    // Whether this engine holds INDEX.
    virtual bool holds(const IndexDefinition &index) const = 0;
    // "CREATE [UNIQUE] INDEX <name> ON <table> (<terms>)".
    QString indexSql(const IndexDefinition &index) const;
    // The index model as this engine holds it, in creation order: its indexes, and on the file
    // each search table followed by its triggers.
    virtual QList<SchemaObject> indexObjects() const = 0;
    // Everything the six tables need first (on the server: the collation, the day function).
    virtual QStringList prelude() const { return {}; }
    // The statements that make the tables and their indexes, in order.
    QStringList schemaStatements() const;
    // The record history (store/History.h), part of indexObjects(): its table, its indexes, the
    // guards that keep its entries as written, and each kind's triggers that write them, in
    // creation order.
    virtual QList<SchemaObject> historyObjects() const = 0;
    // KIND's row, its columns read as PREFIX + name ("new.", "t."), as an entry's Before or After
    // holds it, and its key as RowKey holds it: equal rows give equal values (as JSON).
    virtual QString historyRowSql(const RecordKind &kind, const QString &prefix) const = 0;
    virtual QString historyKeySql(const RecordKind &kind, const QString &prefix) const = 0;
    // Whether two of those values are equal (the JSON, not its text's layout).
    virtual QString historySame(const QString &left, const QString &right) const = 0;
    // A JSON column of the history as text.
    virtual QString historyText(const QString &column) const = 0;
    // An insert of one marker entry (store::history::Action::Start or Move) by the connection's
    // account, now, with three placeholders: the kind's table, the action, After as JSON text.
    virtual QString historyMarkerSql() const = 0;
    // What lifts the guard against removing entries for the rest of a transaction (a prune), and
    // what puts it back before the commit.
    virtual QStringList historyUnguarded() const = 0;
    virtual QStringList historyGuarded() const = 0;
    // The search table of TABLE when the open database holds it as defined, nullptr otherwise.
    virtual const SearchTable *usableSearchTable(const QSqlDatabase &database, const QString &table) const = 0;

    // --- Pieces of statements (store::sql forwards to these) ------------------------------------
    virtual QString trimmed(const QString &column) const = 0;
    virtual QString caseBlindEquals(const QString &expr) const = 0;
    virtual QString exactEquals(const QString &expr) const = 0;
    virtual QString contains(const QString &column) const = 0;
    virtual QString dateRange(const QString &column) const = 0;
    virtual QString dayOf(const QString &column) const = 0;
    virtual QString rowId() const = 0;

    // --- What paging relies on ------------------------------------------------------------------
    // Whether a plain one-table select is read by row id (true) or by position.
    virtual bool pagesByRowId() const = 0;
    // Whether a select read by position gets rowId() after its order, so that rows tied in the
    // order keep their places from one page's read to the next.
    virtual bool ordersTiesByRowId() const = 0;
    // The first column of every row of STATEMENT as ids, read through the connection's own
    // handle; nullopt where there is no faster way than Qt's driver.
    virtual std::optional<Result<std::vector<qint64>>> listIds(const QSqlDatabase &database,
                                                                const Statement &statement) const = 0;
    // The column names of SQL, prepared but not run; nullopt where the statement must be run.
    virtual std::optional<Result<QStringList>> columnNames(const QSqlDatabase &database, const QString &sql) const = 0;
    // The key a select over one table is read by where the engine has no row ids to read by
    // (store/KeySeeks.h): its kind's unique key, the select's order column first, when the
    // database holds that key's unique index and no row lacks a key value; empty where the
    // select is read otherwise (by row id, or by position).
    virtual QStringList seekKey(const QSqlDatabase &, const Select &) const { return {}; }
    // The file a listing worker may open for reading only, with a connection of its own; empty
    // when there is none (a server, a database in memory).
    virtual QString listingFile(const QSqlDatabase &database) const = 0;

    // --- Running statements -------------------------------------------------------------------------
    // A result for a query on DRIVER's connection that sends bound values as parameters, where
    // Qt's driver would write them into the statement's text (a server); nullptr where Qt's own
    // result binds them already (the file). store::run() runs every statement with it.
    virtual QSqlResult *boundResult(const QSqlDriver *) const { return nullptr; }
    // A connection that reads a page at a time keeps a small page cache (the file's own, per
    // connection); nothing where the engine has no such cache of its connection's.
    virtual void keepSmallPageCache(const QSqlDatabase &) const {}

    // --- Errors -----------------------------------------------------------------------------------
    // The engine's primary result code of an error (SQLITE_BUSY, SQLITE_CORRUPT, ...), 0 when
    // it has none of that kind.
    virtual int resultCodeOf(const QSqlError &error) const = 0;
    // Whether an error's result code or text means the database is damaged.
    virtual bool meansDamage(int resultCode, const QString &text) const = 0;
    // Whether a write was refused because another row already holds its key.
    virtual bool meansKeyTaken(const QSqlError &error) const = 0;
    // A statement on QUERY was refused: a server connection that is lost is opened afresh next time.
    virtual void afterRefusal(const QSqlQuery &query) const = 0;

    // --- Write transactions ------------------------------------------------------------------------
    // Begins on DATABASE a transaction that holds the right to write from its first statement
    // on, so a test made in it still holds when its write follows: on the file BEGIN IMMEDIATE
    // (another program's write is waited for, as any statement waits); on the server a plain
    // transaction, whose unique indexes refuse a key another seat stored meanwhile.
    // A refusal is handled as any refused statement's (afterRefusal()).
    Result<> beginWrite(const QSqlDatabase &database) const;
    virtual QString beginWriteSql() const { return QStringLiteral("BEGIN"); }

    // --- Connections ------------------------------------------------------------------------------
    struct Opened {
        QString name;          // the connection's name with QSqlDatabase
        bool borrowed = false; // the thread's kept one: give it back, never close it
    };
    // A connection for a Connection object: the thread's kept one, borrowed, unless OWN asks for
    // one of its own (which is opened under OWNNAME) and the engine allows it.
    virtual Result<Opened> openConnection(bool own, const QString &ownName) const = 0;
    // A borrower of the kept connection NAME is done with it.
    virtual void giveBack(const QString &name) const = 0;
    // Whether the database can only be read (its permissions, or the disk it is on).
    virtual bool isReadOnly(const QSqlDatabase &database) const = 0;

    // --- Where the records are ----------------------------------------------------------------------
    // Names where a connection opened now would go; it changes whenever that changes.
    virtual QString connectionTarget() const = 0;
    // Where the records are, for a message.
    virtual QString whereTheRecordsAre() const = 0;
    // The file the running program holds its lock on (store/FileLock.h); nullopt for none.
    virtual std::optional<QString> lockedFile() const = 0;
    // Start-up's look at the records (store/StartupCheck.h), waiting at most WAITMS for a lock.
    virtual Diagnosis examine(int waitMs) const = 0;

    // --- Accounts -------------------------------------------------------------------------------------
    // How accounts are checked and changed (store/AccountStore.h).
    virtual const AccountStore &accounts() const = 0;
};

// The dialect store::useFile() or store::useServer() chose (the file's until one is called).
const Dialect &dialect();
// Each dialect by itself, for what is made for one engine whatever the run uses: the delivered
// file's schema, the server's tables that velmora-admin makes.
const Dialect &fileDialect();
const Dialect &serverDialect();

} // namespace store
