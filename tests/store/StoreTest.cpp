// The database file: the tables' columns, the case rule, the refused values, connections that
// never create a file, and password hashes.

#include "kinds/ClassKind.h"
#include "store/Database.h"
#include "store/Password.h"
#include "store/RecordStatements.h"
#include "store/Schema.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

// Runs the storage layer against a real database and checks what its schema accepts and refuses,
// how texts compare, which plans the lookups get, how connections fail and how password hashes
// behave. Most tests build a testing::TestDatabase first, then use store::Connection for the
// result or reason under test and the fixture's exec and rows for set-up and read-back. Qt Test
// runs the slots in the order declared, and a slot ending in _data fills the table whose rows its
// namesake fetches one at a time. Tests that name a path with store::setDatabasePath set it back
// to empty at their end, because a Connection is given no path of its own and takes the one set
// there.
class StoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesHaveTheirColumnsInOrder_data();
    void tablesHaveTheirColumnsInOrder();
    void equalityIgnoresLetterCase();
    void databaseKeepsOneRowPerKey_data();
    void databaseKeepsOneRowPerKey();
    void lostServerConnectionIsOpenedAgain();
    void emptyAndBlankTextsAreKept();
    void scoreMustBeANumber_data();
    void scoreMustBeANumber();
    void dateMustBeACalendarDate_data();
    void dateMustBeACalendarDate();
    void lookupsAndOrdersUseAnIndex_data();
    void lookupsAndOrdersUseAnIndex();
    void connectionNeverCreatesTheFile();
    void blanksAroundAValue_data();
    void blanksAroundAValue();
    void checkDatabaseNamesTheProblem_data();
    void checkDatabaseNamesTheProblem();
    void refusedStatementGivesTheDatabasesReason();
    void passwordHashesAreSaltedAndTrimmed();
    void passwordHashFromElsewhereIsAccepted();
};

void StoreTest::tablesHaveTheirColumnsInOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("Profile") << u"Profile"_s << QStringList{u"tUser"_s, u"tPassword"_s, u"Status"_s};
    // Other tests here insert into this table by position, five values and no column names, so a
    // changed order would put their values into the wrong columns.
    QTest::newRow("Class_Table") << u"Class_Table"_s
                                 << QStringList{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s};
    QTest::newRow("Student_records")
        << u"Student_records"_s
        << QStringList{u"Xue"_s,          u"tName"_s,       u"Grade"_s,     u"Professional"_s, u"Gender"_s,
                       u"DateBirth"_s,    u"National"_s,    u"Origin"_s,    u"PoliticalLandscape"_s,
                       u"HomeAddress"_s,  u"PostalCode"_s,  u"Tel"_s,       u"AdmissionTime"_s, u"Remarks"_s};
    QTest::newRow("Curriculum_Table")
        << u"Curriculum_Table"_s
        << QStringList{u"Professional"_s, u"Grade"_s,     u"Semester"_s,    u"CourseTitle"_s,   u"Textbook"_s,
                       u"Renketeachers"_s, u"ClassTime"_s, u"Schoolsites"_s, u"naturecourses"_s, u"natureExamination"_s};
    QTest::newRow("Results_Table")
        << u"Results_Table"_s
        << QStringList{u"Xue"_s,      u"tName"_s,           u"Grade"_s,     u"Professional"_s,
                       u"Semester"_s, u"ExaminationTime"_s, u"TestSite"_s,  u"naturecourses"_s,
                       u"ScoresSubjects"_s, u"TypeDiscipline"_s, u"Remarks"_s};
    QTest::newRow("Paying_Table")
        << u"Paying_Table"_s
        << QStringList{u"Grade"_s,    u"Xue"_s,   u"tName"_s,        u"Professional"_s, u"Semester"_s,
                       u"tDate"_s,    u"SemesterCost"_s, u"actualpayment"_s, u"delinquent"_s};
}

void StoreTest::tablesHaveTheirColumnsInOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    testing::TestDatabase db;
    store::Connection connection;
    // The table name goes into the text because an SQL parameter can stand only for a value. No
    // rows are needed: the result carries its column names even when the table is empty.
    const auto rows = connection.select({u"select * from %1"_s.arg(table), {}});
    QVERIFY2(rows, qPrintable(rows.reason()));
    // Comparing the whole lists also catches a column added, missing or renamed, not only one out
    // of place.
    QCOMPARE(rows->columns, columns);
}

void StoreTest::equalityIgnoresLetterCase()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table values ('CS-2004', 'Computing', '30', 'Ms Li', ' ')"_s);
    const auto found = db.rows(u"select Grade from Class_Table where Grade = ? and Professional = ?"_s,
                               {u"cs-2004"_s, u"COMPUTING"_s});
    // The key comes back as it was stored, "CS-2004", though "cs-2004" was asked for: the case
    // rule applies to the comparison and leaves the text alone.
    QCOMPARE(found, (QList<QStringList>{{u"CS-2004"_s}}));
}

void StoreTest::databaseKeepsOneRowPerKey_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column"); // the key column written; any other key column is fixed
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("serverOnly"); // the file's letter case rule is ASCII's
    QTest::newRow("the same key") << u"Class_Table"_s << u"Grade"_s << u"CS-2004"_s << u"CS-2004"_s << true << false;
    QTest::newRow("other letter case") << u"Class_Table"_s << u"Grade"_s << u"CS-2004"_s << u"cs-2004"_s << true << false;
    QTest::newRow("letter case beyond ASCII") << u"Class_Table"_s << u"Grade"_s << u"Ärzte"_s << u"ärzte"_s << true << true;
    // An ideographic space before the key and a tab after it: trimmed, both keys are "CS-2004", so
    // the second insert has to be refused.
    QTest::newRow("blanks around") << u"Class_Table"_s << u"Grade"_s << u"CS-2004"_s << u"\u3000CS-2004\t"_s << true << false;
    QTest::newRow("another key") << u"Class_Table"_s << u"Grade"_s << u"CS-2004"_s << u"CS-2005"_s << false << false;
    // Differs in letter case and by a leading blank at once, so both rules must hold together for
    // the account to count as taken.
    QTest::newRow("an account in other letters") << u"Profile"_s << u"tUser"_s << u"clerk"_s << u" CLERK"_s << true << false;
    // A key compared as typed: letter case is ignored, blanks around are not.
    QTest::newRow("a result in other letters") << u"Results_Table"_s << u"Xue"_s << u"s-01"_s << u"S-01"_s << true << false;
    QTest::newRow("a result with a blank") << u"Results_Table"_s << u"Xue"_s << u"S-01"_s << u"S-01 "_s << false << false;
}

// Two copies adding one key at the same moment: whatever a duplicate test saw, the database
// itself keeps one row, and the refused write says that its key was taken.
void StoreTest::databaseKeepsOneRowPerKey()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    QFETCH(bool, serverOnly);
    if (serverOnly && !testing::onTestServer())
        QSKIP("the file ignores the letter case of ASCII letters only");
    testing::TestDatabase db;
    // The pointer is used unchecked, so a table named in the data rows has to be one that a record
    // kind owns.
    const store::RecordKind &kind = *store::kinds::byTable(table);
    // Builds an insert that fills every key column: the one under test gets the value, the others
    // the same fixed text. For Class_Table the two rows are then ("CS-2004", "Computing") and
    // ("cs-2004", "Computing"), which differ in Grade alone, so a refusal can only come from that
    // column.
    const auto row = [&](const QString &value) {
        store::records::ColumnValues values;
        for (const QString &key : kind.key)
            values << store::records::ColumnValue{key, key == column ? value : u"Computing"_s};
        return store::records::insert(kind, values);
    };
    store::Connection connection;
    // No duplicate test is run before either insert, so it is the database that has to refuse the
    // second one.
    QVERIFY(connection.execute(row(first)));
    const auto second_ = connection.execute(row(second));
    QCOMPARE(!second_, refused);
    // A refusal alone is not enough: it has to be reported as a taken key, and a write that
    // succeeds must not be.
    QCOMPARE(second_.keyTaken(), refused);
    // Profile starts with one account in the test database, the other tables with no rows. A
    // refused second insert therefore leaves 1 + 1 = 2 accounts or 1 row elsewhere, an accepted
    // one 3 or 2.
    const QString expected = table == u"Profile"_s ? u"%1"_s.arg(refused ? 2 : 3) : u"%1"_s.arg(refused ? 1 : 2);
    QCOMPARE(db.rows(u"select count(*) from %1"_s.arg(table)), (QList<QStringList>{{expected}}));
}

