#include "store/Schema.h"

#include "store/Indexes.h"
#include "store/Kinds.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store::schema {
namespace {

// Text columns compare without regard to letter case. Dates are yyyy-MM-dd text, and the
// table refuses anything that is no calendar date (a "+0 days" step normalises 2004-02-31 to
// 2004-03-02, so it no longer equals the value). Scores take numeric affinity, so "85" is
// stored as the number 85; text that is no number stays text and the check refuses it.
QString columnSql(const Column &column)
{
    const QString &name = column.name;
    switch (column.type) {
    case ColumnType::Text: return u"%1 TEXT COLLATE NOCASE"_s.arg(name);
    case ColumnType::Date: return u"%1 TEXT CHECK (%1 IS NULL OR date(%1, '+0 days') IS %1)"_s.arg(name);
    case ColumnType::Score: return u"%1 NUMERIC CHECK (typeof(%1) IN ('integer', 'real', 'null'))"_s.arg(name);
    }
    return {};
}

QString tableSql(const RecordKind &kind)
{
    QStringList columns;
    for (const Column &column : kind.columns)
        columns << columnSql(column);
    return u"CREATE TABLE %1 (%2)"_s.arg(kind.table, columns.join(u", "_s));
}

} // namespace

QStringList statements()
{
    QStringList all;
    for (const RecordKind *kind : kinds::all())
        all << tableSql(*kind);
    for (const SchemaObject &object : indexes()) {
        all << object.sql;
        if (!object.fill.isEmpty())
            all << object.fill;
    }
    return all;
}

Result<> createDatabaseFile(const QString &file, const QString &userName, const QString &passwordHash)
{
    if (QFileInfo::exists(file))
        return Failure{u"%1 already exists; it is left as it is."_s.arg(file)};

    const QString name = u"velmora-schema"_s;
    std::optional<QString> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // Write-ahead logging: a grid reading its rows never blocks a button's write.
            query.exec(u"PRAGMA journal_mode=WAL"_s);
            db.transaction();
            QStringList all = statements();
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
        QFile::remove(file);
        return Failure{*failure};
    }
    return {};
}

} // namespace store::schema
