/*
 * Lets a user pick an account, type its current password and give the new one twice. The
 * constructor builds the controls, makes room for the captions, fills the account list and then
 * blanks the boxes. The Laws button runs changePassword, which compares the two new passwords,
 * looks the account up and hands the old and new passwords to the account store, over one
 * connection. Each refusal or database failure ends that run with a message, and only a completed
 * change clears the boxes.
 */
#include "accounts/Frm_UpdatePass.h"

#include "store/Engine.h"
#include "accounts/Accounts.h"
#include "store/AccountStore.h"
#include "store/Database.h"
#include "store/Password.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    static const ui::ControlDef table[] = {
        {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"tUser："_s, .box = {1080, 720, 975, 255}},
        {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1920, 720, 1815, 360}, .font = ui::kSong12},
        {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"OldPassword："_s, .box = {1080, 1320, 975, 255}},
        {.name = u"Text2"_s, .kind = Kind::PasswordBox, .box = {1920, 1320, 1815, 375}},
        {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"New Password："_s, .box = {1080, 1920, 975, 255}},
        {.name = u"Text3"_s, .kind = Kind::PasswordBox, .box = {1920, 1920, 1815, 375}},
        {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"DeterminedtPassword："_s, .box = {840, 2520, 1215, 255}},
        {.name = u"Text4"_s, .kind = Kind::PasswordBox, .box = {1920, 2520, 1815, 375}},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {1080, 3240, 1215, 495}},
        {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {3360, 3240, 1215, 495}},
    };
    return table;
}

// Pairs of a caption and the box it names.
const std::pair<QString, QString> kCaptions[] = {
    {u"Label1"_s, u"Combo1"_s}, {u"Label2"_s, u"Text2"_s}, {u"Label3"_s, u"Text3"_s}, {u"Label4"_s, u"Text4"_s}};

// In the Song face these captions are wider than the room left before their boxes: each caption
// ends just before its box, and the boxes move right as far as the widest caption needs.
void placeCaptionsBeforeBoxes(ui::Window *window)
{
    const int gap = ui::toPixels(75);
    int widest = 0;
    // A first pass over all the captions is needed because the boxes share one left edge, which
    // depends on the widest of them.
    for (const auto &[label, box] : kCaptions)
        widest = std::max(widest, window->control(label)->sizeHint().width());
    // Combo1 stands for all four boxes, which share the left edge 1920 in the table. The max means
    // boxes move right or stay, never left. If 15 twips made a pixel, the edge would be 128, the
    // margin 16 and the gap 5: a widest caption of 130 gives 16 + 130 + 5 = 151, so the boxes move
    // to 151, while one of 90 gives 111 and they stay at 128.
    const int boxLeft = std::max(window->control(kCaptions[0].second)->x(), ui::toPixels(240) + widest + gap);
    for (const auto &[labelName, boxName] : kCaptions) {
        auto *label = window->control<QLabel>(labelName);
        QWidget *box = window->control(boxName);
        box->move(boxLeft, box->y());
        const int width = label->sizeHint().width();
        // Right-aligns the caption against the gap. With the edge at 151 and a gap of 5, a caption
        // 60 wide starts at 86 and ends at 146.
        label->setGeometry(boxLeft - gap - width, label->y(), width, label->height());
    }
}

} // namespace

Frm_UpdatePass::Frm_UpdatePass(QWidget *parent)
    : ui::Window(u"Frm_UpdatePass"_s, u"Change Password"_s, {5760, 3930}, parent)
{
    ui::buildControls(this, controlTable());
    placeCaptionsBeforeBoxes(this);
    auto *names = control<QComboBox>(u"Combo1"_s);
    // When no accounts can be read the list simply stays empty and the window is still built.
    if (const auto accounts = accounts::readAccounts(this)) {
        for (const accounts::Account &account : *accounts)
            names->addItem(account.name);
    }
    // Has to follow the filling: a QComboBox makes the first item it receives current, which would
    // leave an account chosen before the user picks one.
    clearBoxes();
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &Frm_UpdatePass::changePassword);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::close);
}

