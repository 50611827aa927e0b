// Writes by key, each in one write transaction: copies of the program adding one key at the same
// moment store one row and the others hear that the key is taken; a writer that holds the write
// lock is waited for and its row seen; a change or removal whose key two rows hold writes
// nothing. On a file made before its keys were unique the transaction alone keeps the rule.

#include "kinds/ClassKind.h"
#include "store/Database.h"
#include "store/FileConnection.h"
#include "store/KeyedWrites.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <latch>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using store::records::KeyedWrite;

namespace {

const store::RecordKind &classKind() { return classes::recordKind(); }

store::records::ColumnValues classRow(const QString &grade, const QString &professional, const QString &people = u"30"_s)
{
    return {{u"Grade"_s, grade}, {u"Professional"_s, professional}, {u"PeopleNumber"_s, people},
            {u"Counsellors"_s, u"Ms Li"_s}, {u"Remarks"_s, u" "_s}};
}

// The N-th key of a race, spelt in one of several ways that the duplicate test takes as one.
QStringList raceKey(int n, int spelling)
{
    const QString grade = u"R%1"_s.arg(n, 4, 10, QChar(u'0'));
    switch (spelling % 3) {
    case 0: return {grade, u"Maths"_s};
    case 1: return {grade.toLower(), u"MATHS"_s};
    default: return {u" "_s + grade + u"\t"_s, u"maths "_s};
    }
}

// A file (or a server schema) made before its keys were unique: without the unique key index of
// the class table.
void dropUniqueClassKey(testing::TestDatabase &db) { db.exec(u"DROP INDEX Class_keyUnique"_s); }

// Ends the calling thread's kept connection while the thread still runs.
void closeThreadsConnection()
{
    if (!testing::onTestServer())
        store::closeKeptFileConnection();
}

} // namespace

class KeyedWritesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void racingCopiesStoreOneRowPerKey_data();
    void racingCopiesStoreOneRowPerKey();
    void aWriterHoldingTheLockIsWaitedFor_data();
    void aWriterHoldingTheLockIsWaitedFor();
    void twinKeysAreNeitherChangedNorRemoved_data();
    void twinKeysAreNeitherChangedNorRemoved();
    void oneRowIsChangedOrRemoved();
    void lostServerConnectionRefusesOneAdd();
};

void KeyedWritesTest::racingCopiesStoreOneRowPerKey_data()
{
    QTest::addColumn<bool>("uniqueIndex");
    QTest::newRow("keys unique") << true;
    QTest::newRow("a file made before its keys were unique") << false;
}

// Three writers, each with a connection of its own, add the same keys in the same order, each
// spelt its own way: every key is stored once, by one of them, and the others are told it is
// taken; none is refused otherwise.
void KeyedWritesTest::racingCopiesStoreOneRowPerKey()
{
    QFETCH(bool, uniqueIndex);
    if (!uniqueIndex && testing::onTestServer())
        QSKIP("a server's key rule is its unique index");
    constexpr int kWriters = 3;
    constexpr int kKeys = 150;
    testing::TestDatabase db;
    if (!uniqueIndex)
        dropUniqueClassKey(db);

    std::vector<std::vector<KeyedWrite::Outcome>> outcomes(kWriters);
    std::vector<QStringList> failures(kWriters);
    std::latch start(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int n = 0; n < kKeys; ++n) {
                const QStringList key = raceKey(n, w);
                store::Connection connection;
                const auto added = store::records::addKeyed(connection, classKind(), key, classRow(key[0], key[1]));
                if (added)
                    outcomes[w].push_back(added->outcome);
                else
                    failures[w] << added.reason();
            }
            closeThreadsConnection();
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    for (int w = 0; w < kWriters; ++w)
        QVERIFY2(failures[w].isEmpty(), qPrintable(failures[w].join(u"\n"_s)));
    for (int n = 0; n < kKeys; ++n) {
        int written = 0;
        for (int w = 0; w < kWriters; ++w) {
            QVERIFY(outcomes[w][n] == KeyedWrite::Outcome::Written || outcomes[w][n] == KeyedWrite::Outcome::KeyTaken);
            written += outcomes[w][n] == KeyedWrite::Outcome::Written;
        }
        QVERIFY2(written == 1, qPrintable(u"key %1 written %2 times"_s.arg(n).arg(written)));
    }
    QCOMPARE(db.rows(u"select count(*) from Class_Table"_s), (QList<QStringList>{{QString::number(kKeys)}}));
}

void KeyedWritesTest::aWriterHoldingTheLockIsWaitedFor_data() { racingCopiesStoreOneRowPerKey_data(); }

