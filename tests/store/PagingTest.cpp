// A select read a page at a time, its row ids listed later: every page holds the statement's
// own rows, asked for before, during or after the listing, forward or back; rows that come or
// go before the listing ends are counted by it; a failed listing is a failure. The same with
// the listing on a worker thread, paused at known points or running free.
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/KeySeeks.h"
#include "store/Paging.h"
#include "support/DamagedFile.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPage = 40;
// "select * from Results_Table where (Xue is not null) and (ScoresSubjects < 80)"
const store::Select kCondition{.table = u"Results_Table"_s,
                               .where = {{store::Test::hasValue(u"Xue"_s), store::Test::below(u"ScoresSubjects"_s, 80)}}};

// 2,000 results, 1,430 of them under 80: 36 pages of 40, the last one short.
void fill(testing::TestDatabase &db, int from = 0, int to = 1999)
{
    db.exec(u"with recursive n(i) as (select cast(? as integer) union all select i + 1 from n where i < cast(? as integer)) "
            "insert into Results_Table (Xue, tName, ScoresSubjects) "
            "select 'X' || i, 'Ann ' || (i % 7), 30 + i % 70 from n"_s,
            {from, to});
}

// SELECT's text in the order its pages read it, ties included: on the file ties broken by the
// order the rows were stored in, on a server by the rest of the kind's key where it is read by key.
QString ordered(const store::Select &select)
{
    store::Connection connection;
    return store::reads::asRead(connection.database(), select).statement().sql;
}

// The texts of QUERY's rows FIRST … FIRST + kPage - 1 as TestDatabase::rows gives them.
QList<QStringList> pageOf(const store::PagedQuery &query, int first)
{
    const auto read = query.read(first, kPage);
    if (!read) {
        QTest::qFail(qPrintable(read.reason()), __FILE__, __LINE__);
        return {};
    }
    QList<QStringList> rows;
    for (const QVariantList &row : *read) {
        QStringList texts;
        for (const QVariant &value : row)
            texts << (value.isNull() ? QString() : value.typeId() == QMetaType::Bool ? QString::number(value.toInt()) : value.toString());
        rows << texts;
    }
    return rows;
}

// The first, second, middle, one-before-last and last pages' first rows of COUNT rows.
QList<int> pageStarts(qsizetype count)
{
    const int pages = int((count + kPage - 1) / kPage);
    return {0, kPage, pages / 2 * kPage, (pages - 2) * kPage, (pages - 1) * kPage};
}

} // namespace

class PagingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesHoldTheStatementsRows_data()
    {
        QTest::addColumn<store::Query>("asked");
        // The same rows in the order a page reads them; empty: the select's own, ties broken by
        // the order the rows were stored in.
        QTest::addColumn<QString>("expectedSql");
        QTest::addColumn<int>("listedFirst"); // ids listed before any page is asked for; -1: all
        QTest::addColumn<bool>("back");
        const store::Query condition = kCondition;
        QTest::newRow("nothing listed yet, forward") << condition << QString() << 0 << false;
        QTest::newRow("nothing listed yet, back") << condition << QString() << 0 << true;
        QTest::newRow("partly listed, forward") << condition << QString() << 444 << false;
        QTest::newRow("partly listed, back") << condition << QString() << 444 << true;
        QTest::newRow("all listed, forward") << condition << QString() << -1 << false;
        QTest::newRow("all listed, back") << condition << QString() << -1 << true;
        store::Select inAnotherOrder = kCondition;
        inAnotherOrder.order = u"tName"_s;
        QTest::newRow("in another order") << store::Query(inAnotherOrder) << QString() << 0 << true;
        // Read from the end where a page lies past the middle (by position, on a server).
        store::Select inTwoColumns = kCondition;
        inTwoColumns.order = u"tName, ScoresSubjects"_s;
        QTest::newRow("in the order of two columns") << store::Query(inTwoColumns) << QString() << 0 << true;
        const store::Select whole{.table = u"Results_Table"_s};
        QTest::newRow("the whole table") << store::Query(whole) << QString() << 0 << true;
        // A statement quoted whole that is no plain one-table select is read by position.
        const QString grouped = u"select tName, count(*) from Results_Table group by Xue, tName order by Xue"_s;
        QTest::newRow("a grouping quoted whole") << store::Query(grouped, {}) << grouped << 0 << true;
    }
    void pagesHoldTheStatementsRows()
    {
        QFETCH(store::Query, asked);
        QFETCH(QString, expectedSql);
        QFETCH(int, listedFirst);
        QFETCH(bool, back);
        testing::TestDatabase db;
        fill(db);
        const QList<QStringList> expected = db.rows(expectedSql.isEmpty() ? ordered(*asked.select()) : expectedSql);
        QVERIFY(expected.size() > 20 * kPage);

        store::Connection connection;
        store::PagedQuery query(connection.database(), asked, store::PagedQuery::Listing::Later);
        QVERIFY(query.open());
        QCOMPARE(query.rowCount(), expected.size());
        // Only a condition in the table's order is listed later, and only in the file; on a
        // server a select read by key walks its key meanwhile.
        const bool later = asked == store::Query(kCondition) && !testing::onTestServer();
        if (!testing::onTestServer())
            QCOMPARE(query.listing(), later);
        if (listedFirst > 0)
            QVERIFY(query.listMore(listedFirst));
        while (listedFirst < 0 && query.listing())
            QVERIFY(query.listMore(100));
        if (later)
            QCOMPARE(query.listing(), listedFirst >= 0);

        QList<int> starts = pageStarts(expected.size());
        if (back)
            std::reverse(starts.begin(), starts.end());
        for (int round = 0; round < 2; ++round) {
            for (const int first : starts)
                QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
            // The same pages once every id is listed.
            while (query.listing())
                QVERIFY(query.listMore(100));
            QCOMPARE(query.rowCount(), expected.size());
        }
        QVERIFY(pageOf(query, int(expected.size())).isEmpty());
    }

    void rowsThatComeAndGoBeforeTheListingEnds()
    {
        VELMORA_FILE_ONLY("a server's statement is counted when it opens and read by position");
        testing::TestDatabase db;
        fill(db);
        store::Connection connection;
        store::PagedQuery query(connection.database(), kCondition, store::PagedQuery::Listing::Later);
        QVERIFY(query.open());
        const int counted = query.rowCount();
        QVERIFY(query.listing());
        QCOMPARE(pageOf(query, 0), db.rows(ordered(kCondition)).mid(0, kPage));

        // Another seat removes a row the listing has not reached, and adds three.
        db.exec(u"delete from Results_Table where Xue = 'X1000'"_s);
        fill(db, 5000, 5002);
        // Until the listing ends, the pages stand where the count put them.
        QCOMPARE(query.rowCount(), counted);
        QCOMPARE(pageOf(query, counted - kPage).size(), kPage);

        while (query.listing())
            QVERIFY(query.listMore(100));
        const QList<QStringList> now = db.rows(ordered(kCondition));
        QCOMPARE(now.size(), counted + 2);
        QCOMPARE(query.rowCount(), now.size());
        for (const int first : pageStarts(now.size()))
            QCOMPARE(pageOf(query, first), now.mid(first, kPage));
    }

    void failedListingIsAFailure()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        testing::TestDatabase db;
        fill(db);
        store::Connection connection;
        store::PagedQuery query(connection.database(), kCondition, store::PagedQuery::Listing::Later);
        QVERIFY(query.open());
        QVERIFY(query.listing());
        db.exec(u"drop table Results_Table"_s);
        const auto listed = query.listMore();
        QVERIFY(!listed);
        QVERIFY2(listed.reason().contains(u"Results_Table"_s, Qt::CaseInsensitive), qPrintable(listed.reason()));
        QVERIFY(query.listing());
        // A page past the listed ids is not an empty page either.
        const auto middle = query.read(query.rowCount() / 2, kPage);
        QVERIFY(!middle);
        QVERIFY(middle.reason().contains(u"Results_Table"_s, Qt::CaseInsensitive));
    }

    void workerPagesHoldTheStatementsRows_data()
    {
        QTest::addColumn<int>("heldAt"); // ids the worker lists before it pauses; -1: it runs free
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("span"); // row ids a thread lists at the least; 0: as delivered (one thread here)
        for (const int span : {0, 4000}) {
            const QString threads = span ? u", in spans on several threads"_s : QString();
            QTest::newRow(qPrintable(u"paused at the start, forward"_s + threads)) << 0 << false << span;
            QTest::newRow(qPrintable(u"paused at the start, back"_s + threads)) << 0 << true << span;
            QTest::newRow(qPrintable(u"paused part of the way, forward"_s + threads)) << 3000 << false << span;
            QTest::newRow(qPrintable(u"paused part of the way, back"_s + threads)) << 3000 << true << span;
            QTest::newRow(qPrintable(u"running, forward"_s + threads)) << -1 << false << span;
            QTest::newRow(qPrintable(u"running, back"_s + threads)) << -1 << true << span;
        }
    }
    void workerPagesHoldTheStatementsRows()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        QFETCH(int, heldAt);
        QFETCH(bool, back);
        QFETCH(int, span);
        testing::TestDatabase db;
        fill(db, 0, 29999);
        const QList<QStringList> expected = db.rows(ordered(kCondition));
        store::PagedQuery::setThreadSpan(span);
        const auto asDelivered = qScopeGuard([] { store::PagedQuery::setThreadSpan(0); });
        store::Connection connection;
        std::optional<testing::HeldListing> held;
        if (heldAt >= 0)
            held.emplace(heldAt);
        store::PagedQuery query(connection.database(), kCondition, store::PagedQuery::Listing::OnWorker);
        QVERIFY(query.open());
        QCOMPARE(query.rowCount(), expected.size());
        // On several threads running free, open() waits for them rather than counting.
        QCOMPARE(query.listing(), !span || held);
        if (held && !span)
            QTRY_COMPARE(store::PagedQuery::heldWorkers(), 1);
        if (held && span) // each thread pauses in its own span
            QTRY_VERIFY(store::PagedQuery::heldWorkers() == store::PagedQuery::runningWorkers());

        QList<int> starts = pageStarts(expected.size());
        starts.insert(2, heldAt + 256 - kPage / 2); // across where the worker paused
        if (back)
            std::reverse(starts.begin(), starts.end());
        for (const int first : starts)
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        // Let go, a page is asked for at once, while the worker goes on.
        held.reset();
        QCOMPARE(pageOf(query, int(expected.size()) * 3 / 4), expected.mid(expected.size() * 3 / 4, kPage));
        while (query.listing())
            QVERIFY(query.listMore());
        QCOMPARE(query.rowCount(), expected.size());
        for (const int first : starts)
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        QCOMPARE(store::PagedQuery::runningWorkers(), 0);
    }

    // A query that goes, or stops its listing, while its worker runs ends the worker there.
    void workerEndsWithTheQuery_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("stopOnly"); // stopListing() rather than the query going
        QTest::newRow("paused, the query goes") << true << false;
        QTest::newRow("running, the query goes") << false << false;
        QTest::newRow("paused, stopped") << true << true;
        QTest::newRow("running, stopped") << false << true;
    }
    void workerEndsWithTheQuery()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        QFETCH(bool, held);
        QFETCH(bool, stopOnly);
        testing::TestDatabase db;
        fill(db, 0, 29999);
        store::Connection connection;
        std::optional<testing::HeldListing> hold;
        if (held)
            hold.emplace(500);
        auto query = std::make_unique<store::PagedQuery>(connection.database(), kCondition,
                                                         store::PagedQuery::Listing::OnWorker);
        QVERIFY(query->open());
        if (held)
            QTRY_COMPARE(store::PagedQuery::heldWorkers(), 1);
        if (stopOnly)
            query->stopListing();
        else
            query.reset();
        QCOMPARE(store::PagedQuery::runningWorkers(), 0);
        if (!query)
            return;
        // What is left is listed without it, and the pages are the statement's rows.
        hold.reset();
        const QList<QStringList> expected = db.rows(ordered(kCondition));
        for (const int first : pageStarts(expected.size()))
            QCOMPARE(pageOf(*query, first), expected.mid(first, kPage));
        while (query->listing())
            QVERIFY(query->listMore());
        QCOMPARE(query->rowCount(), expected.size());
        QCOMPARE(store::PagedQuery::runningWorkers(), 0);
    }

    // The worker's failure is said by listMore() on the query's own thread: there, not on the
    // worker, a damaged file is noted as damaged.
    void workerFailureIsReportedByListMore()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        testing::TestDatabase db;
        fill(db, 0, 29999);
        store::Connection connection;
        testing::HeldListing held;
        store::PagedQuery query(connection.database(), kCondition, store::PagedQuery::Listing::OnWorker);
        QVERIFY(query.open());
        QTRY_COMPARE(store::PagedQuery::heldWorkers(), 1);
        // A page the first pages' ids did not reach is broken on the disk.
        QVERIFY(testing::damageLeafPage(db.path(), u"Results_Table"_s, 60) > 0);
        held.release();
        QTRY_COMPARE(store::PagedQuery::runningWorkers(), 0);
        QVERIFY(!store::damageReported());
        const auto listed = query.listMore();
        QVERIFY(!listed);
        QCOMPARE(listed.reason(), store::damageAdvice());
        QVERIFY(store::damageReported());
        QVERIFY(query.listing());
    }

    // A "contains" a search table narrows, counted in background (as a grid counts it): the
    // first pages' ids at open, the rest listed on a worker driven by the search table's rows;
    // until the listing ends the count is as many rows as the row ids left can hold. Every page
    // holds the statement's own rows, asked for at once or after the count, the worker running
    // free or held (then the rest is listed here).
    void narrowedConditionCountedByItsListing_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("running") << false;
        QTest::newRow("held") << true;
    }
    void narrowedConditionCountedByItsListing()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        QFETCH(bool, held);
        testing::TestDatabase db;
        // One student in nine comes from a "Town 7 ...".
        db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 5999) "
                "insert into Student_records (Xue, tName, Origin) select 'S' || i, 'N' || i, "
                "case when i % 9 = 0 then 'Town 7 ' || i else 'Village ' || i end from n"_s);
        store::Connection connection;
        const store::SearchTable *search = store::dialect().usableSearchTable(connection.database(), u"Student_records"_s);
        QVERIFY(search);
        const store::Select select{.table = u"Student_records"_s,
                                   .columns = {u"Xue"_s, u"Origin"_s},
                                   .where = {{store::Test::contains(u"Origin"_s, u"town 7"_s, search)}}};
        QVERIFY(select.where.tests.first().narrowedBy);
        const QList<QStringList> expected = db.rows(ordered(select), select.statement().values);
        QCOMPARE(expected.size(), 667);
        std::optional<testing::HeldListing> hold;
        if (held)
            hold.emplace(0);
        store::PagedQuery query(connection.database(), select);
        query.countInBackground([] {});
        QVERIFY(query.open());
        QVERIFY(!query.counted());
        QVERIFY(query.rowCount() > expected.size());
        for (const int first : {0, 200, 236, 256, 400, 620})
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        hold.reset();
        QVERIFY(query.settleCount());
        QVERIFY(query.counted());
        QCOMPARE(query.rowCount(), expected.size());
        for (const int first : pageStarts(expected.size()))
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        QCOMPARE(store::PagedQuery::runningWorkers(), 0);
    }

    // A whole table in the order of one column is read by key, seeking to the anchor before a
    // page: rows that tie in the column (letter case ignored, as it compares) keep the order
    // they were stored in across every anchor and every part of a walk on several threads
    // (the order parted where its values change, or amid short runs of ties), rows whose
    // order value is missing (which come first, and cannot be sought) read as the rest do, and
    // a page read after its anchor's row was removed holds the rows after it. Alike whether the
    // walk ran on its threads or here.
    void readsByKeyKeepTiesAndRemovals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("numbers"); // the students' numbers, as SQL of i (0 … 5999)
        QTest::addColumn<int>("walk"); // 0: at open (a short table), 1: on its threads, 2: here, the threads held back
        // Runs of 1,500 that tie, one row in two in capitals, and the last 1,100 without a number.
        const QString longTiesAndMissing =
            u"case when i >= 4900 then null when i % 2 = 0 then 'k' || (i / 1500) else 'K' || (i / 1500) end"_s;
        // The same runs, every row with a number; and runs of three, in a mixed order.
        const QString longTies = u"case when i % 2 = 0 then 'k' || (i / 1500) else 'K' || (i / 1500) end"_s;
        const QString shortTies = u"case when i % 2 = 0 then 'k' || ((i * 7) % 6000 / 3) else 'K' || ((i * 7) % 6000 / 3) end"_s;
        for (const int walk : {0, 1, 2}) {
            const QString where = walk == 0 ? u", walked at open"_s : walk == 1 ? u", walked on its threads"_s : u", walked here"_s;
            QTest::newRow(qPrintable(u"long ties, numbers missing"_s + where)) << u"Xue"_s << longTiesAndMissing << walk;
            QTest::newRow(qPrintable(u"long ties"_s + where)) << u"Xue"_s << longTies << walk;
            QTest::newRow(qPrintable(u"short ties"_s + where)) << u"Xue"_s << shortTies << walk;
            QTest::newRow(qPrintable(u"the table's own order"_s + where)) << QString() << longTiesAndMissing << walk;
        }
    }
    void readsByKeyKeepTiesAndRemovals()
    {
        QFETCH(QString, order);
        QFETCH(QString, numbers);
        QFETCH(int, walk);
        const bool walkedHere = walk == 2;
        testing::TestDatabase db;
        // Each student has a name of their own.
        db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 5999) "
                "insert into Student_records (Xue, tName) select %1, 'N' || i from n"_s.arg(numbers));
        const store::Select whole{.table = u"Student_records"_s, .columns = {u"Xue"_s, u"tName"_s}, .order = order};
        const QString expectedSql = ordered(whole);
        const QList<QStringList> expected = db.rows(expectedSql);
        QCOMPARE(expected.size(), 6000);

        if (walk > 0)
            store::PagedQuery::setThreadSpan(300); // 6,000 rows are worth a thread
        if (walkedHere)
            store::PagedQuery::holdCounting();
        const auto release = qScopeGuard([&] {
            store::PagedQuery::setThreadSpan(0);
            if (walkedHere)
                store::PagedQuery::releaseCounting();
        });
        store::Connection connection;
        store::PagedQuery query(connection.database(), whole);
        QVERIFY(query.open());
        QCOMPARE(query.rowCount(), expected.size());
        for (const int first : {0, 1000, 1024, 1030, 2040, 2048, 2500, 3072, 4090, 5000, 5960, 5999})
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        QVERIFY(!query.listing());

        // The row at place 2048 is removed (where an anchor stands when the walk is not parted).
        const QString removed = expected.at(2048).at(1);
        db.exec(u"delete from Student_records where tName = ?"_s, {removed});
        const QList<QStringList> after = db.rows(expectedSql);
        for (const int first : {2048, 2000, 2040})
            QCOMPARE(pageOf(query, first), after.mid(first, kPage));
    }

    // A long select in its order read page by page: by key on a server (the walk's anchors, rows
    // that tie in the order column by the rest of the key), by key or by row id on the file.
    // Every page holds the statement's rows in its order, each row once across all pages: pages
    // that start at an anchor, just before or after one, at the end and past it; after every
    // row was changed in a column outside the key (a server's row identity then changes, a
    // key's does not); and, opened again as a window reads again, after a row moved to the end.
    void longSelectsHoldEveryRowOnce_data()
    {
        QTest::addColumn<store::Query>("asked");
        // 0: on its thread, 1: here, the thread held back, 2: in parts on several threads (a
        // server's, split where its statistics divide the rows; one on the file)
        QTest::addColumn<int>("walk");
        QTest::addColumn<bool>("inBackground"); // counted in background, as a grid counts
        const store::Select grid{.table = u"Student_records"_s, .columns = {u"Xue"_s, u"tName"_s}, .order = u"Xue"_s};
        const store::Select statistics{.table = u"Results_Table"_s,
                                       .where = {{store::Test::below(u"ScoresSubjects"_s, 80)}}};
        const store::Select wholeResults{.table = u"Results_Table"_s};
        for (const int walk : {0, 1, 2}) {
            const QString where = walk == 0 ? u", walked on its thread"_s
                                  : walk == 1 ? u", walked here"_s
                                              : u", walked in parts"_s;
            QTest::newRow(qPrintable(u"a grid whose order column ties"_s + where)) << store::Query(grid) << walk << false;
            QTest::newRow(qPrintable(u"the same counted in background"_s + where)) << store::Query(grid) << walk << true;
            QTest::newRow(qPrintable(u"a condition without an order"_s + where)) << store::Query(statistics) << walk << false;
            QTest::newRow(qPrintable(u"a whole table without an order"_s + where)) << store::Query(wholeResults) << walk << true;
        }
    }
    void longSelectsHoldEveryRowOnce()
    {
        QFETCH(store::Query, asked);
        QFETCH(int, walk);
        QFETCH(bool, inBackground);
        testing::TestDatabase db;
        // Runs of 700 students that tie in their number, every other one in capitals, each with a
        // name of their own; 6,000 results, 5 in 7 of them below eighty.
        db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 5999) "
                "insert into Student_records (Xue, tName, Remarks) "
                "select case when i % 2 = 0 then 'k' || (i / 700) else 'K' || (i / 700) end, 'N' || (5999 - i), 'x' from n"_s);
        fill(db, 0, 5999);
        if (testing::onTestServer()) // the table's estimate of its rows, as a filled server's
            db.exec(u"analyze"_s);
        const store::Select &select = *asked.select();
        const QString expectedSql = ordered(select);
        const QList<QStringList> expected = db.rows(expectedSql);
        QVERIFY(expected.size() > 3 * 1024);

        if (walk == 1)
            store::PagedQuery::holdCounting();
        if (walk == 2)
            store::PagedQuery::setThreadSpan(300); // 6,000 rows are worth five threads
        const auto release = qScopeGuard([&] {
            store::PagedQuery::setThreadSpan(0);
            if (walk == 1)
                store::PagedQuery::releaseCounting();
        });
        store::Connection connection;
        store::PagedQuery query(connection.database(), asked, store::PagedQuery::Listing::OnWorker);
        if (inBackground)
            query.countInBackground({});
        QVERIFY(query.open());
        // Pages before, at and after anchors, then every page in turn.
        const int last = int(expected.size());
        for (const int first : {0, 1000, 1024, 1030, 2040, 2048, 2500, 3072, last - 1030, last - 1024, last - kPage, last - 7})
            QCOMPARE(pageOf(query, first), expected.mid(first, kPage));
        QVERIFY(query.settleCount());
        QCOMPARE(query.rowCount(), expected.size());
        QVERIFY(pageOf(query, last).isEmpty());
        const auto everyPage = [&](const QList<QStringList> &rows) {
            QList<QStringList> read;
            for (int first = 0; first < query.rowCount(); first += kPage)
                read += pageOf(query, first);
            QCOMPARE(read, rows);
        };
        everyPage(expected);

        // Every row changed outside the key: the same rows in the same places.
        db.exec(u"update %1 set Remarks = 'y'"_s.arg(select.table));
        const QList<QStringList> changed = db.rows(expectedSql);
        QCOMPARE(changed.size(), expected.size());
        everyPage(changed);

        // A row moves from near the top to the end; read again, it is there and nowhere else.
        // (a student by their name, a result by its number)
        const QString named = select.table == u"Student_records"_s ? u"tName"_s : u"Xue"_s;
        const QString moved = expected.at(5).at(named == u"tName"_s ? 1 : 0);
        db.exec(u"update %1 set Xue = 'zz-moved' where %2 = ?"_s.arg(select.table, named), {moved});
        const QList<QStringList> after = db.rows(expectedSql);
        QCOMPARE(after.size(), expected.size());
        QVERIFY(query.open());
        QVERIFY(query.settleCount());
        for (const int first : {0, 2048, last - kPage})
            QCOMPARE(pageOf(query, first), after.mid(first, kPage));
        everyPage(after);
    }
};

VELMORA_TEST(PagingTest)
#include "PagingTest.moc"
