// Changing a password: the account list, the checks in their order, and the new hash stored.

#include "accounts/Frm_UpdatePass.h"
#include "store/Module1.h"
#include "store/Password.h"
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

// Combo1 takes the account name, Text2 the old password, Text3 the new one and Text4 its
// confirmation.
struct PasswordWindow : testing::Driver<Frm_UpdatePass> {
    void fill(const QString &user, const QString &old, const QString &fresh, const QString &again)
    {
        type({{u"Combo1"_s, user}, {u"Text2"_s, old}, {u"Text3"_s, fresh}, {u"Text4"_s, again}});
    }
    void change() { click(u"Command1"_s); }
};

// admin, " bob" (stored with a blank) and the ordinary account "clerk", all with "secret".
void addAccounts(testing::TestDatabase &database)
{
    // These follow the fixture's own admin in the table, in an order that is not alphabetical, so
    // table order and name order can be told apart.
    database.addAccount(u"zed"_s, u"secret"_s, u"Users"_s);
    database.addAccount(u" bob"_s, u"secret"_s, u"Users"_s);
    database.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
}

// Gives the stored hash of the account with exactly this name, or an empty string when the name
// finds no row or more than one.
QString hashOf(testing::TestDatabase &database, const QString &user)
{
    const auto rows = database.rows(u"select tPassword from Profile where tUser = ?"_s, {user});
    return rows.size() == 1 ? rows[0][0] : QString();
}

} // namespace

// There is no init here: each test makes its database as a local, which goes away with the
// function even when a check returns early.
class UpdatePassTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAccountsInTableOrder();
    void refused_data();
    void refused();
    void changed_data();
    void changed();
    void typedPasswordsAreWipedAfterTheChange();
};

void UpdatePassTest::listsAccountsInTableOrder()
{
    testing::TestDatabase database;
    addAccounts(database);
    PasswordWindow change;
    QCOMPARE(change.window.windowTitle(), u"Change Password"_s);
    auto *names = change.window.control<QComboBox>(u"Combo1"_s);
    QStringList items;
    for (int i = 0; i < names->count(); ++i)
        items << names->itemText(i);
    QCOMPARE(items, (QStringList{u"admin"_s, u"zed"_s, u" bob"_s, u"clerk"_s}));
    // No account is preselected; the name has to be chosen or typed.
    QCOMPARE(change.text(u"Combo1"_s), QString());
    for (const QString &box : {u"Text2"_s, u"Text3"_s, u"Text4"_s}) {
        auto *password = change.window.control<QLineEdit>(box);
        QCOMPARE(change.text(box), QString());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setText(u"xyz"_s);
        // displayText is what the box draws. The mask character otherwise comes from the style, so
        // this fixes the asterisk as well as one mark for each character.
        QCOMPARE(password->displayText(), u"***"_s);
    }
    // Every caption is whole and ends before the box it names.
    for (const auto &[label, box] : {std::pair{u"Label1"_s, u"Combo1"_s}, {u"Label2"_s, u"Text2"_s},
                                     {u"Label3"_s, u"Text3"_s}, {u"Label4"_s, u"Text4"_s}}) {
        QWidget *caption = change.window.control(label);
        // A label narrower than its size hint would cut its text.
        QVERIFY(caption->width() >= caption->sizeHint().width());
        QVERIFY(caption->x() >= 0);
        // QRect::right() is x + width - 1, so a caption may end directly before its box: one at x
        // 10 with width 50 has right 59 and passes with the box at 60.
        QVERIFY(caption->geometry().right() < change.window.control(box)->x());
    }
}

