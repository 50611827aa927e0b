// The rows a report reads from its statement: counted by the database, any page read directly,
// forward or back, with the same rows as the statement gives; a failed read is not mistaken
// for an empty page.
#include "reports/RowSource.h"
#include "store/Engine.h"
#include "store/KeySeeks.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class RowSourceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesInAnyOrder_data()
    {
        using store::Test;
        QTest::addColumn<store::Select>("select");
        QTest::addColumn<int>("span"); // row ids each listing thread takes; 0: as delivered (one thread here)
        const store::Select belowSixty{.table = u"Results_Table"_s,
                                       .where = {{Test::hasValue(u"Xue"_s), Test::hasValue(u"tName"_s),
                                                  Test::below(u"ScoresSubjects"_s, 60)}}};
        QTest::newRow("conditions, as a statistics window builds them") << belowSixty << 0;
        // Some four rows in ten match; their ids listed in spans on several threads at once.
        QTest::newRow("conditions that match some half, listed on several threads") << belowSixty << 300;
        QTest::newRow("a typed value")
            << store::Select{.table = u"Results_Table"_s,
                             .where = {{Test::hasValue(u"Xue"_s), Test::equals(u"tName"_s, u"ANN 3"_s)}}}
            << 0;
        QTest::newRow("the whole table") << store::Select{.table = u"Results_Table"_s} << 0;
    }
    void pagesInAnyOrder()
    {
        QFETCH(store::Select, select);
        QFETCH(int, span);
        store::PagedQuery::setThreadSpan(span);
        const auto asDelivered = qScopeGuard([] { store::PagedQuery::setThreadSpan(0); });
        testing::TestDatabase db;
        db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 1999) "
                "insert into Results_Table (Xue, tName, ScoresSubjects) "
                "select substr('0000' || cast((i * 7919) % 2000 as text), length(cast((i * 7919) % 2000 as text)) + 1), "
                "'Ann ' || (i % 7), 30 + i % 70 from n"_s);
        store::Connection connection;
        // In the order the pages are read in: as stored on the file, by the key on a server.
        const store::Statement ordered = store::reads::asRead(connection.database(), select).statement();
        const QList<QStringList> expected = db.rows(ordered.sql, ordered.values);
        QVERIFY(expected.size() > 100);

        reports::QueryRows rows(connection.database(), select);
        QVERIFY(rows.open());
        QCOMPARE(rows.rowCount(), expected.size());
        const QStringList columns{u"tname"_s, u"Xue"_s, u"Nowhere"_s, u"ScoresSubjects"_s};
        const int last = int(expected.size()) - 40;
        for (const int first : {last, 0, last - 40, 40, last, int(expected.size()) / 2}) {
            const auto read = rows.rows(first, 40, columns);
            QVERIFY2(read, qPrintable(read.reason()));
            const QList<QVariantList> &page = *read;
            QCOMPARE(page.size(), std::min<qsizetype>(40, expected.size() - first));
            for (int i = 0; i < page.size(); ++i) {
                const QStringList &row = expected.at(first + i);
                QCOMPARE(page[i].value(0).toString(), row.at(1));
                QCOMPARE(page[i].value(1).toString(), row.at(0));
                QVERIFY(page[i].value(2).isNull()); // a column the statement lacks
                QCOMPARE(page[i].value(3).toString(), row.at(8));
            }
        }
        const auto pastTheEnd = rows.rows(int(expected.size()), 40, columns);
        QVERIFY(pastTheEnd);
        QVERIFY(pastTheEnd->isEmpty());
    }

    void failedReadIsReported()
    {
        testing::TestDatabase db;
        db.exec(u"insert into Results_Table (Xue, tName) values ('1', 'Ann'), ('2', 'Bo')"_s);
        store::Connection connection;
        reports::QueryRows refused(connection.database(),
                                   store::Select{.table = u"Results_Table"_s, .where = {{store::Test::hasValue(u"Nowhere"_s)}}});
        const auto opened = refused.open();
        QVERIFY(!opened);
        QVERIFY(opened.reason().contains(u"Nowhere"_s));
        QCOMPARE(refused.rowCount(), 0);

        reports::QueryRows rows(connection.database(),
                                store::Select{.table = u"Results_Table"_s, .where = {{store::Test::hasValue(u"Xue"_s)}}});
        QVERIFY(rows.open());
        QCOMPARE(rows.rowCount(), 2);
        db.exec(u"drop table Results_Table"_s);
        const auto read = rows.rows(0, 10, {u"Xue"_s});
        QVERIFY(!read);
        QVERIFY(read.reason().contains(u"Results_Table"_s, Qt::CaseInsensitive));
    }
};

VELMORA_TEST(RowSourceTest)
#include "RowSourceTest.moc"
