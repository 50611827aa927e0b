// Accounts made or changed by the account windows sign in as the user expects.

#include "accounts/Frm_AddUser.h"
#include "accounts/Frm_DelUser.h"
#include "accounts/Frm_LiulanUser.h"
#include "accounts/Frm_UpdatePass.h"
#include "shell/Frm_Login.h"
#include "shell/Frm_Main.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the account windows and the login window against one database, to show that what one stores
// the other accepts. Each test changes accounts through a window, then asks signsIn, which types
// into a new login window and reads the outcome from Module1. That state is global, so signsIn
// clears the user before each try and cleanup resets it after each test. Main windows are deleted
// by class name, since no test holds a pointer to them.
void closeMainWindows() { testing::deleteTopLevelWindows("Frm_Main"); }

// Whether NAME / PASSWORD / STATUS signs in at the first try.
bool signsIn(const QString &name, const QString &password, const QString &status)
{
    // Without this, a name left by an earlier sign-in would make a refused one look successful.
    Module1::CurrentUser.clear();
    Frm_Login login;
    login.show();
    testing::type(login, testing::Typed{{u"Text1"_s, name}, {u"Text2"_s, password}, {u"Combo1"_s, status}});
    login.control<QPushButton>(u"Command1"_s)->click();
    // The attempt count must still be 0, so a sign-in that followed a refusal would not pass.
    // CurrentUser and AdminFlag stay set for the caller to check.
    const bool in = Module1::CurrentUser == name && login.attempts() == 0;
    closeMainWindows();
    return in;
}

} // namespace

class AccountLoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after a failed test too, so neither a main window nor the administrator flag reaches
    // the next one.
    void cleanup()
    {
        closeMainWindows();
        Module1::CurrentUser.clear();
        Module1::AdminFlag = 0;
    }
    void newAccountSignsInWithOrWithoutBlanks();
    void typedStatusSignsInOnlyAsTyped();
    void emptyNewPasswordSignsInWithEmptyBox();
    void removedSignedInAccountCannotSignInAgain();
    void ordinaryAccountFromAddingToRemoval();
};

void AccountLoginTest::newAccountSignsInWithOrWithoutBlanks()
{
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    {
        Frm_AddUser add;
        // The two passwords differ only in outer blanks, and the add must accept them as equal.
        testing::type(add, testing::Typed{{u"Text1"_s, u"clerk"_s}, {u"Text2"_s, u"  Key7 "_s}, {u"Text3"_s, u"Key7"_s},
                   {u"Combo1"_s, u"Users"_s}});
        add.control<QPushButton>(u"Command1"_s)->click();
    }
    QCOMPARE(messages.texts(), QStringList{u"LoginSuccess！"_s});
    QVERIFY(signsIn(u"clerk"_s, u"Key7"_s, u"Users"_s));
    // Different blanks from those typed at creation: outer blanks do not count at sign-in either.
    QVERIFY(signsIn(u"clerk"_s, u" Key7  "_s, u"Users"_s));
    QCOMPARE(Module1::AdminFlag, qint16(0));
    // Letter case does count: key7 is not Key7.
    QVERIFY(!signsIn(u"clerk"_s, u"key7"_s, u"Users"_s));
}

void AccountLoginTest::typedStatusSignsInOnlyAsTyped()
{
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    {
        Frm_AddUser add;
        // The status is typed freely, and the account keeps it as typed. The checks below show
        // that another status or another letter case is refused, and that this one gives no
        // administrator rights.
        testing::type(add, testing::Typed{{u"Text1"_s, u"tutor"_s}, {u"Text2"_s, u"Key7"_s}, {u"Text3"_s, u"Key7"_s},
                   {u"Combo1"_s, u"Teacher"_s}});
        add.control<QPushButton>(u"Command1"_s)->click();
    }
    QVERIFY(!signsIn(u"tutor"_s, u"Key7"_s, u"Users"_s));
    QVERIFY(!signsIn(u"tutor"_s, u"Key7"_s, u"teacher"_s));
    QVERIFY(signsIn(u"tutor"_s, u"Key7"_s, u"Teacher"_s));
    QCOMPARE(Module1::AdminFlag, qint16(0));
}

