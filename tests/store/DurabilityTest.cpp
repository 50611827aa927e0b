// What a confirmed write and a damaged file come to: every write is flushed to the disk before
// it returns, the journal mode is the one the program relies on whatever the file says, the log
// stays small, and a damaged page is named as damage, on reads of every kind, and stops writes.

#include "store/Database.h"
#include "store/FileConnection.h"
#include "store/FileLock.h"
#include "support/DamagedFile.h"
#include "support/Fixture.h"
#include "support/SyncCounter.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

void addClasses(int count)
{
    store::Connection connection;
    QVERIFY(connection.database().transaction());
    for (int i = 0; i < count; ++i) {
        const auto added = connection.execute({u"insert into Class_Table values (?, 'Maths', '30', 'Ms Li', ?)"_s,
                                               {u"C%1"_s.arg(i, 5, 10, QChar(u'0')), u"remark %1"_s.arg(i)}});
        QVERIFY2(added, qPrintable(added.reason()));
    }
    QVERIFY(connection.database().commit());
}

qint64 logSize(const QString &path) { return QFileInfo(path + u"-wal"_s).size(); }

} // namespace

class DurabilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { VELMORA_FILE_ONLY("flushes, the log, pages and the lock file are the file's own"); }
    void everyWriteIsFlushedBeforeItReturns_data();
    void everyWriteIsFlushedBeforeItReturns();
    void journalModeIsMadeSureOf();
    void logStaysSmallWhileAReaderStaysConnected();
    void damagedPageIsNamedOnEveryRead_data();
    void damagedPageIsNamedOnEveryRead();
    void damagedFileRefusesWrites();
    void veryLongValueIsStoredWhole();
    void restoreIsRefusedWhileTheProgramHoldsTheFile();
};

void DurabilityTest::everyWriteIsFlushedBeforeItReturns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("insert") << u"insert into Class_Table values (?, ?, '30', 'Ms Li', ' ')"_s
                            << QVariantList{u"C9"_s, u"Maths"_s};
    QTest::newRow("update") << u"update Class_Table set PeopleNumber = ? where Grade = ?"_s
                            << QVariantList{u"31"_s, u"C1"_s};
    QTest::newRow("delete") << u"delete from Class_Table where Grade = ?"_s << QVariantList{u"C1"_s};
}

void DurabilityTest::everyWriteIsFlushedBeforeItReturns()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    testing::SyncCounter counter;
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table values ('C1', 'Maths', '30', 'Ms Li', ' ')"_s);
    store::Connection connection;
    QVERIFY(connection.select({u"select * from Class_Table"_s, {}}));
    counter.reset();
    const auto written = connection.execute({sql, values});
    QVERIFY2(written, qPrintable(written.reason()));
    QCOMPARE(*written, 1);
    QVERIFY2(counter.syncs() >= 1, "the write returned before it was flushed to the disk");
}

void DurabilityTest::journalModeIsMadeSureOf()
{
    testing::TestDatabase db;
    {
        store::Connection connection;
        QSqlQuery query(connection.database());
        QVERIFY(query.exec(u"PRAGMA journal_mode=DELETE"_s));
    }
    store::closeKeptFileConnection(); // as the program left it; the next run opens it afresh
    QVERIFY(!QFileInfo::exists(db.path() + u"-wal"_s));
    QVERIFY(store::checkDatabase());
    store::Connection connection;
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(u"PRAGMA journal_mode"_s) && query.next());
    QCOMPARE(query.value(0).toString(), u"wal"_s);
    QVERIFY(query.exec(u"PRAGMA synchronous"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), 2); // FULL
}

void DurabilityTest::logStaysSmallWhileAReaderStaysConnected()
{
    // A window's connection that stays open between actions, reading now and then, must not
    // keep the log from starting over.
    testing::TestDatabase db;
    store::Connection window;
    for (int i = 0; i < 5000; ++i) {
        store::Connection button;
        const auto added = button.execute({u"insert into Class_Table values (?, 'Maths', '30', 'Ms Li', ?)"_s,
                                           {u"C%1"_s.arg(i), QString(200, u'x')}});
        QVERIFY2(added, qPrintable(added.reason()));
        if (i % 100 == 0)
            QVERIFY(window.select({u"select count(*) from Class_Table"_s, {}}));
    }
    QVERIFY2(logSize(db.path()) < 4 * 1024 * 1024, qPrintable(QString::number(logSize(db.path()))));
}

