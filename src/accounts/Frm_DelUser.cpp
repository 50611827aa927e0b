#include "accounts/Frm_DelUser.h"

#include "store/Engine.h"
#include "accounts/Accounts.h"
#include "store/AccountStore.h"
#include "store/Database.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    static const ui::ControlDef table[] = {
        {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"tUser："_s, .box = {360, 240, 855, 255}},
        {.name = u"List1"_s, .kind = Kind::ListBox, .box = {1200, 360, 1455, 3420}},
        {.name = u"Label2"_s, .kind = Kind::Label,
         .caption = u"RemoveTips: Select the Users To Remove button and then Determined"_s,
         .box = {3000, 600, 1455, 1335}, .font = ui::kSong9},
        {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {3120, 2160, 1215, 495}},
        {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {3120, 3120, 1215, 495}},
    };
    return table;
}

// Each entry remembers the row it was read from, so a removal touches that account only.
constexpr int kRowRole = Qt::UserRole;

const QString kAdministrator = u"Administrator"_s;

} // namespace

Frm_DelUser::Frm_DelUser(QWidget *parent)
    : ui::Window(u"Frm_DelUser"_s, u"Delete users"_s, {4815, 4275}, parent)
{
    ui::buildControls(this, controlTable());
    // The tip wraps within its own box.
    auto *tips = control<QLabel>(u"Label2"_s);
    tips->setWordWrap(true);
    tips->setGeometry(ui::toPixels(controlTable()[2].box));
    tips->setStyleSheet(u"color: blue"_s);
    control<QLabel>(u"Label1"_s)->setStyleSheet(u"color: black"_s);

    auto *list = control<QListWidget>(u"List1"_s);
    if (const auto accounts = accounts::readAccounts(this)) {
        for (const accounts::Account &account : *accounts) {
            auto *entry = new QListWidgetItem(account.name, list);
            entry->setData(kRowRole, account.row);
        }
    }
    // No entry is current until one is chosen: a list that takes the focus would otherwise make
    // its first entry current without choosing it, and the first Down would choose the second.
    list->setCurrentIndex(QModelIndex());
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &Frm_DelUser::removeChosen);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::close);
}

void Frm_DelUser::removeChosen()
{
    auto *list = control<QListWidget>(u"List1"_s);
    QListWidgetItem *entry = list->currentItem();
    if (!entry || !entry->isSelected()) {
        accounts::warn(this, u"Please entertUser！"_s);
        return;
    }
    const QVariant row = entry->data(kRowRole);
    const QString name = entry->text();

    store::Connection connection;
    // The office must keep one account that can manage accounts: the last account whose status
    // is exactly "Administrator" stays.
    const auto administrators = connection.select(
        {u"select %1 from Profile where %2"_s.arg(store::sql::rowId(), store::sql::exactEquals(u"Status"_s)),
         {kAdministrator}});
    if (!administrators) {
        ui::databaseError(this, administrators.reason());
        return;
    }
    if (administrators->rows.size() == 1 && administrators->rows.first().value(0).toString() == row.toString()) {
        accounts::warn(this, u"This is the last Administrator，it can not be removed！"_s);
        return;
    }

    if (ui::message(this, {u"Determined To Remove？"_s, u"Warning"_s, ui::Buttons::OkCancel, ui::Icon::None,
                           ui::Answer::Ok}) != ui::Answer::Ok)
        return;

    // Exactly the account the entry shows: its own row, still under the name as stored.
    const auto removed = store::accountStore().remove(connection, row, name);
    if (!removed) {
        ui::databaseError(this, removed.reason());
        return;
    }
    if (*removed == 0) {
        accounts::warn(this, u"tUserDoes not exist, nothing was removed."_s);
        return;
    }
    delete entry;
    list->setCurrentIndex(QModelIndex());
    list->clearSelection();
}
