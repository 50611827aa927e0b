// A time query on a date column compares the bare column (so its index serves the range) and
// selects exactly the rows the statement with date() around the column selected, on one file.
#include "kinds/StudentKind.h"
#include "forms/QueryBuilder.h"
#include "store/Kinds.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Stores eleven students around the edges of the tested ranges, then runs the statement built by
// timeRange() beside a handwritten one that wraps the column in date(). Both must return the same
// rows in the same order, and the number of rows must be the one given with the range. Both date
// columns of a student hold the same value, so one expected number serves the two.
class TimeRangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameRowsAsBefore_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        QTest::newRow("one day") << QDate(1990, 3, 7) << QDate(1990, 3, 7) << 1;
        // 1, 5 and 7 March fall inside; 28 February and 8 March lie one day outside either end.
        QTest::newRow("one week, both ends stored") << QDate(1990, 3, 1) << QDate(1990, 3, 7) << 3;
        QTest::newRow("across a year's end") << QDate(1999, 12, 31) << QDate(2000, 1, 1) << 2;
        QTest::newRow("the leap day alone") << QDate(2000, 2, 29) << QDate(2000, 2, 29) << 1;
        QTest::newRow("a month with no row") << QDate(1995, 6, 1) << QDate(1995, 6, 30) << 0;
        QTest::newRow("before every row") << QDate(1601, 1, 1) << QDate(1900, 1, 1) << 0;
        // Ten of the eleven rows: the student with null dates matches no range, since a comparison
        // with null is never true.
        QTest::newRow("every row") << QDate(1601, 1, 1) << QDate(9999, 12, 31) << 10;
        QTest::newRow("the first and the last day") << QDate(1978, 1, 1) << QDate(9999, 12, 31) << 10;
        QTest::newRow("to-day before from-day") << QDate(1990, 3, 7) << QDate(1990, 3, 1) << 0;
    }
    void sameRowsAsBefore()
    {
        VELMORA_FILE_ONLY("compares the file's earlier statements");
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        testing::TestDatabase db;
        int i = 0;
        for (const QVariant &birth : QVariantList{u"1978-01-01"_s, u"1990-02-28"_s, u"1990-03-01"_s, u"1990-03-05"_s,
                                                  u"1990-03-07"_s, u"1990-03-08"_s, u"1999-12-31"_s, u"2000-01-01"_s,
                                                  u"2000-02-29"_s, u"9999-12-31"_s, QVariant()}) {
            db.exec(u"insert into Student_records (Xue, tName, DateBirth, AdmissionTime) values (?, ?, ?, ?)"_s,
                    {u"S%1"_s.arg(i), u"Name %1"_s.arg(i), birth, birth});
            ++i;
        }
        for (const QString &column : {u"DateBirth"_s, u"AdmissionTime"_s}) {
            const auto select =
                forms::query::timeRange(students::recordKind(), {}, {u"DateBirth"_s, u"AdmissionTime"_s}, column, from, to);
            QVERIFY(select);
            const store::Statement statement = select->statement();
            // The built statement's values are bound here too, so it must carry exactly two, the
            // from day before the to day.
            const QString before = u"select * from Student_records where date(%1) >= ? and date(%1) <= ?"_s.arg(column);
            const QList<QStringList> expected = db.rows(before + u" order by rowid"_s, statement.values);
            // Checked on the handwritten statement first, so that two results that are wrong in
            // the same way cannot pass as equal.
            QCOMPARE(expected.size(), rows);
            QCOMPARE(db.rows(statement.sql + u" order by rowid"_s, statement.values), expected);
        }
    }
};

VELMORA_TEST(TimeRangeTest)
#include "TimeRangeTest.moc"
