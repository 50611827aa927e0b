// Adding accounts: the order of the checks, what is stored (name and status as typed, the
// trimmed password as a salted hash), and the window staying open for the next account.

#include "accounts/Frm_AddUser.h"
#include "store/Password.h"
#include "store/Engine.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives one window through its controls' object names, so a control renamed in the window has to
// be renamed here too. A test may call fill() and determine() repeatedly on the same instance.
struct AddUserWindow : testing::Driver<Frm_AddUser> {
    // All four parameters are plain strings, so two swapped arguments still compile; the order is
    // name, password, confirmation, status.
    void fill(const QString &name, const QString &password, const QString &confirmation, const QString &status)
    {
        type({{u"Text1"_s, name}, {u"Text2"_s, password}, {u"Text3"_s, confirmation}, {u"Combo1"_s, status}});
    }
    void determine() { click(u"Command1"_s); }
};

// Read when called: the run decides its engine after start.
QString selectAll() { return u"select tUser, tPassword, Status from Profile order by "_s + store::sql::rowId(); }

} // namespace

// Qt Test runs refused() and added() once for each row of the _data slot of the same name. Each
// test creates its own database before the window, so the window is destroyed first and no test
// sees another's accounts.
class AddUserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void refused_data();
    void refused();
    void added_data();
    void added();
    void samePasswordTwiceGivesTwoHashes();
    void nameTakenByAnotherSeat();
};

void AddUserTest::layout()
{
    testing::TestDatabase database;
    AddUserWindow add;
    QCOMPARE(add.window.windowTitle(), u"IncreaseUsers"_s);
    for (const QString &box : {u"Text2"_s, u"Text3"_s}) {
        auto *password = add.window.control<QLineEdit>(box);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The blank in the middle has to be masked like a letter: four characters typed, four
        // asterisks shown.
        password->setText(u"ab c"_s);
        QCOMPARE(password->displayText(), u"****"_s);
        // Emptied again because the loop further down expects all four boxes to be blank.
        password->clear();
    }
    QCOMPARE(add.window.control<QLineEdit>(u"Text1"_s)->echoMode(), QLineEdit::Normal);
    for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Combo1"_s})
        QCOMPARE(add.text(box), QString());
    auto *status = add.window.control<QComboBox>(u"Combo1"_s);
    QCOMPARE(status->count(), 2);
    QCOMPARE(status->itemText(0), u"Administrator"_s);
    QCOMPARE(status->itemText(1), u"Users"_s);
    QCOMPARE(add.text(u"Command1"_s), u"Determined"_s);
    QCOMPARE(add.text(u"Label3"_s), u"Confirmation Password："_s);
}

void AddUserTest::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString fill = u"Please fill in Complete All the information！"_s;
    const QString taken = u"tUser Already exists，Please use the other tUser！"_s;
    const QString differ = u"Enter the two tPasswordDifferent！"_s;
    // In every row with the fill message the focus goes to Text1, whichever box was left empty.
    QTest::newRow("name empty") << u""_s << u"pw"_s << u"pw"_s << u"Users"_s << fill << u"Text1"_s;
    QTest::newRow("name blanks only") << u"   "_s << u"pw"_s << u"pw"_s << u"Users"_s << fill << u"Text1"_s;
    QTest::newRow("password empty") << u"bob"_s << u""_s << u"pw"_s << u"Users"_s << fill << u"Text1"_s;
    // The two entries equal each other, so only a test for emptiness that ignores blanks can
    // refuse this row.
    QTest::newRow("password blanks only") << u"bob"_s << u"  "_s << u"  "_s << u"Users"_s << fill << u"Text1"_s;
    // "pw" and an empty confirmation also differ; expecting the fill message fixes that
    // completeness is checked before the comparison.
    QTest::newRow("confirmation empty") << u"bob"_s << u"pw"_s << u""_s << u"Users"_s << fill << u"Text1"_s;
    QTest::newRow("status empty") << u"bob"_s << u"pw"_s << u"pw"_s << u""_s << fill << u"Text1"_s;
    QTest::newRow("status blanks only") << u"bob"_s << u"pw"_s << u"pw"_s << u"  "_s << fill << u"Text1"_s;
    QTest::newRow("name in another case") << u"ADMIN"_s << u"pw"_s << u"pw"_s << u"Users"_s << taken << u"Text1"_s;
    QTest::newRow("name with blanks") << u"  admin "_s << u"pw"_s << u"pw"_s << u"Users"_s << taken << u"Text1"_s;
    QTest::newRow("name with a tab") << u"admin\t"_s << u"pw"_s << u"pw"_s << u"Users"_s << taken << u"Text1"_s;
    // U+3000 is not an ASCII blank, so stripping only spaces and tabs would let this name through
    // as a new one.
    QTest::newRow("name with ideographic spaces")
        << u"\u3000admin\u3000"_s << u"pw"_s << u"pw"_s << u"Users"_s << taken << u"Text1"_s;
    // " Carol " is stored with its blanks: the plain name is the same account.
    QTest::newRow("stored with blanks") << u"carol"_s << u"pw"_s << u"pw"_s << u"Users"_s << taken << u"Text1"_s;
    // Both faults are present, a taken name and "one" against "two"; the message shows which check
    // comes first.
    QTest::newRow("name before passwords") << u"Admin"_s << u"one"_s << u"two"_s << u"Users"_s << taken << u"Text1"_s;
    QTest::newRow("confirmation differs") << u"bob"_s << u"abc"_s << u"abd"_s << u"Users"_s << differ << u"Text3"_s;
    QTest::newRow("confirmation in another case") << u"bob"_s << u"abc"_s << u"ABC"_s << u"Users"_s << differ
                                                  << u"Text3"_s;
}