// Another program is in the middle of its own write of the same key: the add waits for it to
// end, then finds its row, and writes nothing.
void KeyedWritesTest::aWriterHoldingTheLockIsWaitedFor()
{
    QFETCH(bool, uniqueIndex);
    if (!uniqueIndex && testing::onTestServer())
        QSKIP("a server's key rule is its unique index");
    testing::TestDatabase db;
    if (!uniqueIndex)
        dropUniqueClassKey(db);

    QSemaphore holding;
    QString holderFailure;
    std::thread holder([&] {
        {
            store::Connection connection;
            store::WriteTransaction transaction(connection);
            const auto added = connection.execute(store::records::insert(classKind(), classRow(u"H1"_s, u"Maths"_s)));
            if (!transaction.begun() || !added)
                holderFailure = transaction.begun().reason() + added.reason();
            holding.release();
            // A moment with the lock held; the add below waits however long it is.
            QThread::msleep(300);
            if (const auto committed = transaction.commit(); !committed)
                holderFailure += committed.reason();
        }
        closeThreadsConnection();
    });
    holding.acquire();
    const auto added = [&] {
        store::Connection connection;
        return store::records::addKeyed(connection, classKind(), {u"h1 "_s, u"MATHS"_s}, classRow(u"h1 "_s, u"MATHS"_s));
    }();
    holder.join();
    QVERIFY2(holderFailure.isEmpty(), qPrintable(holderFailure));
    QVERIFY2(added, qPrintable(added.reason()));
    QVERIFY(added->outcome == KeyedWrite::Outcome::KeyTaken);
    QCOMPARE(db.rows(u"select Grade from Class_Table"_s), (QList<QStringList>{{u"H1"_s}}));
}

void KeyedWritesTest::twinKeysAreNeitherChangedNorRemoved_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("change") << u"change"_s;
    QTest::newRow("change with nothing to write") << u"look"_s;
    QTest::newRow("remove") << u"remove"_s;
}

// Two rows that a file made before its keys were unique holds under one key (they differ in
// letter case only, so both match the key as typed): nothing is written, and the count is told.
void KeyedWritesTest::twinKeysAreNeitherChangedNorRemoved()
{
    QFETCH(QString, write);
    testing::TestDatabase db;
    dropUniqueClassKey(db);
    db.exec(u"insert into Class_Table values ('K1', 'Maj', '30', 'Ms Li', ' ')"_s);
    db.exec(u"insert into Class_Table values ('k1', 'MAJ', '31', 'Mr Wu', ' ')"_s);
    db.exec(u"insert into Class_Table values ('K2', 'Maj', '32', 'Ms Li', ' ')"_s);
    const auto before = db.rows(u"select * from Class_Table order by PeopleNumber"_s);
    store::Connection connection;
    const QStringList key{u"K1"_s, u"Maj"_s};
    const auto written =
        write == u"remove"_s ? store::records::removeKeyed(connection, classKind(), key)
        : write == u"look"_s ? store::records::changeKeyed(connection, classKind(), {}, key)
                             : store::records::changeKeyed(connection, classKind(), {{u"PeopleNumber"_s, u"99"_s}}, key);
    QVERIFY2(written, qPrintable(written.reason()));
    QVERIFY(written->outcome == KeyedWrite::Outcome::SeveralRows);
    QCOMPARE(written->rows, 2);
    QCOMPARE(db.rows(u"select * from Class_Table order by PeopleNumber"_s), before);
}

// The one row with the key is written and kept; a key no row holds writes nothing.
void KeyedWritesTest::oneRowIsChangedOrRemoved()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table values ('K1', 'Maj', '30', 'Ms Li', ' ')"_s);
    db.exec(u"insert into Class_Table values ('K1', 'Min', '31', 'Mr Wu', ' ')"_s);
    store::Connection connection;
    const auto changed = store::records::changeKeyed(connection, classKind(), {{u"PeopleNumber"_s, u"40"_s}}, {u"k1"_s, u"maj"_s});
    QVERIFY2(changed && changed->outcome == KeyedWrite::Outcome::Written, qPrintable(changed.reason()));
    const auto removed = store::records::removeKeyed(connection, classKind(), {u"K1"_s, u"Min"_s});
    QVERIFY2(removed && removed->outcome == KeyedWrite::Outcome::Written, qPrintable(removed.reason()));
    const auto missing = store::records::removeKeyed(connection, classKind(), {u"K9"_s, u"Min"_s});
    QVERIFY2(missing && missing->outcome == KeyedWrite::Outcome::NoRow, qPrintable(missing.reason()));
    QCOMPARE(db.rows(u"select Grade, Professional, PeopleNumber from Class_Table"_s),
             (QList<QStringList>{{u"K1"_s, u"Maj"_s, u"40"_s}}));
}

// The server ends the program's connection between two clicks (a restart, an administrator):
// the next add is refused with the server's reason, and the one after it works again.
void KeyedWritesTest::lostServerConnectionRefusesOneAdd()
{
    if (!testing::onTestServer())
        QSKIP("a file has no connection to lose");
    testing::TestDatabase db;
    const auto pid = db.rows(u"select pg_backend_pid()"_s).value(0).value(0);
    QString refused;
    std::thread administrator([&] {
        store::Connection other;
        refused = other.select({u"select pg_terminate_backend(?)"_s, {pid.toInt()}}).reason();
    });
    administrator.join();
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    const auto add = [] {
        store::Connection connection;
        return store::records::addKeyed(connection, classKind(), {u"C1"_s, u"Maths"_s}, classRow(u"C1"_s, u"Maths"_s));
    };
    QVERIFY(!add());
    const auto again = add();
    QVERIFY2(again && again->outcome == KeyedWrite::Outcome::Written, qPrintable(again.reason()));
    QCOMPARE(db.rows(u"select Grade from Class_Table"_s), (QList<QStringList>{{u"C1"_s}}));
}

VELMORA_TEST(KeyedWritesTest)
#include "KeyedWritesTest.moc"