void UpdatePassTest::refused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // empty: the focus does not matter

    // The messages in the order of the checks: confirmation first, then the account, then the old
    // password. The first check that fails reports, and the rest are not reached.
    const QString differ = u"Enter the two tPasswordInconsistent，Please enter！"_s;
    const QString unknown = u"tUserDoes not exist，请核实后输入！"_s;
    const QString wrong = u"你输入的OldPassword不正确，Please enter！"_s;
    QTest::newRow("confirmation differs") << u"admin"_s << u"secret"_s << u"new1"_s << u"new2"_s << differ
                                          << u"Text2"_s;
    // The two entries are compared with their case, so "new" and "NEW" differ.
    QTest::newRow("confirmation in another case") << u"admin"_s << u"secret"_s << u"new"_s << u"NEW"_s << differ
                                                  << u"Text2"_s;
    QTest::newRow("new password empty, confirmation not") << u"admin"_s << u"secret"_s << u""_s << u"x"_s
                                                          << differ << u"Text2"_s;
    // Both the confirmation and the user are wrong here; that only the first is reported fixes the
    // order of the checks.
    QTest::newRow("confirmation before user") << u"nobody"_s << u"secret"_s << u"a"_s << u"b"_s << differ
                                              << u"Text2"_s;
    QTest::newRow("unknown user") << u"nobody"_s << u"secret"_s << u"new"_s << u"new"_s << unknown << QString();
    // An empty name is treated as an unknown account and has no message of its own.
    QTest::newRow("empty user") << u""_s << u"secret"_s << u"new"_s << u"new"_s << unknown << QString();
    QTest::newRow("old password wrong") << u"admin"_s << u"wrong"_s << u"new"_s << u"new"_s << wrong << u"Text2"_s;
    // The stored password is "secret"; unlike the account name, the old password is matched with
    // its case.
    QTest::newRow("old password in another case") << u"admin"_s << u"SECRET"_s << u"new"_s << u"new"_s << wrong
                                                  << u"Text2"_s;
}

void UpdatePassTest::refused()
{
    QFETCH(QString, user);
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // Only the fixture's own admin is in the table. No row needs another account, since "nobody"
    // and the empty name have to be missing.
    testing::TestDatabase database;
    const QString before = hashOf(database, u"admin"_s);
    testing::ScriptedMessages messages;
    PasswordWindow change;
    change.fill(user, old, fresh, again);
    // Puts the focus on another control first, so finding it on Text2 afterwards proves that the
    // refusal moved it there.
    change.window.control(u"Combo1"_s)->setFocus();
    change.change();

    QCOMPARE(messages.only(), (ui::Message{message, u"Warning"_s}));
    if (!focus.isEmpty())
        QCOMPARE(change.window.focusWidget()->objectName(), focus);
    // Checked against admin even in the rows that name another user: a refusal must leave the
    // stored hash as it was.
    QCOMPARE(hashOf(database, u"admin"_s), before);
    // The name and the new password stay in their boxes after a refusal.
    QCOMPARE(change.text(u"Combo1"_s), user);
    QCOMPARE(change.text(u"Text3"_s), fresh);
}

void UpdatePassTest::changed_data()
{
    QTest::addColumn<QString>("signedIn"); // who uses the window: any account may change any password
    QTest::addColumn<QString>("user");     // as typed or chosen
    QTest::addColumn<QString>("stored");   // the account's name in the table
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");

    // The name is found without regard to case or to the blanks around it: " ADMIN " changes the
    // password of admin.
    QTest::newRow("name in another case, with blanks") << u"admin"_s << u" ADMIN "_s << u"admin"_s << u"secret"_s
                                                       << u"n3w"_s;
    // clerk changes the password of zed, with no administrator flag set. The old password " secret
    // " is accepted for "secret", so blanks around it do not count.
    QTest::newRow("ordinary user, another account") << u"clerk"_s << u"zed"_s << u"zed"_s << u" secret "_s
                                                    << u"  n3w "_s;
    // The entry as the list offers it, blank included, must lead back to the stored " bob".
    QTest::newRow("name stored with a blank, chosen") << u"admin"_s << u" bob"_s << u" bob"_s << u"secret"_s
                                                      << u"n3w"_s;
    QTest::newRow("empty new password") << u"clerk"_s << u"clerk"_s << u"clerk"_s << u"secret"_s << u""_s;
}

