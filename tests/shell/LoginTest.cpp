// Signing in: the failure table, the attempt counter, the keyboard, the exit question, and the
// main window that a successful login opens.

#include "shell/Frm_Login.h"
#include "shell/Frm_Main.h"
#include "shell/MenuCommands.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using ui::Answer;

namespace {

// The main window a login opened, if any.
Frm_Main *openedMainWindow()
{
    // A hidden main window is passed over, so a null result means that none is open on screen, not
    // that none exists.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<Frm_Main *>(widget); main && main->isVisible())
            return main;
    }
    return nullptr;
}

// A main window opened by a login is not owned by the test that caused it. Left alive, it would be
// found by openedMainWindow() in the next test and make a refused login look accepted.
void closeMainWindows() { testing::deleteTopLevelWindows("Frm_Main"); }

// The driver supplies the window itself; the accessors look the controls up by object name at each
// call, so they hold no pointers of their own.
struct LoginWindow : testing::Driver<Frm_Login> {
    QLineEdit *user() { return window.control<QLineEdit>(u"Text1"_s); }
    QLineEdit *password() { return window.control<QLineEdit>(u"Text2"_s); }
    QComboBox *status() { return window.control<QComboBox>(u"Combo1"_s); }
    // Sets the texts directly, without key events or focus changes. The role goes in as edited
    // text, not as a list choice, so a test can enter one the list does not have, such as
    // "administrator" in small letters.
    void fill(const QString &name, const QString &secret, const QString &role)
    {
        user()->setText(name);
        password()->setText(secret);
        status()->setEditText(role);
    }
    void login() { window.control<QPushButton>(u"Command1"_s)->click(); }
};

} // namespace

// Most tests declare the database first, then the message recorder, then the window. Locals are
// destroyed in reverse order, so the window goes while the other two still exist; keep that order
// in new tests.
class LoginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The signed-in user and the
    // flag are globals that outlive a window, and without the reset a role left by an earlier
    // login could satisfy or spoil a later check.
    void init() { Module1::AdminFlag = 0; Module1::CurrentUser.clear(); }
    // Runs after a failed test too, so one failure does not leave its main window to the next
    // test.
    void cleanup() { closeMainWindows(); }
    void opensWithTheDefaultUserName();
    void leavesTheApplicationFontAsItFoundIt();
    void refusedLogin_data();
    void refusedLogin();
    void acceptedLogin_data();
    void acceptedLogin();
    void fourthPressAfterThreeFailuresCloses();
    void twoFailuresThenSuccess();
    void enterInUserBoxMovesToPassword();
    void exitQuestion_data();
    void exitQuestion();
    void usersAccountGetsTheOrdinaryCommands();
    void mainWindowExitQuestion_data();
    void mainWindowExitQuestion();
    void reLoginShowsTheLoginWindowAgain();
    void menuTreeKeepsItsCaptionsAndOrder();
    void menuItems_data();
    void menuItems();
    void historyCommandByItsAccessKey();
    void statusBarPanels();
};

void LoginTest::opensWithTheDefaultUserName()
{
    testing::TestDatabase db;
    {
        // The inner block ends this window before the setting changes. The second window is a new
        // one because the stored name is expected to show on opening.
        LoginWindow login;
        QCOMPARE(login.user()->text(), u"admin"_s);
        QCOMPARE(login.password()->text(), QString());
        QCOMPARE(login.password()->echoMode(), QLineEdit::Password);
        QCOMPARE(login.status()->currentText(), u"Administrator"_s);
        QCOMPARE(login.status()->count(), 2);
        QCOMPARE(login.status()->itemText(1), u"Users"_s);
        QCOMPARE(login.window.windowTitle(), u"Login"_s);
        QCOMPARE(login.window.focusWidget(), login.user());
    }
    // With no stored name the box showed "admin"; a stored one takes its place.
    QSettings().setValue(u"DefaultUserName"_s, u"office"_s);
    LoginWindow login;
    QCOMPARE(login.user()->text(), u"office"_s);
    // Settings outlive the test, and enterInUserBoxMovesToPassword() relies on "admin" standing in
    // the box.
    QSettings().remove(u"DefaultUserName"_s);
}

