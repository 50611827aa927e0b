/*
 * Runs velmora-admin's commands on a server. Each runner first makes the store point at a server
 * that answers, because the connections opened later use those settings, then does its work here
 * or hands it to a function that returns a Result. Reasons are told to the user and turned into
 * exit status 0 or 1. Backup, grant-seat and upgrade also demand the existing tables, while init,
 * restore and move ask only for a server that answers.
 */
#include "ServerCommands.h"

#include "PasswordPrompt.h"
#include "Terminal.h"
#include "SampleData.h"
#include "ServerTables.h"
#include "ServerTarget.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/ServerSchema.h"

#include <QScopeGuard>

#include <QSqlQuery>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tells the reason only on failure and reduces the outcome to a bool, so a runner can stop with
// status 1 in one line.
bool reached(const store::Result<> &outcome)
{
    if (!outcome)
        tell(outcome.reason());
    return outcome.ok();
}

// NAME as a quoted identifier, whatever it holds.
QString identifier(const QString &name) { return u"\""_s + QString(name).replace(u"\""_s, u"\"\""_s) + u"\""_s; }

} // namespace

// The order spares the user a useless prompt: the server is reached and found free of the tables
// before a new password is asked for, and only then are the tables created.
int runInitOnServer(const QCommandLineParser &line)
{
    const QString user = line.value(u"user"_s); // runInit has made sure it is not empty
    if (!reached(reachServer()))
        return 1;
    {
        // This connection lives only in the inner block, so none is held open while the user types
        // the password.
        store::Connection connection;
        QSqlDatabase db = connection.database();
        // A single table of the model is enough to refuse, so a half-filled database is not built
        // over. An empty result means that the query itself failed, and then its reason is told.
        if (const auto present = serverTablesPresent(db); !present || *present > 0) {
            tell(present ? u"Velmora's tables are already in %1; it is left as it is."_s.arg(store::whereTheRecordsAre())
                         : present.reason());
            return 1;
        }
    }
    // The password becomes the administrator's own role's, SCRAM-hashed on this side.
    auto password = readNewPassword();
    if (!password)
        return 1;
    // Wipes the password on every way out below, the failed creation included. The guard refers to
    // the variable above it, so it must stay declared after it.
    const auto wipe = qScopeGuard([&] { store::password::wipe(*password); });
    store::Connection connection;
    QSqlDatabase db = connection.database();
    if (const auto created = store::schema::createServerTables(db, user, *password); !created) {
        tell(created.reason());
        return 1;
    }
    tell(u"Created the six tables in %1 with the administrator account \"%2\"."_s.arg(store::whereTheRecordsAre(), user));
    return 0;
}

bool useServerDatabase() { return reached(reachServerWithTables()); }

int runBackupOnServer(const QCommandLineParser &line)
{
    if (!reached(reachServerWithTables()))
        return 1;
    // Here and in the runners below, first() needs a non-empty list, so the argument must have
    // been checked before the call.
    return tellOutcome(backupServer(line.positionalArguments().first()));
}

int runRestoreOnServer(const QCommandLineParser &line)
{
    // The tables are not demanded here, since restoreServer refuses a database that already has
    // them.
    if (!reached(reachServer()))
        return 1;
    return tellOutcome(restoreServer(line.positionalArguments().first()));
}

int runMoveToServer(const QCommandLineParser &line)
{
    if (!reached(reachServer()))
        return 1;
    return tellOutcome(moveToServer(line.positionalArguments().first()));
}

// Only builds the statements, in the order they are to run, so the same list serves for printing
// and for executing.
QStringList seatGrants(const QString &role, const QString &database)
{
    QStringList tables;
    for (const store::RecordKind *kind : store::kinds::all())
        tables << kind->table;
    // Role and database are quoted and keep their letter case, with inner quotes doubled: seat"1
    // becomes "seat""1". The table names stay unquoted, so the server folds them as it does
    // elsewhere.
    const QString who = identifier(role);
    return {
        u"REVOKE CREATE ON SCHEMA public FROM PUBLIC"_s,
        u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(identifier(database), who),
        u"GRANT USAGE ON SCHEMA %1 TO %2"_s.arg(identifier(store::server().schema.isEmpty() ? u"public"_s
                                                                                           : store::server().schema),
                                                who),
        u"GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2"_s.arg(tables.join(u", "_s), who),
        // The record history is read; its entries are added by the tables' triggers alone.
        u"GRANT SELECT ON History TO %1"_s.arg(who),
    };
}

