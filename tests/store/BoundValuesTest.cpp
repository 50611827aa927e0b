// Values a person typed or pasted reach the records as they are, on either engine: bound, never
// written into a statement's text (on the server too, where Qt's driver would quote them in), and
// read back byte for byte. A text holding a NUL character is refused, its column named, and
// nothing is stored. A grid sends the server nothing that only the file understands.

#include "kinds/ClassKind.h"
#include "store/Database.h"
#include "store/KeyedWrites.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using store::records::KeyedWrite;

namespace {

const store::RecordKind &classKind() { return classes::recordKind(); }

store::records::ColumnValues classRow(const QString &grade, const QString &counsellors, const QString &remarks)
{
    return {{u"Grade"_s, grade}, {u"Professional"_s, u"Maths"_s}, {u"PeopleNumber"_s, u"30"_s},
            {u"Counsellors"_s, counsellors}, {u"Remarks"_s, remarks}};
}

QString classRowCount()
{
    store::Connection connection;
    const auto counted = connection.select({u"select count(*) from Class_Table"_s, {}});
    return counted ? counted->rows.value(0).value(0).toString() : u"refused: "_s + counted.reason();
}

// The test server's log (scripts/pg-cluster.sh writes it beside the socket's folder), read from
// FROM on; empty when it cannot be read.
QString serverLogPath() { return QDir(qEnvironmentVariable("PGHOST")).absoluteFilePath(u"../server.log"_s); }
QString serverLogFrom(qint64 from)
{
    QFile log(serverLogPath());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return {};
    return QString::fromUtf8(log.readAll());
}

} // namespace

class BoundValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesArriveAsTyped_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("remarks"); // Counsellors too, but for the long one (an index holds Counsellors)
        QTest::newRow("a quote") << u"O'Brien"_s << u"O'Brien's ''doubled'' note"_s;
        QTest::newRow("placeholders") << u"$1"_s << u"$1 $2 ? :name @p"_s;
        QTest::newRow("a question mark") << u"A?B"_s << u"?"_s;
        QTest::newRow("backslashes") << u"C:\\new\\table"_s << u"\\x00 \\' \\\" E'\\n'"_s;
        QTest::newRow("a statement") << u"x'); drop table Class_Table; --"_s << u"'; delete from Profile; --"_s;
        QTest::newRow("unicode") << u"Ärztin 学生"_s << u"🎓 ñ ß Ω \u3000 \u200b"_s;
        QTest::newRow("a long value") << u"Long"_s << QString(u"Ωx\u5b66"_s).repeated(60000);
    }
    void valuesArriveAsTyped()
    {
        QFETCH(QString, grade);
        QFETCH(QString, remarks);
        testing::TestDatabase db;
        store::Connection connection;
        const QString counsellors = remarks.size() > 1000 ? u"Ms Li"_s : remarks;
        const auto added = store::records::addKeyed(connection, classKind(), {grade, u"Maths"_s},
                                                    classRow(grade, counsellors, remarks));
        QVERIFY2(added, qPrintable(added.reason()));
        QCOMPARE(added->outcome, KeyedWrite::Outcome::Written);

        const auto read = connection.select(
            {u"select Grade, Counsellors, Remarks from Class_Table where Grade = ? and Remarks = ?"_s, {grade, remarks}});
        QVERIFY2(read, qPrintable(read.reason()));
        QCOMPARE(read->rows.size(), 1);
        QCOMPARE(read->rows[0].value(0).toString().toUtf8(), grade.toUtf8());
        QCOMPARE(read->rows[0].value(1).toString().toUtf8(), counsellors.toUtf8());
        QCOMPARE(read->rows[0].value(2).toString().toUtf8(), remarks.toUtf8());

        // The key test binds it too: the same key again is taken.
        const auto again = store::records::addKeyed(connection, classKind(), {grade, u"Maths"_s},
                                                    classRow(grade, u"Mr Wu"_s, {}));
        QVERIFY2(again, qPrintable(again.reason()));
        QCOMPARE(again->outcome, KeyedWrite::Outcome::KeyTaken);
        QCOMPARE(classRowCount(), u"1"_s);

        if (testing::onTestServer()) {
            // The statement the server received is the text with its placeholder, the value beside it.
            const auto seen = connection.select({u"select current_query(), CAST(? AS text)"_s, {grade}});
            QVERIFY2(seen, qPrintable(seen.reason()));
            QCOMPARE(seen->rows.value(0).value(0).toString(), u"select current_query(), CAST($1 AS text)"_s);
            QCOMPARE(seen->rows.value(0).value(1).toString().toUtf8(), grade.toUtf8());
        }
    }

    void readsKeepTheirTypes()
    {
        // What the grids and reports read: numbers as numbers, text as text, a missing value as null.
        testing::TestDatabase db;
        store::Connection connection;
        const auto read = connection.select(
            {u"select count(*), CAST(? AS integer), ?, CAST(? AS text), CAST(NULL AS text)"_s, {7, 2.5, u"x"_s}});
        QVERIFY2(read, qPrintable(read.reason()));
        const QVariantList row = read->rows.value(0);
        QCOMPARE(row.value(0).toLongLong(), 1);
        QCOMPARE(row.value(1).toInt(), 7);
        QCOMPARE(row.value(2).toString(), u"2.5"_s);
        QCOMPARE(row.value(3).toString(), u"x"_s);
        QVERIFY(row.value(4).isNull());
        QCOMPARE(read->columns.size(), 5);
    }

    void aNulIsRefused_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("counsellors");
        QTest::addColumn<QString>("named");
        QTest::newRow("in the key") << u"A\u0000B"_s << u"Ms Li"_s << u"Grade"_s;
        QTest::newRow("at the key's end") << u"AB\u0000"_s << u"Ms Li"_s << u"Grade"_s;
        QTest::newRow("in another column") << u"AB"_s << u"Ms\u0000Li"_s << u"Counsellors"_s;
    }
    void aNulIsRefused()
    {
        QFETCH(QString, grade);
        QFETCH(QString, counsellors);
        QFETCH(QString, named);
        testing::TestDatabase db;
        store::Connection connection;
        const auto added = store::records::addKeyed(connection, classKind(), {grade, u"Maths"_s},
                                                    classRow(grade, counsellors, u" "_s));
        QVERIFY(!added);
        QVERIFY2(added.reason().startsWith(u"The value for %1 holds a NUL character"_s.arg(named)),
                 qPrintable(added.reason()));
        const auto inserted = connection.execute(store::records::insert(classKind(), classRow(grade, counsellors, {})));
        QVERIFY(!inserted);
        QVERIFY2(inserted.reason().contains(named), qPrintable(inserted.reason()));
        QCOMPARE(classRowCount(), u"0"_s);

        // A value the statement names no column for (a query window's) is refused the same way.
        const auto found = connection.select({u"select Grade from Class_Table where Counsellors = ?"_s, {counsellors + grade}});
        QVERIFY(!found);
        QVERIFY2(found.reason().startsWith(u"A value holds a NUL character"_s), qPrintable(found.reason()));
    }

    void theServerLogHoldsNoValueAndNoPragma()
    {
        if (!testing::onTestServer())
            QSKIP("the file has no server log");
        if (!QFile(serverLogPath()).open(QIODevice::ReadOnly))
            QSKIP("the test server's log cannot be read here");
        testing::TestDatabase db;
        const qint64 from = QFile(serverLogPath()).size();
        const QString marker = u"O'Brien-%1"_s.arg(QCoreApplication::applicationPid());
        {
            store::Connection connection;
            QVERIFY(connection.select({u"SET log_statement TO 'all'"_s, {}}));
            const auto added = store::records::addKeyed(connection, classKind(), {marker, u"Maths"_s},
                                                        classRow(marker, u"Ms Li"_s, u" "_s));
            QVERIFY2(added, qPrintable(added.reason()));
        }
        {
            ui::Grid grid; // its own connection, as every grid's
            QVERIFY(grid.run(store::Query(store::Statement{u"select * from Class_Table where Grade = ?"_s, {marker}})));
            QCOMPARE(grid.rowCount(), 1);
        }
        store::Connection connection;
        // A refusal reaches the log before its answer reaches the program: this one shows that it does.
        QVERIFY(!connection.select({u"select velmora_no_such_function_%1()"_s.arg(QCoreApplication::applicationPid()), {}}));
        QVERIFY(connection.select({u"SET log_statement TO 'none'"_s, {}}));

        const QString log = serverLogFrom(from);
        QVERIFY2(log.contains(u"velmora_no_such_function_%1"_s.arg(QCoreApplication::applicationPid())), qPrintable(log));
        QVERIFY2(!log.contains(u"PRAGMA"_s, Qt::CaseInsensitive), qPrintable(log));
        const QString quoted = QString(marker).replace(u"'"_s, u"''"_s);
        int parameters = 0;
        for (const QString &line : log.split(u'\n')) {
            if (!line.contains(quoted) && !line.contains(marker))
                continue;
            QVERIFY2(line.contains(u"parameters: $"_s), qPrintable(line));
            ++parameters;
        }
        QVERIFY2(parameters >= 2, qPrintable(log)); // the key test's and the insert's at least
    }
};

VELMORA_TEST(BoundValuesTest)
#include "BoundValuesTest.moc"