Frm_UpdatePass::Frm_UpdatePass(QWidget *parent, const QString &name)
    : Frm_UpdatePass(parent)
{
    // The delegated constructor has already cleared the boxes, so the name must be set after it
    // and not before.
    ui::setTextOf(control(u"Combo1"_s), name);
    control(u"Text2"_s)->setFocus();
}

void Frm_UpdatePass::changePassword()
{
    // Kept untrimmed, unlike the passwords, because the exact match among the found rows further
    // down compares it with the name as stored.
    const QString typedName = ui::textOf(control(u"Combo1"_s));
    QString oldPassword = store::trimBlanks(ui::textOf(control(u"Text2"_s)));
    QString newPassword = store::trimBlanks(ui::textOf(control(u"Text3"_s)));
    QString confirmation = store::trimBlanks(ui::textOf(control(u"Text4"_s)));
    // Runs on every return below, early ones included. It is declared after the three strings, so
    // it is destroyed before them and still finds them alive.
    const auto wipeCopies = qScopeGuard([&] {
        for (QString *typed : {&oldPassword, &newPassword, &confirmation})
            store::password::wipe(*typed);
    });

    // No box is required: an empty new password with an empty confirmation is a password too.
    if (confirmation != newPassword) {
        accounts::warn(this, u"Enter the two tPasswordInconsistent，Please enter！"_s);
        control(u"Text2"_s)->setFocus();
        return;
    }

    store::Connection connection;
    // The list shows names as stored, some perhaps with surrounding blanks: both sides are
    // compared trimmed, so a name chosen from the list always finds its account.
    const auto found = connection.select(
        {u"select %1, tUser from Profile where %2 order by %1"_s.arg(
             store::sql::rowId(), store::sql::caseBlindEquals(store::sql::trimmed(u"tUser"_s))),
         {store::trimBlanks(typedName)}});
    // A failed query is told apart from one that ran and found nothing, which is handled next.
    if (!found) {
        ui::databaseError(this, found.reason());
        return;
    }
    if (found->rows.isEmpty()) {
        accounts::warn(this, u"tUserDoes not exist，请核实后输入！"_s);
        return;
    }
    // Older files may hold names that differ only by blanks or case: the one chosen exactly wins.
    QVariantList account = found->rows.first();
    // With "Ann" and "ann" both stored, typing "ann" matches both rows and this loop picks the
    // second spelling; typing "ANN" equals neither, so the first row by row id stays chosen.
    for (const QVariantList &row : found->rows) {
        if (row.value(1).toString() == typedName) {
            account = row;
            break;
        }
    }
    // The row id and the stored spelling identify the account from here on, not what was typed.
    // The result has two layers: a false result is a database failure, a true one holds the
    // outcome tested below.
    const auto changed = store::accountStore().changePassword(connection, account.value(0), account.value(1).toString(),
                                                              oldPassword, newPassword);
    if (!changed) {
        ui::databaseError(this, changed.reason());
        return;
    }
    if (*changed == store::PasswordChange::WrongOldPassword) {
        accounts::warn(this, u"你输入的OldPassword不正确，Please enter！"_s);
        control(u"Text2"_s)->setFocus();
        return;
    }
    // Can be reported even though the select found a row, so it gets the same message as an empty
    // select.
    if (*changed == store::PasswordChange::NoSuchAccount) {
        accounts::warn(this, u"tUserDoes not exist，请核实后输入！"_s);
        return;
    }
    ui::inform(this, u"tPasswordLawsSuccess！"_s, u"Congratulations"_s);
    clearBoxes();
}

void Frm_UpdatePass::clearBoxes()
{
    for (const QString &name : {u"Combo1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s})
        ui::clear(control(name));
}