void UpdatePassTest::changed()
{
    QFETCH(QString, signedIn);
    QFETCH(QString, user);
    QFETCH(QString, stored);
    QFETCH(QString, old);
    QFETCH(QString, fresh);

    // QSKIP leaves out this data row alone. It comes before the database is made, so nothing is
    // set up for a row that will not run.
    if (testing::onTestServer() && fresh.trimmed().isEmpty())
        QSKIP("a server's password cannot be empty: the change is refused there");
    testing::TestDatabase database;
    addAccounts(database);
    Module1::CurrentUser = signedIn;
    Module1::AdminFlag = signedIn == u"admin"_s ? 1 : 0;
    const QString before = hashOf(database, stored);
    testing::ScriptedMessages messages;
    PasswordWindow change;
    change.fill(user, old, fresh, fresh);
    change.change();
    // The globals are reset before the first check, because a failed QCOMPARE returns at once and
    // this class has no cleanup to do it.
    Module1::CurrentUser.clear();
    Module1::AdminFlag = 0;

    QCOMPARE(messages.only(), (ui::Message{u"tPasswordLawsSuccess！"_s, u"Congratulations"_s}));
    // Signing in is tried both ways: the new password has to work and "secret" must have stopped
    // working. Each row's new password differs from "secret", so the two checks do not collide.
    QVERIFY(database.signsIn(stored, fresh));
    QVERIFY(!database.signsIn(stored, u"secret"_s));
    if (!testing::onTestServer())
        QVERIFY(hashOf(database, stored) != before);
    // Only that account changed.
    for (const QString &other : {u"admin"_s, u"zed"_s, u" bob"_s, u"clerk"_s}) {
        // Names are compared without their blanks, so an account is left out of the loop however
        // its name is spaced; the other three must still sign in with "secret".
        if (store::trimBlanks(other) != store::trimBlanks(stored))
            QVERIFY2(database.signsIn(other, u"secret"_s), qPrintable(other));
    }
    // Success empties all four boxes but leaves the window open for another change.
    for (const QString &box : {u"Combo1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s})
        QCOMPARE(change.text(box), QString());
    QVERIFY(change.window.isVisible());
}

// The boxes' own copies of what was typed hold zeros once the change is confirmed; the copies a
// refused change leaves in the boxes are kept for the user to correct.
void UpdatePassTest::typedPasswordsAreWipedAfterTheChange()
{
    testing::TestDatabase database;
    addAccounts(database);
    testing::ScriptedMessages messages;
    PasswordWindow change;
    // The confirmation differs on purpose. This first attempt is refused, and the new password
    // must still be readable in its box.
    change.fill(u"clerk"_s, u"secret"_s, u"n3w-pass"_s, u"n3w-pass-typo"_s);
    const auto boxText = [&](const QString &name) { return change.window.control<QLineEdit>(name)->text(); };
    change.change();
    QCOMPARE(boxText(u"Text3"_s), u"n3w-pass"_s);

    change.type({{u"Combo1"_s, u"clerk"_s}});
    // Typed key by key, as a person types them.
    for (const auto &[box, typed] : {std::pair{u"Text2"_s, u"secret"_s}, {u"Text3"_s, u"n3w-pass"_s},
                                     {u"Text4"_s, u"n3w-pass"_s}}) {
        // keyClicks adds to what a box holds, so the text left by the refused attempt has to go
        // first.
        ui::clear(change.window.control(box));
        QTest::keyClicks(change.window.control(box), typed);
    }
    // Copies that share the boxes' characters, as every holder of them does.
    const QStringList held{boxText(u"Text2"_s), boxText(u"Text3"_s), boxText(u"Text4"_s)};
    change.change();
    QCOMPARE(messages.texts().last(), u"tPasswordLawsSuccess！"_s);
    for (const QString &copy : held) {
        // An empty copy would equal the empty string built on the next line and prove nothing.
        QVERIFY(!copy.isEmpty());
        // The length stays and only the characters change: the copy of "secret" must now be six
        // zero characters.
        QCOMPARE(copy, QString(copy.size(), QChar(0)));
    }
    // The new password still signs in, so the hash was taken from the typed text and not from the
    // zeros.
    QVERIFY(database.signsIn(u"clerk"_s, u"n3w-pass"_s));
}

VELMORA_TEST(UpdatePassTest)
#include "UpdatePassTest.moc"