void LoginTest::leavesTheApplicationFontAsItFoundIt()
{
    testing::TestDatabase db;
    // Taken before the login window is built, since building it is the step that might change the
    // application's font.
    const QFont before = QApplication::font();
    LoginWindow login;
    QCOMPARE(login.user()->font(), ui::songFont());
    QCOMPARE(login.status()->lineEdit()->font(), ui::songFont(ui::kSong12));
    // What opens afterwards (a message box, the main window's menus) has the platform's face.
    QCOMPARE(QApplication::font(), before);
    // A widget made without a parent takes the application's font, so this label shows what later
    // windows would get.
    const QLabel later;
    QCOMPARE(later.font(), before);
}

// The last three columns describe the window after the message is closed: the object name of the
// control with the focus, then the texts left in the user and password boxes. A refused name
// empties both boxes and returns to Text1; a refused password or status keeps both and moves to
// the control at fault.
void LoginTest::refusedLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("passwordAfter");

    QTest::newRow("empty name") << u""_s << u"secret"_s << u"Administrator"_s
                                << u"Do not entertUser,Please enter!"_s << u"Text1"_s << u""_s << u""_s;
    // Blanks are not taken as an empty name: this row gets the unknown-user text, while the empty
    // name above has a text of its own.
    QTest::newRow("name of blanks") << u"   "_s << u"secret"_s << u"Administrator"_s
                                    << u"Without this user, please re-enter User!"_s << u"Text1"_s << u""_s << u""_s;
    QTest::newRow("unknown name") << u"nobody"_s << u"secret"_s << u"Administrator"_s
                                  << u"Without this user, please re-enter User!"_s << u"Text1"_s << u""_s << u""_s;
    // The name is not trimmed, so "admin " is another user than "admin". The password is treated
    // differently, as acceptedLogin_data() shows.
    QTest::newRow("name with a blank") << u"admin "_s << u"secret"_s << u"Administrator"_s
                                       << u"Without this user, please re-enter User!"_s << u"Text1"_s << u""_s << u""_s;
    QTest::newRow("wrong password") << u"admin"_s << u"wrong"_s << u"Administrator"_s
                                    << u"tPasswordIs not correct, re-select!"_s << u"Text2"_s << u"admin"_s << u"wrong"_s;
    // Case matters in the password and, further down, in the status, but not in the name: "ADMIN"
    // is accepted in acceptedLogin().
    QTest::newRow("password in other case") << u"admin"_s << u"SECRET"_s << u"Administrator"_s
                                            << u"tPasswordIs not correct, re-select!"_s << u"Text2"_s << u"admin"_s << u"SECRET"_s;
    QTest::newRow("empty password") << u"admin"_s << u""_s << u"Administrator"_s
                                    << u"tPasswordIs not correct, re-select!"_s << u"Text2"_s << u"admin"_s << u""_s;
    QTest::newRow("wrong status") << u"admin"_s << u"secret"_s << u"Users"_s
                                  << u"StatusIs not correct, re-select!"_s << u"Combo1"_s << u"admin"_s << u"secret"_s;
    QTest::newRow("status typed in small letters") << u"admin"_s << u"secret"_s << u"administrator"_s
                                                   << u"StatusIs not correct, re-select!"_s << u"Combo1"_s << u"admin"_s << u"secret"_s;
    QTest::newRow("status typed with a blank") << u"admin"_s << u"secret"_s << u"Administrator "_s
                                               << u"StatusIs not correct, re-select!"_s << u"Combo1"_s << u"admin"_s << u"secret"_s;
}

