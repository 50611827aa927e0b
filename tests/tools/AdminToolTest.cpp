// velmora-admin, run as the office runs it: the password comes on standard input.

#include "AdminRun.h"
#include "store/Database.h"
#include "store/Password.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using testing::admin;
using testing::digestOf;
using testing::Run;

} // namespace

// Runs velmora-admin as a child process and judges it by its exit code, its printed text and what
// the database file holds afterwards. Each test works on a scratch folder or a
// testing::TestDatabase of its own, hands the password line to admin() as standard input, then
// reads the file back by SQL or compares its digest. The data-driven tests take their cases from
// the slot of the same name ending in _data, which QTest runs first. No test builds on what
// another left behind.
class AdminToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a server run these hold nothing new: they work on files (ServerToolTest covers the server).
    void init() { VELMORA_FILE_ONLY("velmora-admin on a database file"); }
    void initWritesTablesAndAdministrator();
    void initRefusesToOverwrite();
    void newPasswordFollowsTheRules_data();
    void newPasswordFollowsTheRules();
    void malformedCommandCreatesNothing_data();
    void malformedCommandCreatesNothing();
    void resetPasswordChangesOnlyThatAccount();
    void resetPasswordOfUnknownAccountChangesNothing();
    void sampleFillsEveryTable();
};

void AdminToolTest::initWritesTablesAndAdministrator()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Information.mdb"_s);
    const Run run = admin({u"init"_s, u"--user"_s, u"head"_s, file}, "Pa55 word\n");
    QCOMPARE(run.exitCode, 0);
    // Looks for the first word alone, so a password printed in part or cut at its blank is caught
    // too; output covers standard error as well.
    QVERIFY2(!run.output.contains(u"Pa55"_s), qPrintable(run.output)); // never printed

    // The connection below is given no path: it opens the file set here, so this must come first.
    store::setDatabasePath(file);
    QVERIFY(store::checkDatabase());
    store::Connection connection;
    const auto accounts = connection.select({u"select tUser, tPassword, Status from Profile"_s, {}});
    QVERIFY(accounts);
    QCOMPARE(accounts->rows.size(), 1);
    const QVariantList account = accounts->rows.first();
    QCOMPARE(account.at(0).toString(), u"head"_s);
    QCOMPARE(account.at(2).toString(), u"Administrator"_s);
    QVERIFY(account.at(1).toString().startsWith(u"$argon2id$"_s));
    // An argon2id hash carries its own salt, so no fixed text can be expected; the password is
    // proved by verify().
    QVERIFY(store::password::verify(u"Pa55 word"_s, account.at(1).toString()));
    // The path is shared by the whole process while the folder goes with dir, so it is cleared for
    // the tests that run after this one.
    store::setDatabasePath({});
}

void AdminToolTest::initRefusesToOverwrite()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade) values ('kept')"_s);
    // Taken after the insert, so equal digests later mean that init left the planted row and every
    // other byte as they were.
    const QByteArray before = digestOf(db.path());
    const Run run = admin({u"init"_s, db.path()}, "another one\n");
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains(u"already exists"_s), qPrintable(run.output));
    QCOMPARE(digestOf(db.path()), before);
}

void AdminToolTest::newPasswordFollowsTheRules_data()
{
    QTest::addColumn<QByteArray>("input");  // standard input: the password line
    QTest::addColumn<QString>("password");   // the password it gives, empty when refused
    QTest::addColumn<QString>("refusal");    // what the refusal says
    QTest::newRow("nothing given") << QByteArray() << QString() << u"No password was given"_s;
    QTest::newRow("blanks only") << QByteArray("   \n") << QString() << u"must not be empty"_s;
    QTest::newRow("seven characters") << QByteArray("seven77\n") << QString() << u"at least 8 characters"_s;
    // Eleven characters are typed, but the two blanks on each side do not count, which leaves 7.
    QTest::newRow("seven once the blanks are off")
        << QByteArray("  seven77  \n") << QString() << u"at least 8 characters"_s;
    // Seven characters beyond the basic plane are fourteen UTF-16 units, still seven characters.
    QTest::newRow("seven wide characters")
        << QByteArray("\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91"
                      "\xf0\x9f\x94\x91\n")
        << QString() << u"at least 8 characters"_s;
    // Exactly 8 characters, the shortest password that passes.
    QTest::newRow("eight characters") << QByteArray("eight888\n") << u"eight888"_s << QString();
    // The blanks around it go and the one inside stays: 11 characters typed, 9 kept.
    QTest::newRow("eight with blanks around") << QByteArray(" Pa55 word \n") << u"Pa55 word"_s << QString();
}

