#pragma once
// What the account windows share: their refusal boxes and the account list in the table's own
// order. How an account is checked and changed is the store's (store/AccountStore.h).

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace accounts {

// One account as the lists show it: its row in Profile and its name as stored.
struct Account {
    QVariant row; // the row's own identity, as the database gives it (a number in a file)
    QString name;
};

// A refusal of the user's input: OK, no icon, title "Warning".
void warn(QWidget *window, const QString &text);

// Every account in the table's own order (the order the accounts were added); nullopt after
// the user was told the database's reason.
std::optional<QList<Account>> readAccounts(QWidget *window);

} // namespace accounts