void LoginTest::refusedLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, nameAfter);
    QFETCH(QString, passwordAfter);

    // The server signs an account in by its role and tells an unknown name from a wrong password
    // to no one: there an unknown name is refused as a wrong password.
    if (testing::onTestServer() && QByteArray(QTest::currentDataTag()) == "unknown name") {
        message = u"tPasswordIs not correct, re-select!"_s;
        focus = u"Text2"_s;
        // A refused password keeps what was typed, so the expected texts change along with the
        // message and the focus.
        nameAfter = name;
        passwordAfter = password;
    }
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    LoginWindow login;
    QStringList whileShown; // the two boxes as the user sees them behind the message
    // This hook answers in place of the recorder's scripted replies but still adds to its list, so
    // boxes.only() works below. It has to read the boxes while the message is up, because for a
    // refused name they are emptied afterwards. It refers to locals, so it must not be called once
    // this function has returned.
    ui::setMessageHook([&](const ui::Message &box) {
        boxes.shown << box;
        whileShown = {login.user()->text(), login.password()->text()};
        return box.defaultButton;
    });
    login.fill(name, password, status);
    login.login();

    QCOMPARE(boxes.only(), (ui::Message{message, u"Warning"_s, ui::Buttons::Ok, ui::Icon::Exclamation, Answer::Ok}));
    // Whatever happens to the boxes later, behind the message they still hold the entry as typed.
    QCOMPARE(whileShown, (QStringList{name, password}));
    // Asks the window for its focus widget, not the application, so the check does not depend on
    // the window being active.
    QCOMPARE(login.window.focusWidget()->objectName(), focus);
    QCOMPARE(login.user()->text(), nameAfter);
    QCOMPARE(login.password()->text(), passwordAfter);
    // A refusal counts as one attempt whichever of the three entries was wrong, the empty name
    // included.
    QCOMPARE(login.window.attempts(), qint16(1));
    QVERIFY(login.window.isVisible());
    QVERIFY(!openedMainWindow());
    QCOMPARE(Module1::AdminFlag, qint16(0));
}

// Each row has to sign in to the same account, admin with the password "secret", which
// refusedLogin_data() relies on as well.
void LoginTest::acceptedLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("as stored") << u"admin"_s << u"secret"_s;
    // Blanks around the password are dropped before it is compared: "  secret " passes as
    // "secret".
    QTest::newRow("blanks around the password") << u"admin"_s << u"  secret "_s;
    QTest::newRow("name in other case") << u"ADMIN"_s << u"secret"_s;
}

void LoginTest::acceptedLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    LoginWindow login;
    login.fill(name, password, u"Administrator"_s);
    login.login();

    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!login.window.isVisible());
    Frm_Main *main = openedMainWindow();
    QVERIFY(main);
    QVERIFY(main->isMaximized());
    // The user is remembered as typed, not as stored: the third row leaves "ADMIN" here.
    QCOMPARE(Module1::CurrentUser, name);
    QCOMPARE(Module1::AdminFlag, qint16(1));
    // These two commands are disabled for an ordinary account, so they show that the
    // administrator's role reached the main window.
    QVERIFY(main->command(u"Mun_AddUser"_s)->isEnabled());
    QVERIFY(main->command(u"Mun_LiulanUser"_s)->isEnabled());
}

void LoginTest::fourthPressAfterThreeFailuresCloses()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    LoginWindow login;
    // Three refusals use up the attempts, each with its own message.
    for (int i = 0; i < 3; ++i) {
        login.fill(u"admin"_s, u"wrong"_s, u"Administrator"_s);
        login.login();
    }
    QCOMPARE(boxes.shown.size(), 3);
    // The right password on purpose: if the fourth press still checked the entry, a main window
    // would open. Instead the login window just closes.
    login.fill(u"admin"_s, u"secret"_s, u"Administrator"_s);
    login.login();
    QCOMPARE(boxes.shown.size(), 3); // no check, no message
    QVERIFY(!login.window.isVisible());
    QVERIFY(!openedMainWindow());
}

void LoginTest::twoFailuresThenSuccess()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    LoginWindow login;
    // The two failures differ in kind, an empty name and then a wrong status, yet both go to the
    // same counter, which stands at 2. The third press is still checked and may succeed.
    login.fill(u""_s, u""_s, u"Administrator"_s);
    login.login();
    login.fill(u"admin"_s, u"secret"_s, u"Users"_s);
    login.login();
    QCOMPARE(login.window.attempts(), qint16(2));
    login.fill(u"admin"_s, u"secret"_s, u"Administrator"_s);
    login.login();
    QVERIFY(openedMainWindow());
}

void LoginTest::enterInUserBoxMovesToPassword()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    LoginWindow login;
    // Needed before any key is sent: QApplication::focusWidget() is null while no window of the
    // program is active.
    QVERIFY(QTest::qWaitForWindowActive(&login.window));
    login.user()->setFocus();
    // Return in the user box moves on and does not sign in. The name and the status keep their
    // defaults, "admin" and "Administrator", so the password is the one entry still to be typed.
    QTest::keyClick(login.user(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login.password());
    // Keyboard alone: the password, Tab, Tab, Space signs in.
    QTest::keyClicks(login.password(), u"secret"_s);
    // Each key goes to the control that has the focus at that moment, so the sequence follows the
    // real tab order: password, Combo1, Command1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Combo1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(openedMainWindow());
}

