/*
 * Sets up an empty server database in one transaction: first the tables and indexes, then the
 * administrator's Profile row, then the account objects and that administrator's login role. The
 * check for existing tables runs before the transaction starts; after that, a step that fails
 * ahead of the commit rolls the work back and returns its reason.
 */
#include "store/ServerSchema.h"

#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Kinds.h"
#include "store/ServerAccounts.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store::schema {

QStringList serverStatements() { return serverDialect().schemaStatements(); }

Result<> createServerTables(QSqlDatabase &db, const QString &userName, const QString &password)
{
    QSqlQuery query(db);
    QStringList tables;
    // Names are compared in lower case on both sides, because PostgreSQL folds an unquoted name:
    // Profile is stored as profile.
    for (const RecordKind *kind : kinds::all())
        tables << u"'%1'"_s.arg(kind->table.toLower());
    if (!query.exec(u"select count(*) from information_schema.tables where table_schema = current_schema() "
                    "and lower(table_name) in (%1)"_s.arg(tables.join(u", "_s))) ||
        !query.next())
        return Failure{reasonOf(query.lastError())};
    if (query.value(0).toInt() > 0)
        return Failure{u"The database already holds Velmora's tables; it is left as it is."_s};
    query.finish();
    if (!db.transaction())
        return Failure{reasonOf(db.lastError())};
    for (const QString &statement : serverStatements()) {
        // PostgreSQL undoes a create table like any other change, so a failure at the last
        // statement leaves none of the earlier tables behind.
        if (!query.exec(statement)) {
            const QString reason = reasonOf(query.lastError());
            db.rollback();
            return Failure{reason};
        }
    }
    // The account's password is its role's: Profile holds no hash.
    query.prepare(u"insert into Profile (tUser, tPassword, Status) values (?, '', 'Administrator')"_s);
    query.addBindValue(userName);
    if (!query.exec()) {
        const QString reason = reasonOf(query.lastError());
        db.rollback();
        return Failure{reason};
    }
    query.finish();
    auto made = server_accounts::createAccountObjects(db);
    if (made)
        made = server_accounts::makeAccountRole(db, userName, u"Administrator"_s, password, false);
    if (!made) {
        db.rollback();
        return made;
    }
    if (!db.commit())
        return Failure{reasonOf(db.lastError())};
    return {};
}

} // namespace store::schema
