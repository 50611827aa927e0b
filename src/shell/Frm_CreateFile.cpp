/*
 * Asks for an administrator name and a password typed twice, then creates the database file with
 * that account. createFile() checks the name, then the password, then the repetition, and stops at
 * the first problem with a warning, leaving the window open for another try. Only success stores
 * the name as the sign-in default and accepts the dialog. Typed passwords exist both in the boxes
 * and in local copies, and each is cleared by its own means: clearPasswords() for the boxes, a
 * scope guard for the copies.
 */
#include "shell/Frm_CreateFile.h"

#include "store/Blanks.h"
#include "store/Database.h"
#include "store/FirstFile.h"
#include "store/Password.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

const QString kIntroduction =
    u"There is no database file yet. Velmora creates a new, empty one for the office's records, with "
    "its first administrator. The password needs at least %1 characters."_s.arg(store::kLeastPasswordLength);

// The boxes first, in the order they are filled; the file's place last, read but not a Tab stop.
const ui::ControlDef kControls[] = {
    {.name = u"Label1"_s, .kind = Kind::Label, .caption = kIntroduction, .box = {240, 240, 6360, 735}},
    {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Administrator："_s, .box = {240, 1680, 2175, 255}},
    {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {2520, 1680, 4080, 375}},
    {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Password："_s, .box = {240, 2280, 2175, 255}},
    {.name = u"Text2"_s, .kind = Kind::PasswordBox, .box = {2520, 2280, 4080, 375}},
    {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Repeat the password："_s, .box = {240, 2880, 2175, 255}},
    {.name = u"Text3"_s, .kind = Kind::PasswordBox, .box = {2520, 2880, 4080, 375}},
    {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Create"_s, .box = {1440, 3600, 1215, 495}},
    {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Cancel"_s, .box = {4080, 3600, 1215, 495}},
    {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"New file："_s, .box = {240, 1080, 2175, 255}},
    {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {2520, 1080, 4080, 375}},
};

void warn(QWidget *window, const QString &text) { ui::inform(window, text, u"Warning"_s, ui::Icon::Exclamation); }

} // namespace

Frm_CreateFile::Frm_CreateFile(QWidget *parent)
    : ui::Window(u"Frm_CreateFile"_s, u"New database file"_s, {6840, 4380}, parent)
{
    ui::buildControls(this, kControls);
    auto *file = control<QLineEdit>(u"Text4"_s);
    file->setText(store::databasePath());
    file->setReadOnly(true);
    // Clicking still gives focus, so a long path can be selected and scrolled, while Tab passes
    // the box by. The cursor at position 0 below shows the path from its beginning.
    file->setFocusPolicy(Qt::ClickFocus);
    file->setCursorPosition(0);
    control(u"Text2"_s)->setAccessibleDescription(
        u"At least %1 characters"_s.arg(store::kLeastPasswordLength));
    control<QLineEdit>(u"Text1"_s)->setText(u"admin"_s);
    auto *create = control<QPushButton>(u"Command1"_s);
    auto *cancel = control<QPushButton>(u"Command2"_s);
    connect(create, &QPushButton::clicked, this, &Frm_CreateFile::createFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
    // Closed without a file (Cancel, Esc, the close box): the typed passwords go with it.
    connect(this, &QDialog::rejected, this, &Frm_CreateFile::clearPasswords);
    control(u"Text1"_s)->setFocus();
}

void Frm_CreateFile::createFile()
{
    const QString name = ui::textOf(control(u"Text1"_s));
    QString password = store::trimBlanks(ui::textOf(control(u"Text2"_s)));
    QString repeated = store::trimBlanks(ui::textOf(control(u"Text3"_s)));
    // Runs on each return below, the failing ones included. It is declared after the two strings
    // and captures them by reference, so it is destroyed before them and still finds them alive.
    const auto wipeCopies = qScopeGuard([&] {
        store::password::wipe(password);
        store::password::wipe(repeated);
    });

    // A bad name leaves both password boxes filled, since only the name has to be typed again.
    if (const QString problem = store::administratorNameProblem(name); !problem.isEmpty()) {
        warn(this, problem);
        control(u"Text1"_s)->setFocus();
        return;
    }
    QString problem = store::newPasswordProblem(password);
    // The comparison waits until the password itself is acceptable, so a password that breaks the
    // rules gets that message and not the one about differing entries.
    if (problem.isEmpty() && password != repeated)
        problem = u"The two passwords differ. Type the same password in both boxes."_s;
    if (!problem.isEmpty()) {
        warn(this, problem);
        clearPasswords();
        control(u"Text2"_s)->setFocus();
        return;
    }
    const QString file = store::databasePath();
    // On failure the boxes keep their contents, so the person can press Create again once the
    // cause is removed.
    if (const auto created = store::createFirstFile(file, name, password); !created) {
        warn(this, u"%1\nNo database file was created."_s.arg(created.reason()));
        return;
    }
    // Needed here because accept() does not emit rejected(), so the connection made in the
    // constructor would not clear the boxes. It also comes before the message, which would
    // otherwise stand open over filled password boxes.
    clearPasswords();
    // The sign-in window offers the name just chosen.
    if (QSettings settings; settings.value(u"DefaultUserName"_s, u"admin"_s).toString() != name)
        settings.setValue(u"DefaultUserName"_s, name);
    ui::inform(this, u"Created %1 with the administrator account \"%2\". Sign in with that name and its "
                     "password."_s.arg(file, name));
    accept();
}

// Serves both as the slot for a rejected dialog and as a step of createFile(). It touches the
// boxes only, not the strings already read from them.
void Frm_CreateFile::clearPasswords()
{
    for (const QString &box : {u"Text2"_s, u"Text3"_s})
        ui::clear(control(box));
}
