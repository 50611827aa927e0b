// velmora-admin export and import: a table out as CSV and back in equal, and bad rows named
// with their lines while nothing is written.

#include "AdminRun.h"
#include "store/Kinds.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::Run;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Closed on return, so the bytes are on disk before the command that reads them starts.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every row of TABLE with the kind of each value, so a missing value and an empty text differ.
QList<QStringList> typedRows(testing::TestDatabase &db, const QString &table)
{
    QStringList columns;
    // The columns come from the store's own record kinds, so a column added there is compared
    // without a change here.
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (kind->table == table) {
            // A missing value becomes "null:", an empty text "text:" and the score 87.25
            // "real:87.25"; with coalesce() alone the first two would be equal.
            for (const QString &column : kind->columnNames())
                columns << u"typeof(%1) || ':' || coalesce(%1, '')"_s.arg(column);
        }
    }
    // Ordered by rowid, so rows imported in another order count as a difference.
    return db.rows(u"select %1 from %2 order by rowid"_s.arg(columns.join(u", "_s), table));
}

} // namespace

class ExchangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a server run these hold nothing new: they work on files (ServerToolTest covers the server).
    void init() { VELMORA_FILE_ONLY("velmora-admin on a database file"); }
    void exportThenImportIntoAnEmptyFileGivesEqualTables();
    void accountsAreExportedWithoutPasswordHashes();
    void badRowsAreListedAndNothingIsWritten();
    void skipBadWritesTheGoodRows();
};

void ExchangeTest::exportThenImportIntoAnEmptyFileGivesEqualTables()
{
    QTemporaryDir dir;
    testing::TestDatabase source;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"60"_s, source.path()}).exitCode, 0);
    // Values CSV must carry whole: separators, quotes, line breaks, blanks at the ends, the
    // empty text beside a missing value, other scripts, fractions.
    source.exec(u"insert into Class_Table values (?, ?, ?, ?, ?)"_s,
                {u"3,\"B\""_s, u"Line one\r\nline two"_s, QString(u""_s), QVariant(), u" "_s});
    // Columns not named here stay NULL, and the blanks around S9 must come back as they are,
    // although keys are compared trimmed.
    source.exec(u"insert into Student_records (Xue, tName, DateBirth, Remarks) values (?, ?, ?, ?)"_s,
                {u"  S9 "_s, u"王小明"_s, u"1999-12-31"_s, u"\"quoted\""_s});
    // The score is written as a number, so the comparison also notices if it comes back as text.
    source.exec(u"insert into Results_Table (Xue, ScoresSubjects, TypeDiscipline) values ('R1', 87.25, NULL)"_s);
    const QStringList tables{u"Class_Table"_s, u"Student_records"_s, u"Curriculum_Table"_s, u"Results_Table"_s,
                             u"Paying_Table"_s};
    QMap<QString, QList<QStringList>> before;
    for (const QString &table : tables) {
        // Read before the export, so the comparison rests on the source as it stood and not on
        // what the command made of it.
        before[table] = typedRows(source, table);
        const Run exported = admin({u"export"_s, table, u"--to"_s, dir.filePath(table + u".csv"_s), source.path()});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.output));
    }

    // A second database without records, so whatever typedRows() finds in it came from the CSV
    // files.
    testing::TestDatabase target;
    for (const QString &table : tables) {
        const Run imported = admin({u"import"_s, table, dir.filePath(table + u".csv"_s), target.path()});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.output));
        QCOMPARE(typedRows(target, table), before[table]);
    }
}

void ExchangeTest::accountsAreExportedWithoutPasswordHashes()
{
    testing::TestDatabase db;
    db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
    // Without --to the CSV goes to standard output.
    const Run run = admin({u"export"_s, u"Profile"_s, db.path()});
    QCOMPARE(run.exitCode, 0);
    // Compared whole, which fixes the header, the row order and the line ends, and shows that
    // tPassword is no column of the export.
    QCOMPARE(run.out, u"tUser,Status\r\nadmin,Administrator\r\nclerk,Users\r\n"_s);
    QVERIFY(!run.output.contains(u"argon2"_s));
}

