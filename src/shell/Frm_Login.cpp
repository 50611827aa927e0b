/*
 * Signs a person in and hands over to the main window. The constructor builds the controls from
 * one table and connects the two buttons. login() then checks the attempt count, the name, the
 * password, the chosen status and a forced password change, in that order, and stops at the first
 * one that does not pass. An empty or unknown name, a wrong password or a wrong status goes
 * through fail(), which counts it in m_attempts. When all have passed, signIn() records the user
 * and swaps the windows.
 */
#include "shell/Frm_Login.h"

#include "accounts/Frm_UpdatePass.h"
#include "shell/Frm_Main.h"
#include "store/Module1.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/AccountStore.h"
#include "store/Password.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    // Static, so the table is built once and the span handed out stays valid after the call.
    // Combo1 takes its items from the Status column of the accounts kind, and login() compares the
    // picked text with the stored status.
    static const ui::ControlDef table[] = {
        {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"User："_s, .box = {1080, 480, 855, 255}},
        {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Password："_s, .box = {960, 1080, 735, 255}},
        {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Status："_s, .box = {960, 1680, 735, 255}},
        {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {2040, 480, 1695, 375}},
        {.name = u"Text2"_s, .kind = Kind::PasswordBox, .box = {2040, 1080, 1695, 375}},
        {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {2040, 1680, 1695, 360}, .font = ui::kSong12,
         .items = store::kinds::accounts().column(u"Status"_s)->choices},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Login"_s, .box = {840, 2520, 1215, 495}},
        {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {3240, 2520, 1215, 495}},
    };
    return table;
}

const QString kWarning = u"Warning"_s;

} // namespace

Frm_Login::Frm_Login(QWidget *parent)
    : ui::Window(u"Frm_Login"_s, u"Login"_s, {5295, 3225}, parent)
{
    // The window the program opens with shows only the Song face, and is made in it (its own
    // font too, which its controls start from): the platform's face is not loaded before it opens.
    setFont(ui::songFont());
    {
        // The inner braces end songFace as soon as the controls are made.
        const ui::ApplicationFontWhileMaking songFace(font());
        ui::buildControls(this, controlTable());
    }
    auto *user = control<QLineEdit>(u"Text1"_s);
    user->setText(QSettings().value(u"DefaultUserName"_s, u"admin"_s).toString());
    // The filter watches the name box alone, so Enter in the other controls keeps its usual
    // effect.
    user->installEventFilter(this);
    ui::setTextOf(control(u"Combo1"_s), u"Administrator"_s);
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &Frm_Login::login);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &Frm_Login::exit);
    user->setFocus();
}

bool Frm_Login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true consumes
        // the press, so it moves on to the password and does nothing else.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            control(u"Text2"_s)->setFocus();
            return true;
        }
    }
    return ui::Window::eventFilter(watched, event);
}

void Frm_Login::login()
{
    // Tested before anything is looked up: after three failures the fourth click closes the
    // window, even if the password is now right.
    if (m_attempts == 3) {
        close();
        return;
    }
    auto *user = control<QLineEdit>(u"Text1"_s);
    auto *password = control<QLineEdit>(u"Text2"_s);
    auto *status = control<QComboBox>(u"Combo1"_s);

    if (user->text().isEmpty()) {
        fail(u"Do not entertUser,Please enter!"_s, user, {password});
        return;
    }

    const auto account = store::accountStore().signIn(user->text(), password->text());
    // A store failure is not the person's mistake, so it is shown without counting an attempt.
    if (!account) {
        ui::databaseError(this, account.reason());
        return;
    }
    if (account->outcome == store::SignIn::Outcome::NoSuchAccount) {
        fail(u"Without this user, please re-enter User!"_s, user, {user, password});
        return;
    }
    if (account->outcome == store::SignIn::Outcome::WrongPassword) {
        fail(u"tPasswordIs not correct, re-select!"_s, password);
        return;
    }
    // The status is compared only after the password was accepted, so a wrong password is reported
    // first. A mismatch leaves both boxes filled, and only the status has to be picked again.
    const QString storedStatus = account->status;
    if (status->currentText() != storedStatus) {
        fail(u"StatusIs not correct, re-select!"_s, status);
        return;
    }
    // Declining the new password ends the sign-in here without counting an attempt.
    if (account->mustChange && !chooseNewPassword(user->text()))
        return;
    signIn(storedStatus);
}

void Frm_Login::fail(const QString &text, QWidget *focus, std::initializer_list<QLineEdit *> cleared)
{
    // The boxes still show what was typed while the message is up; they are emptied after it.
    ui::inform(this, text, kWarning, ui::Icon::Exclamation);
    focus->setFocus();
    for (QLineEdit *box : cleared)
        ui::clear(box);
    ++m_attempts;
}

void Frm_Login::signIn(const QString &status)
{
    // The user and the flag are set before Frm_Main is constructed, so they already hold for this
    // person when it is built.
    Module1::CurrentUser = control<QLineEdit>(u"Text1"_s)->text();
    const bool administrator = status == u"Administrator"_s;
    Module1::AdminFlag = administrator ? 1 : 0;
    // The main window is shown before this one closes, so the application never has no window.
    auto *main = new Frm_Main;
    // It has no parent to delete it, so it deletes itself on closing.
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->applyPermissions(administrator);
    main->showMaximisedOnScreen();
    close();
}

bool Frm_Login::chooseNewPassword(const QString &name)
{
    ui::inform(this,
               u"The password you signed in with was given for the first sign-in only. Choose a password of your "
               "own now: type the password you signed in with as OldPassword, then your new password twice, and "
               "press Laws."_s,
               u"Tips"_s);
    {
        Frm_UpdatePass change(this, name);
        ui::showModal(change);
    }
    // The store is asked again after the window has gone, because closing that window does not
    // tell whether a password was chosen.
    const auto still = store::accountStore().mustChangePassword();
    if (!still) {
        ui::databaseError(this, still.reason());
        return false;
    }
    if (*still) {
        ui::inform(this, u"No new password was chosen, so you are not signed in. Sign in again with the same password."_s,
                   kWarning, ui::Icon::Exclamation);
        control(u"Text2"_s)->setFocus();
        return false;
    }
    return true;
}

void Frm_Login::exit()
{
    if (ui::askYesNo(this, u"Determined to withdraw from the system？"_s, u"Will"_s)) {
        close();
        return;
    }
    // Answering No starts the entry afresh, but m_attempts keeps its count.
    ui::clear(control(u"Text1"_s));
    ui::clear(control(u"Text2"_s));
    control(u"Text1"_s)->setFocus();
}
