#include "store/Schema.h"

#include "store/Blanks.h"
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

// Key lookups, removals, edits and the grids' orders (each grid is ordered by the first key
// column) use the plain index; the trimmed duplicate tests use the expression index.
QStringList indexSql(const RecordKind &kind)
{
    QStringList all{u"CREATE INDEX %1_key ON %2 (%3)"_s.arg(kind.indexStem, kind.table, kind.key.join(u", "_s))};
    if (kind.duplicateTest == KeyMatch::Trimmed) {
        QStringList trimmed;
        for (const QString &column : kind.key)
            trimmed << trimmedSql(column) + u" COLLATE NOCASE"_s;
        all << u"CREATE INDEX %1_keyTrimmed ON %2 (%3)"_s.arg(kind.indexStem, kind.table, trimmed.join(u", "_s));
    }
    return all;
}

// The columns the query windows let the user compare, by kind: each gets an index of its own
// (unless it already leads the key's), so an equality or a date range that matches few rows
// reads few rows however long the table.
struct QueriedColumns {
    const RecordKind &(*kind)();
    QStringList columns;
};

const QueriedColumns kQueried[] = {
    {kinds::classes, {u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s}},
    {kinds::students,
     {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Gender"_s, u"National"_s, u"Origin"_s,
      u"PoliticalLandscape"_s, u"PostalCode"_s, u"Tel"_s, u"DateBirth"_s, u"AdmissionTime"_s}},
    {kinds::courses,
     {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s, u"Textbook"_s, u"Renketeachers"_s, u"naturecourses"_s,
      u"natureExamination"_s, u"Semester"_s}},
    {kinds::results,
     {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"ExaminationTime"_s, u"TestSite"_s, u"naturecourses"_s,
      u"ScoresSubjects"_s, u"Semester"_s}},
    {kinds::payments,
     {u"Grade"_s, u"Xue"_s, u"tName"_s, u"Professional"_s, u"actualpayment"_s, u"delinquent"_s}},
};

QStringList queriedIndexSql(const QueriedColumns &queried)
{
    const RecordKind &kind = queried.kind();
    QStringList all;
    for (const QString &column : queried.columns) {
        Q_ASSERT_X(kind.hasColumn(column), "store::schema", qPrintable(kind.table + u"."_s + column));
        if (!kind.hasColumn(column) || column == kind.key.value(0))
            continue;
        all << u"CREATE INDEX %1_%2 ON %3 (%2)"_s.arg(kind.indexStem, column, kind.table);
    }
    return all;
}

} // namespace

QStringList statements()
{
    QStringList all;
    for (const RecordKind *kind : kinds::all())
        all << tableSql(*kind);
    for (const RecordKind *kind : kinds::all())
        all << indexSql(*kind);
    for (const QueriedColumns &queried : kQueried)
        all << queriedIndexSql(queried);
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