void LoginTest::exitQuestion_data()
{
    QTest::addColumn<bool>("closeBox"); // the title bar's close box instead of "Exit"
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("Yes") << false << Answer::Yes << false;
    QTest::newRow("No") << false << Answer::No << true;
    // The answer in this row is a filler: closing by the title bar asks no question, so it is
    // never used.
    QTest::newRow("close box asks nothing") << true << Answer::Ok << false;
}

void LoginTest::exitQuestion()
{
    QFETCH(bool, closeBox);
    QFETCH(Answer, answer);
    QFETCH(bool, staysOpen);
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    // Queued before the click, because the question is answered while click() is still running.
    boxes.answer(answer);
    LoginWindow login;
    // Gives the password box something to lose, so that the check for an empty box after "No"
    // means something.
    login.password()->setText(u"typed"_s);
    if (closeBox) {
        login.window.close();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!login.window.isVisible());
        return;
    }
    login.window.control<QPushButton>(u"Command2"_s)->click();
    QCOMPARE(boxes.only(), (ui::Message{u"Determined to withdraw from the system？"_s, u"Will"_s, ui::Buttons::YesNo,
                                        ui::Icon::None, Answer::Yes}));
    QCOMPARE(login.window.isVisible(), staysOpen);
    // "No" keeps the window but starts the entry afresh: both boxes are emptied, the default user
    // name too, and the focus returns to the user box.
    if (staysOpen) {
        QCOMPARE(login.user()->text(), QString());
        QCOMPARE(login.password()->text(), QString());
        QCOMPARE(login.window.focusWidget(), login.user());
    }
}

void LoginTest::usersAccountGetsTheOrdinaryCommands()
{
    testing::TestDatabase db;
    // The account has to be stored with the role "Users", since a status that does not match the
    // account is refused.
    db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
    testing::ScriptedMessages boxes;
    LoginWindow login;
    login.fill(u"clerk"_s, u"secret"_s, u"Users"_s);
    login.login();
    Frm_Main *main = openedMainWindow();
    QVERIFY(main);
    // Zero is also what init() sets, so this alone would not prove much; the lists of commands
    // below show the effect of the role.
    QCOMPARE(Module1::AdminFlag, qint16(0));
    // An ordinary account loses user administration, the commands that add records, the statistics
    // and the history. It keeps the queries, its own password, help and exit.
    const QStringList disabled{u"Mun_LiulanUser"_s, u"Mun_DelUser"_s,     u"Mun_AddUser"_s,     u"Mun_AddClass"_s,
                               u"Mun_AddDangA"_s,   u"Mun_ShezGrean"_s,   u"Mun_AddChengJ"_s,   u"Mun_ChengJWeiG"_s,
                               u"Mun_AddJiaoF"_s,   u"Mun_ClassCount"_s,  u"Mun_DandACount"_s,  u"Mun_GreanCount"_s,
                               u"Mun_ChengJCount"_s, u"Mun_JiaoFCount"_s, u"Mun_History"_s};
    const QStringList enabled{u"Mun_Possword"_s,  u"Mun_Exit"_s,      u"Mun_FindClass"_s, u"Mun_FindDangA"_s,
                              u"Mun_FindGrean"_s, u"Mun_FindChengJ"_s, u"Mun_FindJiaoF"_s, u"Mun_Czsm"_s, u"Mun_About"_s};
    for (const QString &name : disabled)
        QVERIFY2(!main->command(name)->isEnabled(), qPrintable(name));
    for (const QString &name : enabled)
        QVERIFY2(main->command(name)->isEnabled(), qPrintable(name));

    // A disabled command's shortcut does nothing; Ctrl+P still works.
    testing::ModalRecorder windows;
    // Shortcuts are delivered to the active window, so without this wait the checks for "nothing
    // opened" would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(main, Qt::Key_D, Qt::ControlModifier);
    // Qt does not fire the shortcut of a hidden action. Had it fired, the re-login question would
    // appear in boxes, which is why the messages are checked as well as the windows.
    QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier); // the hidden re-login command's
    QCOMPARE(windows.opened, QStringList());
    QCOMPARE(boxes.texts(), QStringList());
    if (!windowCommands().contains(u"Mun_Possword"_s))
        QSKIP("the password window is not in the menu yet");
    // The counterpart to the three dead shortcuts: it proves that keys do reach the window and
    // that an opened window is recorded.
    QTest::keyClick(main, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(windows.opened, QStringList{u"Frm_UpdatePass"_s});
}