void AccountLoginTest::emptyNewPasswordSignsInWithEmptyBox()
{
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    {
        Frm_UpdatePass change;
        // The admin account with this password comes with the test database. Both new password
        // boxes are left empty, which the window must accept as a valid choice.
        testing::type(change, testing::Typed{{u"Combo1"_s, u"admin"_s}, {u"Text2"_s, u"secret"_s}, {u"Text3"_s, u""_s}, {u"Text4"_s, u""_s}});
        change.control<QPushButton>(u"Command1"_s)->click();
    }
    QCOMPARE(messages.texts(), QStringList{u"tPasswordLawsSuccess！"_s});
    QVERIFY(signsIn(u"admin"_s, u""_s, u"Administrator"_s));
    // The old password must stop working, which shows that the empty one replaced it.
    QVERIFY(!signsIn(u"admin"_s, u"secret"_s, u"Administrator"_s));
}

void AccountLoginTest::removedSignedInAccountCannotSignInAgain()
{
    testing::TestDatabase database;
    // A second administrator, who remains when admin is removed.
    database.addAccount(u"root"_s, u"secret"_s, u"Administrator"_s);
    QVERIFY(signsIn(u"admin"_s, u"secret"_s, u"Administrator"_s));
    testing::ScriptedMessages messages;
    messages.answer(ui::Answer::Ok);
    {
        Frm_DelUser remove;
        // Row 0 has to be admin: the last checks hold only if that account was the one removed.
        remove.control<QListWidget>(u"List1"_s)->setCurrentRow(0);
        remove.control<QPushButton>(u"Command1"_s)->click();
    }
    QCOMPARE(messages.texts(), QStringList{u"Determined To Remove？"_s});
    // The session goes on; the next sign-in with that name finds no account.
    QCOMPARE(Module1::CurrentUser, u"admin"_s);
    QVERIFY(!signsIn(u"admin"_s, u"secret"_s, u"Administrator"_s));
    QCOMPARE(messages.texts().last(), u"Without this user, please re-enter User!"_s);
}

// An administrator adds an ordinary account, its user changes their own password, and the
// administrator lists and removes it.
void AccountLoginTest::ordinaryAccountFromAddingToRemoval()
{
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    QVERIFY(signsIn(u"admin"_s, u"secret"_s, u"Administrator"_s));
    {
        Frm_AddUser add;
        testing::type(add, testing::Typed{{u"Text1"_s, u"clerk"_s}, {u"Text2"_s, u"first"_s}, {u"Text3"_s, u"first"_s},
                   {u"Combo1"_s, u"Users"_s}});
        add.control<QPushButton>(u"Command1"_s)->click();
    }
    QVERIFY(signsIn(u"clerk"_s, u"first"_s, u"Users"_s));
    QCOMPARE(Module1::AdminFlag, qint16(0));
    {
        Frm_UpdatePass change;
        testing::type(change, testing::Typed{{u"Combo1"_s, u"clerk"_s}, {u"Text2"_s, u"first"_s}, {u"Text3"_s, u"second"_s},
                      {u"Text4"_s, u"second"_s}});
        change.control<QPushButton>(u"Command1"_s)->click();
    }
    // The refused try adds the wrong-password message to the list compared at the end.
    QVERIFY(!signsIn(u"clerk"_s, u"first"_s, u"Users"_s));
    QVERIFY(signsIn(u"clerk"_s, u"second"_s, u"Users"_s));

    QVERIFY(signsIn(u"admin"_s, u"secret"_s, u"Administrator"_s));
    {
        Frm_LiulanUser browse;
        // The list shows name and status only, and exactly these two accounts.
        QCOMPARE(browse.control<ui::Grid>(u"DataGrid1"_s)->allRows(),
                 (QList<QStringList>{{u"admin"_s, u"Administrator"_s}, {u"clerk"_s, u"Users"_s}}));
    }
    messages.answer(ui::Answer::Ok);
    {
        Frm_DelUser remove;
        auto *list = remove.control<QListWidget>(u"List1"_s);
        // value(0) gives a null pointer when no item matches, where indexing an empty list would
        // be invalid.
        list->setCurrentItem(list->findItems(u"clerk"_s, Qt::MatchExactly).value(0));
        remove.control<QPushButton>(u"Command1"_s)->click();
    }
    QCOMPARE(database.rows(u"select tUser from Profile"_s), (QList<QStringList>{{u"admin"_s}}));
    QVERIFY(!signsIn(u"clerk"_s, u"second"_s, u"Users"_s));
    // One message each from the add, the password change, the try with the old password, the
    // removal question and the try after removal. The successful sign-ins add none.
    QCOMPARE(messages.texts(),
             (QStringList{u"LoginSuccess！"_s, u"tPasswordLawsSuccess！"_s, u"tPasswordIs not correct, re-select!"_s,
                          u"Determined To Remove？"_s, u"Without this user, please re-enter User!"_s}));
}

VELMORA_TEST(AccountLoginTest)
#include "AccountLoginTest.moc"