// The program keeps one server connection for the run; when the server ends it (a restart, an
// administrator), one click is refused with the server's reason and the next one works again.
void StoreTest::lostServerConnectionIsOpenedAgain()
{
    if (!testing::onTestServer())
        QSKIP("a file has no connection to lose");
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade, Professional) values ('C1', 'Maths')"_s);
    {
        store::Connection ended;
        // The statement ends the very session that runs it, so the select has to come back as
        // failed. The block then destroys this Connection before the next one is made.
        QVERIFY(!ended.select({u"select pg_terminate_backend(pg_backend_pid())"_s, {}}));
    }
    store::Connection again;
    const auto rows = again.select({u"select Grade from Class_Table"_s, {}});
    // A single attempt has to do: the new Connection must have a working session without the
    // caller trying twice.
    QVERIFY2(rows, qPrintable(rows.reason()));
    QCOMPARE(rows->rows.size(), 1);
}

void StoreTest::emptyAndBlankTextsAreKept()
{
    testing::TestDatabase db;
    // The third value is empty but not null, so the column has to hold an empty text and not SQL's
    // NULL.
    db.exec(u"insert into Class_Table values (?, ?, ?, ?, ?)"_s, {u"A"_s, u"B"_s, QString(u""_s), u" x "_s, u" "_s});
    // A null QString and an empty one compare equal, so reading the column back could not tell
    // NULL from an empty text. The "is null" asked in the database does.
    const auto rows = db.rows(u"select PeopleNumber is null, PeopleNumber, Counsellors, Remarks from Class_Table"_s);
    QCOMPARE(rows, (QList<QStringList>{{u"0"_s, u""_s, u" x "_s, u" "_s}}));
}

void StoreTest::scoreMustBeANumber_data()
{
    // A QVariant and not a QString, so that one row can hand over no value at all.
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("whole number as text") << QVariant(u"85"_s) << true << u"85"_s;
    QTest::newRow("decimal as text") << QVariant(u"59.5"_s) << true << u"59.5"_s;
    QTest::newRow("letters") << QVariant(u"abc"_s) << false << QString();
    QTest::newRow("number then letters") << QVariant(u"85abc"_s) << false << QString();
    // An empty text is not taken as "no score": it is refused like letters, while the next row's
    // missing value is stored and reads back empty.
    QTest::newRow("empty text") << QVariant(u""_s) << false << QString();
    QTest::newRow("no value") << QVariant() << true << QString();
}

void StoreTest::scoreMustBeANumber()
{
    QFETCH(QVariant, typed);
    QFETCH(bool, stored);
    QFETCH(QString, readBack);
    testing::TestDatabase db;
    store::Connection connection;
    const auto written = connection.execute(
        {u"insert into Results_Table (Xue, ScoresSubjects) values ('1', ?)"_s, {typed}});
    QCOMPARE(bool(written), stored);
    if (!stored) {
        // The table started empty, so a count of 0 shows that the refused insert left no partial
        // row behind.
        QCOMPARE(db.rows(u"select count(*) from Results_Table"_s), (QList<QStringList>{{u"0"_s}}));
        return;
    }
    QCOMPARE(db.rows(u"select ScoresSubjects from Results_Table"_s), (QList<QStringList>{{readBack}}));
}

