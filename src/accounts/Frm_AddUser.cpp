/*
 * Builds the account form from a table of controls and, on the first button, turns what was typed
 * into a new account. Input passes through checks in a fixed order: all boxes filled, name still
 * free, both passwords equal. Only then does the account store write it. A refusal or database
 * error leaves the typed text in place for correction, while success empties the form for the next
 * account.
 */
#include "accounts/Frm_AddUser.h"

#include "accounts/Accounts.h"
#include "store/AccountStore.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/KeyedWrites.h"
#include "store/RecordStatements.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    // Built on the first call and kept for the program's life, so the returned span stays valid.
    // Combo1 takes its entries from the Status column of the accounts kind, so a new status is
    // added there and not here.
    static const ui::ControlDef table[] = {
        {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"User："_s, .box = {720, 720, 855, 255}},
        {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {2760, 720, 1815, 375}},
        {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Password："_s, .box = {720, 1320, 855, 255}},
        {.name = u"Text2"_s, .kind = Kind::PasswordBox, .box = {2760, 1320, 1815, 375}},
        {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Confirmation Password："_s, .box = {240, 1920, 2415, 210}},
        {.name = u"Text3"_s, .kind = Kind::PasswordBox, .box = {2760, 1920, 1815, 375}},
        {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Status："_s, .box = {600, 2520, 735, 255}},
        {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {2760, 2520, 1815, 330},
         .items = store::kinds::accounts().column(u"Status"_s)->choices},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Determined"_s, .box = {840, 3240, 1215, 495}},
        {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {3000, 3240, 1215, 495}},
    };
    return table;
}

} // namespace

Frm_AddUser::Frm_AddUser(QWidget *parent)
    : ui::Window(u"Frm_AddUser"_s, u"IncreaseUsers"_s, {5085, 3975}, parent)
{
    // The controls must exist before the lookups by name below, and those names must match the
    // table's.
    ui::buildControls(this, controlTable());
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &Frm_AddUser::addAccount);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::close);
    control(u"Text1"_s)->setFocus();
}

void Frm_AddUser::addAccount()
{
    const QString typedName = ui::textOf(control(u"Text1"_s));
    const QString typedStatus = ui::textOf(control(u"Combo1"_s));
    const QString name = store::trimBlanks(typedName);
    QString password = store::trimBlanks(ui::textOf(control(u"Text2"_s)));
    QString confirmation = store::trimBlanks(ui::textOf(control(u"Text3"_s)));
    // Set up before the first check, so each return below, refusal or success, wipes both local
    // password copies. The captures are by reference, so the strings themselves are overwritten.
    const auto wipeCopies = qScopeGuard([&] {
        store::password::wipe(password);
        store::password::wipe(confirmation);
    });

    // Name and passwords are tested after trimming, so a box holding only blanks counts as not
    // filled in.
    if (name.isEmpty() || password.isEmpty() || confirmation.isEmpty() || store::isBlankText(typedStatus)) {
        accounts::warn(this, u"Please fill in Complete All the information！"_s);
        control(u"Text1"_s)->setFocus();
        return;
    }

    store::Connection connection;
    // Names are compared without their surrounding blanks on both sides, so " anna" and "Anna"
    // are the same account; the expression index on the trimmed tUser serves this test.
    const auto taken = connection.exists(store::records::duplicateTest(store::kinds::accounts(), {typedName}));
    // Two separate answers: a result without a value means the database failed, while the value
    // inside says whether the name is in use.
    if (!taken) {
        ui::databaseError(this, taken.reason());
        return;
    }
    if (*taken) {
        control(u"Text1"_s)->setFocus();
        accounts::warn(this, u"tUser Already exists，Please use the other tUser！"_s);
        return;
    }
    // Both sides are already trimmed, so "abc " and "abc" agree, but "Abc" and "abc" don't. A name
    // in use is reported before a mismatch.
    if (confirmation != password) {
        accounts::warn(this, u"Enter the two tPasswordDifferent！"_s);
        control(u"Text3"_s)->setFocus();
        return;
    }

    // Name and status are stored as typed; only the password is trimmed. The test is made again
    // with the write: another seat may have added the name since the test above.
    const auto added = store::accountStore().add(connection, typedName, password, typedStatus);
    if (!added) {
        ui::databaseError(this, added.reason());
        return;
    }
    // False here means that the store found the name in use at the moment of writing and added
    // nothing, hence the same message as above.
    if (!*added) {
        control(u"Text1"_s)->setFocus();
        accounts::warn(this, u"tUser Already exists，Please use the other tUser！"_s);
        return;
    }
    ui::inform(this, u"LoginSuccess！"_s, u"Tips"_s);
    // Reached only after a successful write. The window stays open with the focus on the name box,
    // ready for another account.
    clearBoxes();
}

void Frm_AddUser::clearBoxes()
{
    for (const QString &name : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Combo1"_s})
        ui::clear(control(name));
    control(u"Text1"_s)->setFocus();
}