// Puts each input through both commands that set a password, init on a new file and reset-password
// on an existing one, so the two cannot drift apart in their rules.
void AdminToolTest::newPasswordFollowsTheRules()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    const bool accepted = !password.isEmpty();

    QTemporaryDir dir;
    const QString file = dir.filePath(u"Information.mdb"_s);
    const Run init = admin({u"init"_s, file}, input);
    QCOMPARE(init.exitCode == 0, accepted);
    // An accepted row has no refusal text, and every string contains an empty one, so this line
    // bites for refused rows.
    QVERIFY2(init.output.contains(refusal), qPrintable(init.output));
    QCOMPARE(QFile::exists(file), accepted);
    // Hidden files are listed too, so a temporary file left behind by a refused init fails the
    // row.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(), !accepted);

    testing::TestDatabase db;
    const Run reset = admin({u"reset-password"_s, u"admin"_s, db.path()}, input);
    QCOMPARE(reset.exitCode == 0, accepted);
    QVERIFY2(reset.output.contains(refusal), qPrintable(reset.output));
    const QString stored = db.rows(u"select tPassword from Profile"_s)[0][0];
    // After a refusal the old password must still open the account; after a change it must not.
    QCOMPARE(store::password::verify(u"secret"_s, stored), !accepted);
    if (accepted)
        QVERIFY(store::password::verify(password, stored));
}

void AdminToolTest::malformedCommandCreatesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{u"create"_s};
    QTest::newRow("user without a name") << QStringList{u"init"_s, u"--user"_s};
    // The name is a single blank, which must count as empty even though a file name follows it.
    QTest::newRow("user with an empty name") << QStringList{u"init"_s, u"--user"_s, u" "_s, u"x.mdb"_s};
    QTest::newRow("misspelt option") << QStringList{u"init"_s, u"--usr"_s};
    QTest::newRow("two files") << QStringList{u"init"_s, u"a.mdb"_s, u"b.mdb"_s};
    QTest::newRow("rows not a number") << QStringList{u"sample"_s, u"--rows"_s, u"many"_s};
    QTest::newRow("reset without a name") << QStringList{u"reset-password"_s};
}

// The command runs inside the scratch folder, so a relative name such as a.mdb or x.mdb would be
// created there and show up in the listing at the end.
void AdminToolTest::malformedCommandCreatesNothing()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const Run run = admin(arguments, "Pa55 word\n", dir.path());
    QCOMPARE(run.exitCode, 64);
    QVERIFY2(run.output.contains(u"usage"_s), qPrintable(run.output));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The name is given as ADMIN, so the account must be found whatever its letters. Sorting by tUser
// puts the account that was reset in rows[0] and clerk, whose password must survive, in rows[1].
void AdminToolTest::resetPasswordChangesOnlyThatAccount()
{
    testing::TestDatabase db;
    db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
    const Run run = admin({u"reset-password"_s, u"ADMIN"_s, db.path()}, "fresh start\n");
    QCOMPARE(run.exitCode, 0);
    const auto rows = db.rows(u"select tUser, tPassword from Profile order by tUser"_s);
    QCOMPARE(rows.size(), 2);
    QVERIFY(store::password::verify(u"fresh start"_s, rows[0][1]));
    QVERIFY(!store::password::verify(u"secret"_s, rows[0][1]));
    QVERIFY(store::password::verify(u"secret"_s, rows[1][1]));
}

void AdminToolTest::resetPasswordOfUnknownAccountChangesNothing()
{
    testing::TestDatabase db;
    const Run run = admin({u"reset-password"_s, u"nobody"_s, db.path()}, "whatever\n");
    QVERIFY(run.exitCode != 0);
    QVERIFY(run.output.contains(u"nobody"_s));
    // The one account there is keeps its password, so an unknown name neither falls back to
    // another account nor adds one.
    QVERIFY(store::password::verify(u"secret"_s, db.rows(u"select tPassword from Profile"_s)[0][0]));
}

void AdminToolTest::sampleFillsEveryTable()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"25"_s, db.path()}).exitCode, 0);
    for (const char *table : {"Class_Table", "Student_records", "Curriculum_Table", "Results_Table", "Paying_Table"})
        QCOMPARE(db.rows(u"select count(*) from %1"_s.arg(QLatin1StringView(table)))[0][0], u"25"_s);
    // The row count applies to the record tables; the accounts must not be multiplied by sample
    // data.
    QCOMPARE(db.rows(u"select count(*) from Profile"_s)[0][0], u"1"_s);
}

VELMORA_TEST(AdminToolTest)
#include "AdminToolTest.moc"