int runGrantSeat(const QCommandLineParser &line)
{
    const QString role = line.positionalArguments().first();
    if (!reached(reachServerWithTables()))
        return 1;
    store::Connection connection;
    QSqlDatabase db = connection.database();
    QSqlQuery query(db);
    // The server is asked for the name because the settings may leave it out or give only a
    // service entry.
    if (!query.exec(u"select current_database()"_s) || !query.next()) {
        tell(store::reasonOf(query.lastError()));
        return 1;
    }
    const QStringList grants = seatGrants(role, query.value(0).toString());
    // With --print the statements go to stdout, each closed by a semicolon, and none is run. The
    // server must still be reached, since the database name comes from it.
    if (line.isSet(u"print"_s)) {
        for (const QString &statement : grants)
            std::fprintf(stdout, "%s;\n", qPrintable(statement));
        return 0;
    }
    // PostgreSQL can roll back grants, so an unknown role, which fails at the first GRANT, also
    // undoes the REVOKE before it.
    db.transaction();
    for (const QString &statement : grants) {
        if (!query.exec(statement)) {
            const QString reason = store::reasonOf(query.lastError());
            db.rollback();
            tell(u"%1\nNothing was granted."_s.arg(reason));
            return 1;
        }
    }
    if (!db.commit()) {
        tell(store::reasonOf(db.lastError()));
        return 1;
    }
    tell(u"The role %1 may now read and write the six tables of %2, and change nothing else."_s.arg(
        role, store::whereTheRecordsAre()));
    return 0;
}

// Prelude and indexes share one transaction, so the first refused statement undoes the whole
// upgrade. A second run finds the indexes by name and adds none.
store::Result<QString> upgradeServer()
{
    store::Connection connection;
    QSqlDatabase db = connection.database();
    QSqlQuery query(db);
    if (!db.transaction())
        return store::Failure{store::reasonOf(db.lastError())};
    // Once the transaction has begun, failing statements must leave through this lambda, because
    // it rolls back before it promises that nothing was changed.
    const auto refused = [&](const QString &reason) -> store::Result<QString> {
        db.rollback();
        return store::Failure{u"%1\nNothing was changed."_s.arg(reason)};
    };
    // The collation, the day function and the extension: each made only where it is missing.
    for (const QString &statement : store::serverDialect().prelude()) {
        if (!query.exec(statement))
            return refused(store::reasonOf(query.lastError()));
    }
    QStringList added;
    for (const store::SchemaObject &index : store::serverDialect().indexObjects()) {
        if (index.type != u"index"_s)
            continue; // the record history's table, triggers and functions are made with the tables
        // An index counts as present by its name alone in the current schema; its definition is
        // not compared.
        if (auto ran = store::run(query, {u"select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                          "where n.nspname = current_schema() and c.relname = lower(?)"_s,
                                          {index.name}});
            !ran || !query.next())
            return refused(ran ? store::reasonOf(query.lastError()) : ran.reason());
        if (query.value(0).toInt() > 0)
            continue;
        // Releases the count's result before the same query object runs the statement that creates
        // the index.
        query.finish();
        if (!query.exec(index.sql))
            return refused(store::reasonOf(query.lastError()));
        added << index.name;
    }
    // The success message is built only after this, so no index is named as added unless the
    // commit went through.
    if (!db.commit())
        return store::Failure{store::reasonOf(db.lastError())};
    if (added.isEmpty())
        return u"%1 has every index already; nothing was changed."_s.arg(store::whereTheRecordsAre());
    return u"Added to %1 %2 indexes: %3."_s.arg(store::whereTheRecordsAre()).arg(added.size()).arg(added.join(u", "_s));
}

int runUpgradeOnServer(const QCommandLineParser &)
{
    // The tables are required first, since the indexes are created on them.
    if (!reached(reachServerWithTables()))
        return 1;
    return tellOutcome(upgradeServer());
}