void StoreTest::dateMustBeACalendarDate_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stored");
    QTest::newRow("birth date") << u"Student_records.DateBirth"_s << u"2004-05-11"_s << true;
    QTest::newRow("leap day") << u"Student_records.AdmissionTime"_s << u"2004-02-29"_s << true;
    // 2003 is not divisible by 4 and has no 29 February, while the same day in 2004 is accepted
    // above: the check has to know the calendar, not just the pattern.
    QTest::newRow("no leap day") << u"Student_records.DateBirth"_s << u"2003-02-29"_s << false;
    QTest::newRow("31 February") << u"Curriculum_Table.Semester"_s << u"2004-02-31"_s << false;
    QTest::newRow("month 13") << u"Results_Table.Semester"_s << u"2004-13-01"_s << false;
    // A real day, but without the leading zeros. Dates have to be stored as yyyy-MM-dd, the form
    // whose order as text is also the order in time.
    QTest::newRow("short form") << u"Paying_Table.tDate"_s << u"2004-5-5"_s << false;
    QTest::newRow("with a time") << u"Paying_Table.Semester"_s << u"2004-05-05 10:00:00"_s << false;
    QTest::newRow("letters") << u"Paying_Table.tDate"_s << u"May 2004"_s << false;
    QTest::newRow("earliest") << u"Student_records.DateBirth"_s << u"1601-01-01"_s << true;
    QTest::newRow("latest") << u"Student_records.DateBirth"_s << u"9999-12-31"_s << true;
}

void StoreTest::dateMustBeACalendarDate()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, stored);
    testing::TestDatabase db;
    // "Paying_Table.tDate" gives the table in parts[0] and the column in parts[1].
    const QStringList parts = column.split(u'.');
    store::Connection connection;
    const auto written =
        connection.execute({u"insert into %1 (%2) values (?)"_s.arg(parts[0], parts[1]), {value}});
    // The insert names this one column and leaves the others out, and the accepted rows show that
    // this is allowed, so a refusal is down to the date.
    QCOMPARE(bool(written), stored);
}

void StoreTest::lookupsAndOrdersUseAnIndex_data()
{
    // Key lookups (as typed and trimmed) and the grids' orders stay fast on a large table. A
    // grid reads the row ids of a window of its order, rows that tie in the order they were stored.
    QTest::addColumn<QString>("sql");
    // Ending the order with rowid costs no sort: an SQLite index keeps the rowid as the last part
    // of each entry, so rows with equal keys already lie in that order.
    const QString window = u"select rowid from %1 order by %2, rowid limit ? offset ?"_s;
    QTest::newRow("account") << u"select tPassword, Status from Profile where tUser = ?"_s;
    QTest::newRow("accounts in order") << window.arg(u"Profile"_s, u"tUser"_s);
    QTest::newRow("class") << u"delete from Class_Table where Grade = ? and Professional = ?"_s;
    QTest::newRow("classes in order") << window.arg(u"Class_Table"_s, u"Grade"_s);
    QTest::newRow("student") << u"update Student_records set Tel = ? where Xue = ? and tName = ?"_s;
    QTest::newRow("students in order") << window.arg(u"Student_records"_s, u"Xue"_s);
    QTest::newRow("course") << u"select 1 from Curriculum_Table where Professional = ? and Grade = ? and CourseTitle = ?"_s;
    QTest::newRow("courses in order") << window.arg(u"Curriculum_Table"_s, u"Professional"_s);
    QTest::newRow("result") << u"select 1 from Results_Table where Xue = ?"_s;
    QTest::newRow("results in order") << window.arg(u"Results_Table"_s, u"Xue"_s);
    QTest::newRow("payment") << u"delete from Paying_Table where Grade = ? and Xue = ?"_s;
    QTest::newRow("payments in order") << window.arg(u"Paying_Table"_s, u"Grade"_s);
    // Every kind's duplicate test, trimmed or as typed.
    for (const store::RecordKind *kind : store::kinds::all()) {
        // One placeholder text for each key column. Only the statement's SQL is kept for the row,
        // so the values do not matter.
        const QStringList key(kind->key.size(), u"x"_s);
        QTest::newRow(qPrintable(kind->table + u" duplicate test"_s))
            << store::records::duplicateTest(*kind, key).sql;
    }
}

