/*
 * Fills five tables with invented rows, one row per table in each round of a single loop. Every
 * value is worked out from the loop counter, so the same count gives the same data, and the rows
 * of one round share their class, student and semester values. One transaction spans all rounds,
 * so the first refused row undoes everything.
 */
#include "SampleData.h"

#include "store/Database.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const kFamily[] = {"Arden", "Brisk", "Calder", "Dunmore", "Elwin", "Farrow", "Gale", "Hollis"};
const char *const kGiven[] = {"Ada", "Bo", "Cai", "Dara", "Eli", "Fen", "Gus", "Hana", "Ivo", "Jun"};
const char *const kMajors[] = {"Accounting", "Biology", "Chemistry", "Drafting", "Economics", "Forestry"};
const char *const kKinds[] = {"Compulsory", "Elective", "Volunteers"};

QString pick(const char *const *list, int size, int i) { return QString::fromLatin1(list[i % size]); }
// A macro because std::size needs the array itself, which has decayed to a pointer once inside
// pick.
#define PICK(list, i) pick(list, int(std::size(list)), (i))

} // namespace

store::Result<> fillSampleData(int rows)
{
    store::Connection connection;
    if (!connection.isOpen())
        return connection.opened();
    QSqlDatabase db = connection.database();
    db.transaction();
    QSqlQuery cls(db), student(db), course(db), result(db), pay(db);
    // These inserts name no columns, so the value lists below must match each table's columns in
    // number and order.
    cls.prepare(u"insert into Class_Table values (?, ?, ?, ?, ?)"_s);
    student.prepare(u"insert into Student_records values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    course.prepare(u"insert into Curriculum_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    result.prepare(u"insert into Results_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    pay.prepare(u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const QDate base(1985, 1, 1);
    for (int i = 0; i < rows; ++i) {
        // The year changes with every row and the number after it every 11 rows: i = 25 gives 2000
        // + 3 and 2 + 1, so "2003-3". The values repeat after 11 * 40 = 440 rows.
        const QString grade = u"%1"_s.arg(2000 + i % 11) + u"-%1"_s.arg(i / 11 % 40 + 1);
        const QString major = PICK(kMajors, i);
        const QString xue = u"S%1"_s.arg(i, 7, 10, QChar(u'0'));
        // The family name moves on every ten rows, so 80 different pairs come before the first
        // repeat: i = 23 gives "Dara Calder".
        const QString name = PICK(kGiven, i) + u' ' + PICK(kFamily, i / 10);
        const QString semester = QDate(2000 + i % 11, i % 2 ? 9 : 3, 1).toString(Qt::ISODate);
        const QVariant none;
        for (const QVariant &v : QVariantList{grade, major + u" %1"_s.arg(i), QString::number(20 + i % 30),
                                              u"Counsellor "_s + PICK(kFamily, i), u" "_s})
            cls.addBindValue(v);
        // The second date starts 5500 days after the base and the first ends at 4999, so the
        // second is later in every row.
        for (const QVariant &v : QVariantList{xue, name, grade, major, i % 2 ? u"F"_s : u"M"_s,
                                              base.addDays(i % 5000).toString(Qt::ISODate), u"Nowhere"_s,
                                              u"Town %1"_s.arg(i % 97), u"Nothing"_s, u"%1 Sample Street"_s.arg(i % 900),
                                              u"%1"_s.arg(100000 + i % 900000), u"555-%1"_s.arg(i % 10000, 4, 10, QChar(u'0')),
                                              base.addDays(5500 + i % 3000).toString(Qt::ISODate), u" "_s})
            student.addBindValue(v);
        for (const QVariant &v : QVariantList{major, grade, semester, u"Course %1"_s.arg(i), u"Textbook %1"_s.arg(i % 300),
                                              u"Teacher "_s + PICK(kFamily, i / 3), u"%1"_s.arg(32 + i % 40),
                                              u"Room %1"_s.arg(i % 120), PICK(kKinds, i),
                                              i % 2 ? u"Examination"_s : u"Trace"_s})
            course.addBindValue(v);
        for (const QVariant &v : QVariantList{xue, name, grade, major, semester, u"%1"_s.arg(2000 + i % 11),
                                              u"Hall %1"_s.arg(i % 20), PICK(kKinds, i), 30 + i % 71, none, none})
            result.addBindValue(v);
        // The last two amounts add up to the 4800 before them: i = 7 gives 4600 and 200.
        for (const QVariant &v : QVariantList{grade, xue, name, major, semester, semester, u"4800"_s,
                                              QString::number(4800 - (i % 5) * 100), QString::number((i % 5) * 100)})
            pay.addBindValue(v);
        for (QSqlQuery *q : {&cls, &student, &course, &result, &pay}) {
            if (!q->exec()) {
                // The reason is taken before the rollback, while the failed insert's error is
                // still the latest.
                const QString reason = q->lastError().databaseText();
                db.rollback();
                return store::Failure{reason};
            }
        }
    }
    if (!db.commit())
        return store::Failure{db.lastError().text()};
    return {};
}
