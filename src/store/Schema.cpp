#include "store/Schema.h"

#include "store/Dialect.h"
#include "store/History.h"
#include "store/PrivateFile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store::schema {

QStringList statements() { return fileDialect().schemaStatements(); }

Result<> createDatabaseFile(const QString &file, const QString &userName, const QString &passwordHash)
{
    // Made empty for its owner alone before SQLite opens it: SQLite keeps that mode and gives
    // its -wal and -shm files the same. Refused when the file exists, so nothing is overwritten.
    if (auto made = createPrivateFile(file); !made)
        return made;

    const QString name = u"velmora-schema"_s;
    std::optional<QString> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        if (!db.open()) {
            failure = db.lastError().text();
        } else if (auto named = history::registerAccountFunction(db); !named) {
            failure = named.reason();
            db.close();
        } else {
            QSqlQuery query(db);
            // Write-ahead logging: a grid reading its rows never blocks a button's write. The
            // pragma answers the mode the file now keeps.
            if (!query.exec(u"PRAGMA journal_mode=WAL"_s))
                failure = query.lastError().databaseText();
            else if (!query.next() || query.value(0).toString().compare(u"wal"_s, Qt::CaseInsensitive) != 0)
                failure = u"%1 cannot keep a write-ahead log beside it (its journal mode stays %2)."_s.arg(
                    file, query.value(0).toString());
            query.finish();
            if (!failure && !db.transaction())
                failure = db.lastError().text();
            const QStringList all = failure ? QStringList() : statements();
            for (const QString &sql : all) {
                if (!query.exec(sql)) {
                    failure = query.lastError().databaseText();
                    break;
                }
            }
            if (!failure && !query.exec(u"PRAGMA user_version = %1"_s.arg(kVersion)))
                failure = query.lastError().databaseText();
            if (!failure) {
                query.prepare(u"insert into Profile (tUser, tPassword, Status) values (?, ?, 'Administrator')"_s);
                query.addBindValue(userName);
                query.addBindValue(passwordHash);
                if (!query.exec())
                    failure = query.lastError().databaseText();
            }
            if (failure)
                db.rollback();
            else if (!db.commit())
                failure = db.lastError().text();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (failure) {
        for (const QString &made : {file, file + u"-wal"_s, file + u"-shm"_s})
            QFile::remove(made);
        return Failure{*failure};
    }
    return {};
}

} // namespace store::schema
