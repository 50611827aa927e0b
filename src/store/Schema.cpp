#include "store/Schema.h"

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
// 2004-03-02, so it no longer equals the value). Scores take numeric affinity, so "85" is stored as
// the number 85; text that is no number stays text and the check refuses it.
#define TEXT_COL(name) #name " TEXT COLLATE NOCASE"
#define DATE_COL(name) #name " TEXT CHECK (" #name " IS NULL OR date(" #name ", '+0 days') IS " #name ")"

const char *const kTables[] = {
    "CREATE TABLE Profile (" TEXT_COL(tUser) ", " TEXT_COL(tPassword) ", " TEXT_COL(Status) ")",

    "CREATE TABLE Class_Table (" TEXT_COL(Grade) ", " TEXT_COL(Professional) ", " TEXT_COL(PeopleNumber)
    ", " TEXT_COL(Counsellors) ", " TEXT_COL(Remarks) ")",

    "CREATE TABLE Student_records (" TEXT_COL(Xue) ", " TEXT_COL(tName) ", " TEXT_COL(Grade) ", "
    TEXT_COL(Professional) ", " TEXT_COL(Gender) ", " DATE_COL(DateBirth) ", " TEXT_COL(National) ", "
    TEXT_COL(Origin) ", " TEXT_COL(PoliticalLandscape) ", " TEXT_COL(HomeAddress) ", "
    TEXT_COL(PostalCode) ", " TEXT_COL(Tel) ", " DATE_COL(AdmissionTime) ", " TEXT_COL(Remarks) ")",

    "CREATE TABLE Curriculum_Table (" TEXT_COL(Professional) ", " TEXT_COL(Grade) ", " DATE_COL(Semester)
    ", " TEXT_COL(CourseTitle) ", " TEXT_COL(Textbook) ", " TEXT_COL(Renketeachers) ", "
    TEXT_COL(ClassTime) ", " TEXT_COL(Schoolsites) ", " TEXT_COL(naturecourses) ", "
    TEXT_COL(natureExamination) ")",

    "CREATE TABLE Results_Table (" TEXT_COL(Xue) ", " TEXT_COL(tName) ", " TEXT_COL(Grade) ", "
    TEXT_COL(Professional) ", " DATE_COL(Semester) ", " TEXT_COL(ExaminationTime) ", "
    TEXT_COL(TestSite) ", " TEXT_COL(naturecourses) ", "
    "ScoresSubjects NUMERIC CHECK (typeof(ScoresSubjects) IN ('integer', 'real', 'null')), "
    TEXT_COL(TypeDiscipline) ", " TEXT_COL(Remarks) ")",

    "CREATE TABLE Paying_Table (" TEXT_COL(Grade) ", " TEXT_COL(Xue) ", " TEXT_COL(tName) ", "
    TEXT_COL(Professional) ", " DATE_COL(Semester) ", " DATE_COL(tDate) ", " TEXT_COL(SemesterCost)
    ", " TEXT_COL(actualpayment) ", " TEXT_COL(delinquent) ")",
};

#undef TEXT_COL
#undef DATE_COL

// Key lookups, removals, edits and the grids' orders use the plain indexes; the duplicate
// tests compare trimmed keys, which the expression indexes serve.
const char *const kIndexes[] = {
    "CREATE INDEX Profile_key ON Profile (tUser)",
    "CREATE INDEX Profile_trimmed ON Profile (trim(tUser) COLLATE NOCASE)",
    "CREATE INDEX Class_key ON Class_Table (Grade, Professional)",
    "CREATE INDEX Class_trimmed ON Class_Table (trim(Grade) COLLATE NOCASE, trim(Professional) COLLATE NOCASE)",
    "CREATE INDEX Student_key ON Student_records (Xue, tName)",
    "CREATE INDEX Student_trimmed ON Student_records (trim(Xue) COLLATE NOCASE, trim(tName) COLLATE NOCASE)",
    "CREATE INDEX Curriculum_key ON Curriculum_Table (Professional, Grade, CourseTitle)",
    "CREATE INDEX Curriculum_trimmed ON Curriculum_Table (trim(Professional) COLLATE NOCASE, "
    "trim(Grade) COLLATE NOCASE, trim(CourseTitle) COLLATE NOCASE)",
    "CREATE INDEX Results_key ON Results_Table (Xue)",
    "CREATE INDEX Paying_key ON Paying_Table (Grade, Xue)",
    "CREATE INDEX Paying_trimmed ON Paying_Table (trim(Grade) COLLATE NOCASE, trim(Xue) COLLATE NOCASE)",
};

} // namespace

QStringList statements()
{
    QStringList all;
    for (const char *sql : kTables)
        all << QString::fromLatin1(sql);
    for (const char *sql : kIndexes)
        all << QString::fromLatin1(sql);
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