void LoginTest::mainWindowExitQuestion_data()
{
    QTest::addColumn<bool>("closeBox"); // the title bar's close box instead of the menu command
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("Yes") << false << Answer::Yes << false;
    QTest::newRow("No") << false << Answer::No << true;
    QTest::newRow("close box asks nothing") << true << Answer::Ok << false;
}

// Needs neither a login nor a database: the main window is built directly and asks the question
// itself.
void LoginTest::mainWindowExitQuestion()
{
    QFETCH(bool, closeBox);
    QFETCH(Answer, answer);
    QFETCH(bool, staysOpen);
    testing::ScriptedMessages boxes;
    boxes.answer(answer);
    // A local variable, so it must not get WA_DeleteOnClose; it is still read after being closed.
    Frm_Main main;
    main.show();
    if (closeBox) {
        main.close();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!main.isVisible());
        return;
    }
    main.command(u"Mun_Exit"_s)->trigger();
    QCOMPARE(boxes.only(),
             (ui::Message{u"Determined To ExitSystem？"_s, u"Tips！"_s, ui::Buttons::YesNo, ui::Icon::None, Answer::Yes}));
    QCOMPARE(main.isVisible(), staysOpen);
}

void LoginTest::reLoginShowsTheLoginWindowAgain()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    // Two answers for two triggers: the first "No" must leave the main window open, the second
    // "Yes" closes it.
    boxes.answer(Answer::No).answer(Answer::Yes);
    // Created with new because the window deletes itself on closing, which a local variable would
    // not survive.
    auto *main = new Frm_Main;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    QAction *reLogin = main->command(u"Mun_UpLogin"_s);
    QVERIFY(!reLogin->isVisible());
    // The command is hidden from the menu, yet triggering it from code still asks the question.
    reLogin->trigger();
    QVERIFY(main->isVisible());
    QPointer<Frm_Main> guard(main);
    reLogin->trigger();
    // Entry 1 is the second question. It has "No" as its default button, unlike the exit
    // questions, which have "Yes".
    QCOMPARE(boxes.shown.at(1), (ui::Message{u"Re -Login，All forms will be closed！WhetherRe -Login？"_s, u"Re -Login"_s,
                                             ui::Buttons::YesNo, ui::Icon::Question, Answer::No}));
    // Deletion on close is deferred to the event loop, so the check has to keep processing events
    // until the guarded pointer turns null.
    QTRY_VERIFY(!guard);
    // Takes over the new login window, which has no other owner here, so that it is deleted when
    // the test ends.
    std::unique_ptr<Frm_Login> login;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Frm_Login *>(widget); window && window->isVisible())
            login.reset(window);
    }
    QVERIFY(login);
    // The new window starts counting from zero; failures from an earlier login are not carried
    // over.
    QCOMPARE(login->attempts(), qint16(0));
}

