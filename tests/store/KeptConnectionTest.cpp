// The thread's kept connection to the file: what a click borrows must be the file the run
// uses now, outside any transaction an earlier borrower left open.
#include "store/Database.h"
#include "store/FileConnection.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList grades()
{
    store::Connection connection;
    const auto rows = connection.select({u"select Grade from Class_Table order by Grade"_s, {}});
    if (!rows)
        return {u"refused: "_s + rows.reason()};
    QStringList names;
    for (const QVariantList &row : rows->rows)
        names << row.value(0).toString();
    return names;
}

} // namespace

class KeptConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { VELMORA_FILE_ONLY("a server keeps its own connection"); }

    void clicksShareOneConnection()
    {
        testing::TestDatabase db;
        store::Connection first;
        store::Connection second;
        QCOMPARE(first.database().connectionName(), second.database().connectionName());
        store::Connection own(store::Connection::Sharing::Own);
        QVERIFY(own.database().connectionName() != first.database().connectionName());
    }

    void anotherFileIsOpened()
    {
        testing::TestDatabase one;
        one.exec(u"insert into Class_Table (Grade) values ('in one')"_s);
        QCOMPARE(grades(), QStringList{u"in one"_s});
        testing::TestDatabase two; // the run's path now names another file
        two.exec(u"insert into Class_Table (Grade) values ('in two')"_s);
        QCOMPARE(grades(), QStringList{u"in two"_s});
    }

    void aFilePutInPlaceIsRead()
    {
        QTemporaryDir dir;
        const QString replacement = dir.filePath(u"restored.mdb"_s);
        {
            testing::TestDatabase other;
            other.exec(u"insert into Class_Table (Grade) values ('restored')"_s);
            store::closeKeptFileConnection(); // its log folded into the file
            QVERIFY(QFile::copy(other.path(), replacement));
        }
        testing::TestDatabase db;
        db.exec(u"insert into Class_Table (Grade) values ('old')"_s);
        QCOMPARE(grades(), QStringList{u"old"_s});
        {
            store::Connection connection; // the log folded into the file, as after a quiet while
            QVERIFY(QSqlQuery(connection.database()).exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
        }
        // Another file at the same path, as a restore puts one there.
        QCOMPARE(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(db.path()).constData()), 0);
        QCOMPARE(grades(), QStringList{u"restored"_s});
    }

    void aTransactionLeftOpenEndsWithItsBorrower()
    {
        testing::TestDatabase db;
        {
            store::Connection careless;
            QVERIFY(careless.database().transaction());
            QVERIFY(careless.execute({u"insert into Class_Table (Grade) values ('never committed')"_s, {}}));
        }
        QCOMPARE(grades(), QStringList{});
        store::Connection next;
        QVERIFY(next.execute({u"insert into Class_Table (Grade) values ('committed')"_s, {}}));
        store::Connection own(store::Connection::Sharing::Own); // sees only what was committed
        const auto rows = own.select({u"select Grade from Class_Table"_s, {}});
        QVERIFY(rows);
        QCOMPARE(rows->rows.size(), 1);
        QCOMPARE(rows->rows.value(0).value(0).toString(), u"committed"_s);
    }
};

VELMORA_TEST(KeptConnectionTest)
#include "KeptConnectionTest.moc"