void DurabilityTest::damagedPageIsNamedOnEveryRead_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("a grid's rows") << u"select * from Class_Table order by Grade"_s << QVariantList{};
    QTest::newRow("a report's rows") << u"select * from Class_Table where Professional = ?"_s
                                     << QVariantList{u"Maths"_s};
    // The damaged page holds the first rows in key order.
    QTest::newRow("a lookup by key") << u"select * from Class_Table where Grade = ? and Professional = ?"_s
                                     << QVariantList{u"C00001"_s, u"Maths"_s};
}

void DurabilityTest::damagedPageIsNamedOnEveryRead()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    testing::TestDatabase db;
    addClasses(2000);
    QVERIFY(testing::damageLeafPage(db.path(), u"Class_Table"_s) > 0);
    QVERIFY(store::checkDatabase()); // the table list is whole: start-up cannot see it

    store::Connection connection;
    const auto rows = connection.select({sql, values});
    QVERIFY2(!rows, "a damaged page read as a short list");
    QVERIFY2(rows.reason().contains(db.path()), qPrintable(rows.reason()));
    QVERIFY(rows.reason().contains(u"damaged"_s));
    QVERIFY(rows.reason().contains(u"velmora-admin\" check"_s) || rows.reason().contains(u"velmora-admin check"_s));
    QVERIFY(store::damageReported());
}

void DurabilityTest::damagedFileRefusesWrites()
{
    testing::TestDatabase db;
    addClasses(2000);
    QVERIFY(testing::damageLeafPage(db.path(), u"Class_Table"_s, 5) > 0);
    store::Connection connection;
    // The new row would land far from the damaged page, so only the refusal keeps it out.
    QVERIFY(connection.execute({u"insert into Class_Table (Grade) values ('before')"_s, {}}));
    QVERIFY(!connection.select({u"select * from Class_Table order by Grade"_s, {}}));
    const auto refused = connection.execute({u"insert into Class_Table (Grade) values ('after')"_s, {}});
    QVERIFY(!refused);
    QVERIFY2(refused.reason().contains(db.path()) && refused.reason().contains(u"Nothing was written"_s),
             qPrintable(refused.reason()));
    const auto after = connection.exists({u"select 1 from Class_Table where Grade = 'after'"_s, {}});
    QVERIFY(after && !*after);

    // Another file starts with a clean slate.
    testing::TestDatabase other;
    QVERIFY(!store::damageReported());
    store::Connection fresh;
    QVERIFY(fresh.execute({u"insert into Class_Table (Grade) values ('x')"_s, {}}));
}

void DurabilityTest::veryLongValueIsStoredWhole()
{
    testing::TestDatabase db;
    QString remark;
    for (int i = 0; remark.size() < 1024 * 1024; ++i)
        remark += u"line %1 of a long remark 备注\n"_s.arg(i);
    const QString key(40000, u'k');
    store::Connection connection;
    QVERIFY(connection.execute({u"insert into Class_Table values (?, 'Maths', '30', 'Ms Li', ?)"_s, {key, remark}}));
    const auto rows = connection.select({u"select Grade, Remarks from Class_Table where Grade = ?"_s, {key}});
    QVERIFY(rows);
    QCOMPARE(rows->rows.size(), 1);
    QCOMPARE(rows->rows[0][0].toString(), key);
    QCOMPARE(rows->rows[0][1].toString(), remark);
}

void DurabilityTest::restoreIsRefusedWhileTheProgramHoldsTheFile()
{
    testing::TestDatabase db;
    const store::FileLock &program = store::holdProgramLock();
    QVERIFY2(program.held(), qPrintable(program.reason()));
    // A second program on the same file is welcome; a restore is not.
    auto second = store::FileLock::acquire(db.path(), store::FileLock::Mode::Shared);
    QVERIFY(second.held());
    auto restore = store::FileLock::acquire(db.path(), store::FileLock::Mode::Exclusive);
    QCOMPARE(restore.state(), store::FileLock::State::InUse);
    QVERIFY(restore.reason().contains(db.path()));
    second.release();
    store::releaseProgramLock();
    restore = store::FileLock::acquire(db.path(), store::FileLock::Mode::Exclusive);
    QVERIFY(restore.held());
    // While the restore has it, a starting program is told the file is in use.
    QCOMPARE(store::holdProgramLock().state(), store::FileLock::State::InUse);
}

VELMORA_TEST(DurabilityTest)
#include "DurabilityTest.moc"