void ExchangeTest::badRowsAreListedAndNothingIsWritten()
{
    testing::TestDatabase db;
    db.exec(u"insert into Paying_Table (Grade, Xue) values ('1A', 'S1')"_s);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"pay.csv"_s);
    writeFile(file, "Grade,Xue,tName,Semester,tDate,SemesterCost\r\n"
                    "2B,S2,Ada,2004-09-01,2004-09-03,1200\r\n"  // 2: good
                    ",S3,Bo,2004-09-01,2004-09-03,1200\r\n"     // 3: no class
                    "2B,S4,Cai,2004-02-30,2004-09-03,1200\r\n"  // 4: no calendar date
                    " 1a ,S1,Dara,2004-09-01,2004-09-03,1\r\n"  // 5: key held by a row already
                    "2b, s2 ,Eli,2004-09-01,2004-09-03,1\r\n"   // 6: repeats line 2
                    "2B,S7,Fen\r\n"                             // 7: too few fields
                    "2B,S8,\"Gus,2004-09-01,2004-09-03,1\r\n"); // 8: a quote left open
    const Run run = admin({u"import"_s, u"Paying_Table"_s, file, db.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(u"Nothing was written"_s), qPrintable(run.output));
    const QStringList expected{
        u"     3\tGrade is required"_s,
        u"     4\tSemester \"2004-02-30\" is not a calendar date"_s,
        u"     5\tGrade \" 1a \", Xue \"S1\" is already held"_s,
        u"     6\tGrade \"2b\", Xue \" s2 \" repeats the key of line 2"_s,
        u"     7\t3 fields where the header has 6"_s,
        u"     8\ta quoted field is not closed"_s,
    };
    for (const QString &line : expected)
        QVERIFY2(run.output.contains(line), qPrintable(line + u"\n---\n"_s + run.output));
    QVERIFY2(!run.output.contains(u"     2\t"_s), qPrintable(run.output));
    QCOMPARE(db.rows(u"select count(*) from Paying_Table"_s)[0][0], u"1"_s);

    // Scores the entry windows refuse, in the results table: a word, full-width digits, no finite value.
    const QString results = dir.filePath(u"results.csv"_s);
    writeFile(results, "Xue,ScoresSubjects\nR1, 85 \nR2,eighty\nR3,\xef\xbc\x98\xef\xbc\x95\nR4,1e999\n");
    const Run scores = admin({u"import"_s, u"Results_Table"_s, results, db.path()});
    QCOMPARE(scores.exitCode, 1);
    for (const QString &line : {u"     3\tScoresSubjects \"eighty\" is not a number"_s,
                                u"     4\tScoresSubjects \"\uFF18\uFF15\" is not a number"_s,
                                u"     5\tScoresSubjects \"1e999\" is not a number"_s})
        QVERIFY2(scores.output.contains(line), qPrintable(line + u"\n---\n"_s + scores.output));
    QVERIFY2(!scores.output.contains(u"     2\t"_s), qPrintable(scores.output));
    QCOMPARE(db.rows(u"select count(*) from Results_Table"_s)[0][0], u"0"_s);
}

void ExchangeTest::skipBadWritesTheGoodRows()
{
    testing::TestDatabase db;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"classes.csv"_s);
    writeFile(file, "Grade,Professional,Remarks\n1A,Biology, \n,Chemistry,x\n1B,Biology,\n");
    const Run run = admin({u"import"_s, u"Class_Table"_s, file, u"--skip-bad"_s, db.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The skipped row is still listed with its line, although the command ends with 0.
    QVERIFY2(run.output.contains(u"     3\tGrade is required"_s) && run.output.contains(u"Imported 2 rows"_s),
             qPrintable(run.output));
    QCOMPARE(db.rows(u"select Grade from Class_Table order by rowid"_s), (QList<QStringList>{{u"1A"_s}, {u"1B"_s}}));

    // One letter too many in the table name; the refusal lists the names that would do.
    const Run unknown = admin({u"import"_s, u"Class_Tables"_s, file, db.path()});
    QVERIFY(unknown.exitCode != 0 && unknown.output.contains(u"The tables are"_s));
    // Profile can be exported but not imported, since its CSV holds no passwords.
    const Run accounts = admin({u"import"_s, u"Profile"_s, file, db.path()});
    QVERIFY(accounts.exitCode != 0 && accounts.output.contains(u"Accounts are not imported"_s));
}

VELMORA_TEST(ExchangeTest)
#include "ExchangeTest.moc"