void StoreTest::lookupsAndOrdersUseAnIndex()
{
    VELMORA_FILE_ONLY("the plan is the file's own; a server plans by its statistics");
    QFETCH(QString, sql);
    testing::TestDatabase db;
    // One value for each question mark, including those of limit and offset. "x" makes no sense
    // there, but explain query plan only plans the statement and does not run it.
    QVariantList values(sql.count(u'?'), u"x"_s);
    const auto plan = db.rows(u"explain query plan "_s + sql, values);
    QStringList steps;
    // The last column of SQLite's plan rows is the readable step, such as "SEARCH ... USING INDEX
    // ...".
    for (const QStringList &row : plan)
        steps << row.last();
    const QString text = steps.join(u"; "_s);
    // SQLite says COVERING when the index alone answers the query without reading the table, so
    // either wording will do.
    QVERIFY2(text.contains(u"USING INDEX"_s) || text.contains(u"USING COVERING INDEX"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"TEMP B-TREE"_s), qPrintable(text)); // no sorting of the whole table
}

void StoreTest::connectionNeverCreatesTheFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"Information.mdb"_s);
    store::setDatabasePath(missing);
    {
        store::Connection connection;
        // The failure has to show in each way a caller may look: the open state, a reason to
        // display, and a select that is refused.
        QVERIFY(!connection.isOpen());
        QVERIFY(!connection.opened().reason().isEmpty());
        QVERIFY(!connection.select({u"select 1"_s, {}}));
    }
    // Checked after the block, so that closing the connection is covered as well as opening it.
    QVERIFY(!QFile::exists(missing));
    // The temporary folder goes away with this test, and a path left set would point later
    // connections into it.
    store::setDatabasePath({});
}

// One notion of the blanks around a value, the same in the program and in the database's own
// comparisons (the duplicate tests and key lookups, and the indexes that serve them).
void StoreTest::blanksAroundAValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("none") << u"Zhang San"_s << u"Zhang San"_s;
    QTest::newRow("spaces") << u"  Zhang San "_s << u"Zhang San"_s;
    QTest::newRow("tab and line breaks") << u"\tadmin\r\n"_s << u"admin"_s;
    QTest::newRow("ideographic space") << u"\u3000张三\u3000"_s << u"张三"_s;
    QTest::newRow("no-break and thin spaces") << u"\u00a0\u2009x\u202f"_s << u"x"_s;
    QTest::newRow("blanks inside stay") << u" a\u3000b "_s << u"a\u3000b"_s;
    // Expects a null QString where the next row expects an empty one. The comparison treats them
    // alike, so the test does not fix which of the two trimBlanks returns.
    QTest::newRow("only blanks") << u" \t\u3000"_s << QString();
    QTest::newRow("empty") << u""_s << u""_s;
    // Unicode classes U+200B as a format character and not as a space, so it stays part of the
    // value, and a key with it differs from one without.
    QTest::newRow("zero-width space is no blank") << u"\u200bx"_s << u"\u200bx"_s;
}

void StoreTest::blanksAroundAValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, trimmed);
    QCOMPARE(store::trimBlanks(typed), trimmed);
    // True for the empty text as well as for one made only of blanks.
    QCOMPARE(store::isBlankText(typed), trimmed.isEmpty());
    testing::TestDatabase db;
    store::Connection connection;
    // The cast gives the bare parameter a type, which a server needs in order to choose the
    // functions applied to it.
    const auto byDatabase = connection.select({u"select %1"_s.arg(store::sql::trimmed(u"CAST(? AS text)"_s)), {typed}});
    QVERIFY(byDatabase);
    QCOMPARE(byDatabase->rows.value(0).value(0).toString(), trimmed);
    // The duplicate test finds a stored key whatever blanks either side carries.
    db.exec(u"insert into Class_Table (Grade, Professional) values (?, 'Maths')"_s, {typed});
    // For the row "spaces" the stored key is "  Zhang San " and the one asked for has an
    // ideographic space before it and a tab and a space after. "maths" against the stored "Maths"
    // brings in the case rule too.
    const auto found = connection.exists(
        store::records::duplicateTest(classes::recordKind(), {u"\u3000"_s + trimmed + u"\t "_s, u"maths"_s}));
    QVERIFY(found);
    // The line before only says that the query ran; this is its answer.
    QVERIFY(*found);
}

