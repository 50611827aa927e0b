#pragma once
// How the office's accounts are checked and changed: on the file, salted Argon2id hashes in
// Profile; on a server, each account is a login role of the server, its password the server's
// own (SCRAM), and every change runs through functions the tables' owner defined. The account
// windows and the sign-in window word the outcomes; nothing here shows a message.

#include "store/Result.h"

#include <QString>
#include <QVariant>

namespace store {

class Connection;

struct SignIn {
    enum class Outcome {
        SignedIn,      // name and password are right: STATUS is the account's
        NoSuchAccount, // no account has that name
        WrongPassword, // the password is not the account's (on a server also: no such account,
                       // which the server does not tell apart so that names cannot be guessed)
    };
    Outcome outcome = Outcome::SignedIn;
    QString status;
    // The password was a one-time password (a moved account's first sign-in): a new one must
    // be chosen before the program is used.
    bool mustChange = false;
};

enum class PasswordChange {
    Changed,
    NoSuchAccount,
    WrongOldPassword,
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Checks TYPEDNAME (as typed) and PASSWORD (trimmed here). On a server a right password
    // makes every later connection of the run that account's own.
    virtual Result<SignIn> signIn(const QString &typedName, const QString &password) const = 0;

    // Adds the account NAME (stored as typed) with the trimmed PASSWORD and STATUS; KeyTaken
    // (false) when an account already has that name, compared trimmed and case-blind.
    virtual Result<bool> add(Connection &connection, const QString &name, const QString &password,
                             const QString &status) const = 0;

    // Changes the password of the account STOREDNAME (its name as stored; ROW its row) when
    // OLDPASSWORD is its password.
    virtual Result<PasswordChange> changePassword(Connection &connection, const QVariant &row,
                                                  const QString &storedName, const QString &oldPassword,
                                                  const QString &newPassword) const = 0;

    // Whether the signed-in account still holds a one-time password (never on the file).
    virtual Result<bool> mustChangePassword() const = 0;

    // Removes the account whose row is ROW and whose name is still NAME as stored; the number
    // of accounts removed (0: it was gone).
    virtual Result<int> remove(Connection &connection, const QVariant &row, const QString &name) const = 0;
};

// The accounts of the engine the run uses.
const AccountStore &accountStore();
const AccountStore &fileAccountStore();
const AccountStore &serverAccountStore();

} // namespace store