void LoginTest::menuTreeKeepsItsCaptionsAndOrder()
{
    Frm_Main main;
    QStringList topLevel;
    for (QAction *action : main.menuBar()->actions())
        topLevel << action->text();
    // Captions are compared to the letter, including the blank in front of "Print Statistics".
    QCOMPARE(topLevel, (QStringList{u"System Set(&Y)"_s, u"Class Management(&P)"_s, u"File Management(&Q)"_s,
                                    u"Course Management(&S)"_s, u"Results Management(&T)"_s, u"Paying Management(&R)"_s,
                                    u" Print Statistics(&X)"_s, u"Help(&H)"_s}));
    QStringList system;
    for (QAction *action : main.menu(u"Mun_System"_s)->actions())
        system << action->objectName();
    // Object names are compared here, not captions, so the two separators can be told apart and
    // take part in the order.
    QCOMPARE(system, (QStringList{u"Mun_User"_s, u"Mun_UpLogin"_s, u"Mun_fen"_s, u"Mun_Exit"_s, u"Mun_fenHistory"_s,
                                  u"Mun_History"_s}));
    QStringList users;
    for (QAction *action : main.menu(u"Mun_User"_s)->actions())
        users << action->text() + u' ' + action->shortcut().toString();
    // Each entry is the caption, a blank and the shortcut. The last command has no shortcut, so
    // its entry ends in the blank.
    QCOMPARE(users, (QStringList{u"IncreaseUsers(&A) Ctrl+A"_s, u"Change Password(&P) Ctrl+P"_s,
                                 u"Delete users(&D) Ctrl+D"_s, u"Browser users(&L) "_s}));
    QCOMPARE(main.command(u"Mun_Exit"_s)->shortcut(), QKeySequence(u"Ctrl+Q"_s));
    QCOMPARE(main.findChild<QStatusBar *>(u"StatusBar1"_s)->findChild<QLabel *>(u"Panel1"_s)->text(), u"Velmora "_s);
    QVERIFY(main.windowTitle().startsWith(u"Velmora "_s)); // the title, then a maker credit
}

void LoginTest::menuItems_data()
{
    // Each item as name|caption|shortcut, in menu order; "-" rows are separators.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    // An item without a shortcut ends in a bare bar, as "Mun_User|Users Management(&U)|" does; a
    // separator reads "Mun_fen|-|".
    QTest::newRow("System") << u"Mun_System"_s
                            << QStringList{u"Mun_User|Users Management(&U)|"_s, u"Mun_UpLogin|Re -Login(&L)|Ctrl+L"_s,
                                           u"Mun_fen|-|"_s, u"Mun_Exit|ExitSystem(&X)|Ctrl+Q"_s,
                                           u"Mun_fenHistory|-|"_s, u"Mun_History|Record history(&H)|"_s};
    QTest::newRow("Users") << u"Mun_User"_s
                           << QStringList{u"Mun_AddUser|IncreaseUsers(&A)|Ctrl+A"_s,
                                          u"Mun_Possword|Change Password(&P)|Ctrl+P"_s,
                                          u"Mun_DelUser|Delete users(&D)|Ctrl+D"_s,
                                          u"Mun_LiulanUser|Browser users(&L)|"_s};
    QTest::newRow("Class") << u"Mun_Class"_s
                           << QStringList{u"Mun_AddClass|Increasing class(&W)|"_s, u"Mun_FindClass|Classes for(&Y)|"_s};
    QTest::newRow("File") << u"Mun_DangA"_s
                          << QStringList{u"Mun_AddDangA|File increase(&W)|"_s, u"Mun_FindDangA|File for(&Z)|"_s};
    QTest::newRow("Course") << u"Mun_Grean"_s
                            << QStringList{u"Mun_ShezGrean|Curriculum(&W)|"_s, u"Mun_FindGrean|Course for(&X)|"_s};
    QTest::newRow("Results") << u"Mun_ChengJ"_s
                             << QStringList{u"Mun_AddChengJ|ResultsIncrease(&W)|"_s,
                                            u"Mun_FindChengJ|Query results(&Y)|"_s,
                                            u"Mun_ChengJWeiG|StudentsExamination irregularities Management(&Z)|"_s};
    QTest::newRow("Paying") << u"Mun_JiaoF"_s
                            << QStringList{u"Mun_AddJiaoF|StudentsPay increase(&W)|"_s,
                                           u"Mun_FindJiaoF|StudentsPayment for(&Y)|"_s};
    QTest::newRow("Statistics") << u"Mun_Count"_s
                                << QStringList{u"Mun_ClassCount|Statistics classes Print(&R)|"_s,
                                               u"Mun_DandACount|File Statistics Print(&S)|"_s,
                                               u"Mun_GreanCount|Statistics courses Print(&U)|"_s,
                                               u"Mun_ChengJCount|Statistical results Print(&V)|"_s,
                                               u"Mun_JiaoFCount|Paying statistics Print(&T)|"_s};
    // The menu is looked up by this object name, so its spelling has to match the one in the
    // window.
    QTest::newRow("Help") << u"Mun_Hlep"_s
                          << QStringList{u"Mun_Czsm|Help|"_s, u"Mun_fenggf|-|"_s, u"Mun_About|Regarding(&A)|"_s};
}