void StoreTest::checkDatabaseNamesTheProblem_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QByteArray() << u"does not exist"_s;
    // Long enough to hold SQLite's 100-byte header but without its opening text, so it is the
    // content that gives the file away, not its size.
    QTest::newRow("not a database") << QByteArray(4096, 'x') << u"not a Velmora database file"_s;
}

void StoreTest::checkDatabaseNamesTheProblem()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Information.mdb"_s);
    if (!content.isEmpty()) {
        // The file object lives only in this block: its end closes the file and writes out what is
        // buffered before checkDatabase reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    store::setDatabasePath(path);
    const QString problem = store::checkDatabase().reason();
    QVERIFY2(problem.contains(path) && problem.contains(expected), qPrintable(problem));
    // Asking about a missing file must not create it, and a file that is no database must still be
    // there afterwards.
    QCOMPARE(QFile::exists(path), !content.isEmpty());
    store::setDatabasePath({});
}

void StoreTest::refusedStatementGivesTheDatabasesReason()
{
    testing::TestDatabase db;
    // Shows that the database itself is in order, so the refusal below comes from the statement.
    QVERIFY(store::checkDatabase());
    store::Connection connection;
    const auto refused = connection.execute({u"insert into No_Such_Table values (?)"_s, {1}});
    QVERIFY(!refused);
    QVERIFY2(refused.reason().contains(u"No_Such_Table"_s), qPrintable(refused.reason()));
}

void StoreTest::passwordHashesAreSaltedAndTrimmed()
{
    const QString first = *store::password::hash(u"  Open Sesame "_s);
    // The same password once the blanks around it are trimmed, so only the salt can make the two
    // hashes differ.
    const QString second = *store::password::hash(u"Open Sesame"_s);
    QVERIFY(first.startsWith(u"$argon2id$"_s));
    QVERIFY(first != second); // a new salt every time
    QVERIFY(!first.contains(u"Sesame"_s));
    // Checked crosswise: the hash made from the padded text takes the plain one, and the next line
    // does the reverse, so both hash and verify have to trim.
    QVERIFY(store::password::verify(u"Open Sesame"_s, first));
    QVERIFY(store::password::verify(u" Open Sesame  "_s, second));
    // Unlike the keys, a password keeps its letter case, and as the next line shows, the number of
    // blanks inside it counts.
    QVERIFY(!store::password::verify(u"open sesame"_s, first));
    QVERIFY(!store::password::verify(u"Open  Sesame"_s, first));
    QVERIFY(!store::password::verify(u"Open Sesame"_s, u"Open Sesame"_s)); // never a clear-text match
    // An account with no hash stored must not open to an empty password.
    QVERIFY(!store::password::verify(u""_s, QString()));
}

void StoreTest::passwordHashFromElsewhereIsAccepted()
{
    // libsodium has to be initialised before use. It returns 0 the first time, 1 when that was
    // already done and -1 on failure, so 1 is fine here.
    QVERIFY(sodium_init() >= 0);
    char made[crypto_pwhash_STRBYTES];
    const char password[] = "rüben42";
    // The length leaves out the closing zero byte. The cost limits are the lowest libsodium
    // allows, and since the hash text carries its own limits and salt, verify has to go by those
    // and not by the ones used for new hashes.
    QCOMPARE(crypto_pwhash_str(made, password, sizeof password - 1, crypto_pwhash_OPSLIMIT_MIN,
                               crypto_pwhash_MEMLIMIT_MIN),
             0);
    // The hash text is plain ASCII, so Latin-1 reads it unchanged. The password is not: its "ü"
    // was hashed as the source's UTF-8 bytes, and verify has to encode it the same way to match.
    QVERIFY(store::password::verify(u"rüben42"_s, QString::fromLatin1(made)));
    QVERIFY(!store::password::verify(u"ruben42"_s, QString::fromLatin1(made)));
}

VELMORA_TEST(StoreTest)
#include "StoreTest.moc"
