#pragma once
// What the account windows share: their password boxes, their refusal boxes, the account list in the table's own
// order, and making a password hash for storing.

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

// A new salted hash of the trimmed entry; nullopt after the user was told it could not be made.
std::optional<QString> newHash(QWidget *window, const QString &entry);

} // namespace accounts