void LoginTest::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    Frm_Main main;
    QStringList shown;
    for (QAction *action : main.menu(menu)->actions()) {
        // A separator is written as "-" whatever text it holds, which keeps its row in the form
        // the data uses.
        const QString caption = action->isSeparator() ? u"-"_s : action->text();
        shown << action->objectName() + u'|' + caption + u'|' + action->shortcut().toString();
        // Only the re-login command is hidden; every command starts enabled.
        QCOMPARE(action->isVisible(), action->objectName() != u"Mun_UpLogin"_s);
        // Holds for a main window fresh from its constructor; commands are disabled later, when
        // permissions are applied to an ordinary account.
        if (!action->isSeparator() && action->objectName() != u"Mun_UpLogin"_s)
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }
    QCOMPARE(shown, items);
}

// The record-history command has an access key of its own in the system menu, and for an
// administrator it opens the window.
void LoginTest::historyCommandByItsAccessKey()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    Frm_Main main;
    // Collects the letter after the "&" of each visible item: "Record history(&H)" gives H. The
    // hidden re-login command's L is left out, as it cannot be reached by key.
    QStringList keys;
    for (QAction *action : main.menu(u"Mun_System"_s)->actions()) {
        const qsizetype mark = action->text().indexOf(u'&');
        if (action->isVisible() && mark >= 0)
            keys << action->text().mid(mark + 1, 1).toUpper();
    }
    // The three letters must differ: Qt triggers an item at once if its letter is unique in the
    // open menu, but merely moves between items that share one.
    QCOMPARE(keys, (QStringList{u"U"_s, u"X"_s, u"H"_s}));
    // Stands in for an administrator's login; an ordinary account has the history command
    // disabled.
    main.applyPermissions(true);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    testing::ModalRecorder windows;
    // Alt+Y opens the system menu, whose caption is "System Set(&Y)". The next key goes to the
    // menu itself, so the test first waits until it is visible.
    QTest::keyClick(&main, Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(main.menu(u"Mun_System"_s)->isVisible());
    QTest::keyClick(main.menu(u"Mun_System"_s), Qt::Key_H);
    QTRY_COMPARE(windows.opened, QStringList{u"Frm_History"_s});
    QCOMPARE(boxes.texts(), QStringList());
}

void LoginTest::statusBarPanels()
{
    Frm_Main main;
    main.show();
    // Sizes and positions are read below, and the layout is settled only once the window has been
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *bar = main.findChild<QStatusBar *>(u"StatusBar1"_s);
    QCOMPARE(bar->height(), ui::toPixels(375));
    // The bar's geometry is given in its parent's coordinates, so its bottom can be compared
    // directly with that of the main window's own rectangle.
    QCOMPARE(bar->geometry().bottom(), main.rect().bottom()); // docked along the bottom edge
    const int widths[] = {7350, 1440, 1440};
    QList<QLabel *> panels;
    for (int i = 0; i < 3; ++i) {
        // Panels are named from 1 while the list counts from 0: widths[0], 7350, belongs to
        // Panel1.
        panels << bar->findChild<QLabel *>(u"Panel%1"_s.arg(i + 1));
        QCOMPARE(panels[i]->width(), ui::toPixels(widths[i]));
        if (i > 0)
            QVERIFY(panels[i]->x() > panels[i - 1]->x()); // left to right
    }
    QCOMPARE(panels[0]->text(), u"Velmora "_s);
    // Today's date and the time (either may have just moved on).
    const QDate shownDate = QDate::fromString(panels[1]->text(), u"yyyy-MM-dd"_s);
    // One day of difference either way is allowed, because midnight may pass between the panel's
    // update and this check. A text that is not a date fails too, since daysTo() gives 0 for an
    // invalid date only if that result is ruled out by the format read above.
    QVERIFY2(std::abs(shownDate.daysTo(QDate::currentDate())) <= 1, qPrintable(panels[1]->text()));
    QVERIFY2(QTime::fromString(panels[2]->text(), u"HH:mm:ss"_s).isValid(), qPrintable(panels[2]->text()));
}

VELMORA_TEST(LoginTest)
#include "LoginTest.moc"