void AddUserTest::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    testing::TestDatabase database;
    // The "stored with blanks" row depends on this account. It is added before the snapshot below,
    // so it counts as part of the unchanged state.
    database.addAccount(u" Carol "_s, u"secret"_s, u"Users"_s);
    const auto before = database.rows(selectAll());
    testing::ScriptedMessages messages;
    AddUserWindow add;
    add.fill(name, password, confirmation, status);
    add.determine();

    // Message's defaulted == compares all five members. The three left out here take their
    // defaults, so this also requires a lone Ok button and no icon.
    QCOMPARE(messages.only(), (ui::Message{message, u"Warning"_s}));
    // focusWidget() gives the child that last received setFocus() within this window, so the check
    // does not need the window to be active on the desktop.
    QCOMPARE(add.window.focusWidget()->objectName(), focus);
    QCOMPARE(database.rows(selectAll()), before);
    // The boxes keep what was typed, so the user can correct it.
    QCOMPARE(add.text(u"Text1"_s), name);
    QCOMPARE(add.text(u"Text2"_s), password);
    QCOMPARE(add.text(u"Combo1"_s), status);
}

void AddUserTest::added_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("status");

    QTest::newRow("administrator") << u"bob"_s << u"Pass1"_s << u"Administrator"_s;
    // The three rows' passwords all trim to Pass1, which lets added() sign in with that literal
    // whatever was typed.
    QTest::newRow("blanks kept in name, trimmed from password") << u" dave "_s << u"  Pass1 "_s << u"Users"_s;
    // "Teacher " is not one of the two listed choices, so the box must accept free text and keep
    // its trailing blank.
    QTest::newRow("typed status") << u"erin"_s << u"Pass1"_s << u"Teacher "_s;
}

void AddUserTest::added()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, status);

    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    AddUserWindow add;
    add.fill(name, password, password, status);
    add.determine();

    QCOMPARE(messages.only(), (ui::Message{u"LoginSuccess！"_s, u"Tips"_s}));
    // Ordering by row id puts the initial account first, so removeFirst() leaves just the new one.
    // Columns are 0 name, 1 password, 2 status.
    auto stored = database.rows(selectAll());
    stored.removeFirst(); // the administrator every database starts with
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0], name);
    QCOMPARE(stored[0][2], status);
    const QString hash = stored[0][1];
    // Searches for the trimmed form: a plainly stored "Pass1" would not contain "  Pass1 " and
    // would slip past.
    QVERIFY(!hash.contains(password.trimmed()));
    if (!testing::onTestServer())
        QVERIFY(hash.startsWith(u"$argon2id$"_s));
    else
        QCOMPARE(hash, QString()); // the password is the account's role's, kept by the server alone
    QVERIFY(database.signsIn(name, u"Pass1"_s));
    // Differs from the real password only in the case of its first letter.
    QVERIFY(!database.signsIn(name, u"pass1"_s));
    for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Combo1"_s})
        QCOMPARE(add.text(box), QString());
    QVERIFY(add.window.isVisible());
}

// Equal passwords must not give equal stored values, which a hash without a fresh salt for each
// account would do.
void AddUserTest::samePasswordTwiceGivesTwoHashes()
{
    VELMORA_FILE_ONLY("the server keeps no hash in Profile");
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    AddUserWindow add;
    add.fill(u"anna"_s, u"same"_s, u"same"_s, u"Users"_s);
    add.determine();
    add.fill(u"bert"_s, u"same"_s, u"same"_s, u"Users"_s);
    add.determine();

    QCOMPARE(messages.texts(), (QStringList{u"LoginSuccess！"_s, u"LoginSuccess！"_s}));
    const auto hashes = database.rows(u"select tPassword from Profile where tUser in ('anna', 'bert')"_s);
    // QCOMPARE leaves the function on failure, so the indexing below is reached only with two
    // rows.
    QCOMPARE(hashes.size(), 2);
    QVERIFY(hashes[0][0] != hashes[1][0]);
}


// Another seat adds the same name between this window's test and its insert: the database's
// unique key refuses the row and the user hears the window's own "already exists", not a
// database error; nothing is stored and the boxes keep what was typed.
void AddUserTest::nameTakenByAnotherSeat()
{
    testing::TestDatabase database;
    // No account is called frank, so the window's own lookup finds nothing and the refusal comes
    // from the insert.
    database.refuseAsKeyTaken(u"Profile"_s);
    const auto before = database.rows(selectAll());
    testing::ScriptedMessages messages;
    AddUserWindow add;
    add.fill(u"frank"_s, u"Pass1"_s, u"Pass1"_s, u"Users"_s);
    add.determine();
    // Same box as for a name found taken beforehand. One raised by ui::databaseError() would fail
    // here on its text and its exclamation icon.
    QCOMPARE(messages.only(), (ui::Message{u"tUser Already exists，Please use the other tUser！"_s, u"Warning"_s}));
    QCOMPARE(database.rows(selectAll()), before);
    QCOMPARE(add.text(u"Text1"_s), u"frank"_s);
    QCOMPARE(add.window.focusWidget()->objectName(), u"Text1"_s);
}

// The test class is declared in this source file, so its moc output has to be included below;
// without it the definitions that Q_OBJECT declares would be missing at link time.
VELMORA_TEST(AddUserTest)
#include "AddUserTest.moc"
