// The accounts of the file: salted Argon2id hashes in Profile's tPassword (store/Password.h).
#include "store/AccountStore.h"

#include "store/Blanks.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/KeyedWrites.h"
#include "store/Kinds.h"
#include "store/Password.h"

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Signs users in against rows of Profile and adds, changes and removes those rows. Signing in
// opens a connection of its own, while the writing methods work on the one the caller passes, so
// they take part in whatever transaction it has open. A refused statement comes back as a Failure;
// an expected answer such as a wrong password is an ordinary result. The store holds no state, so
// one shared instance serves every caller, reached through the dialect.
const QString kNoMemory = u"tPassword could not be saved (not enough memory), nothing was changed."_s;

class FileAccountStore final : public AccountStore {
public:
    Result<SignIn> signIn(const QString &typedName, const QString &password) const override
    {
        Connection connection;
        const auto account =
            connection.select({u"select tPassword, Status from Profile where tUser = ?"_s, {typedName}});
        if (!account)
            return account.failure();
        if (account->rows.isEmpty())
            return SignIn{SignIn::Outcome::NoSuchAccount};
        const QVariantList &row = account->rows.first();
        if (!password::verify(password, row.value(0).toString()))
            return SignIn{SignIn::Outcome::WrongPassword};
        return SignIn{SignIn::Outcome::SignedIn, row.value(1).toString()};
    }

    Result<bool> add(Connection &connection, const QString &name, const QString &typedPassword,
                     const QString &status) const override
    {
        const auto hash = password::hash(typedPassword);
        if (!hash)
            return Failure{kNoMemory};
        // Name and status are stored as typed; only the password is trimmed (by the hash). The
        // key test is made again with the write, in one transaction.
        const auto added = records::addKeyed(connection, kinds::accounts(), {name},
                                             {{u"tUser"_s, name}, {u"tPassword"_s, *hash}, {u"Status"_s, status}});
        if (!added)
            return added.failure();
        // False means the name is already held and no account was added; it is an answer, not a
        // failure.
        return added->outcome != records::KeyedWrite::Outcome::KeyTaken;
    }

    Result<PasswordChange> changePassword(Connection &connection, const QVariant &row, const QString &,
                                          const QString &oldPassword, const QString &newPassword) const override
    {
        const auto stored =
            connection.select({u"select tPassword from Profile where %1 = ?"_s.arg(sql::rowId()), {row}});
        if (!stored)
            return stored.failure();
        if (stored->rows.isEmpty())
            return PasswordChange::NoSuchAccount;
        // The old password is checked before the new one is hashed, so a wrong one leaves the row
        // untouched.
        if (!password::verify(oldPassword, stored->rows.first().value(0).toString()))
            return PasswordChange::WrongOldPassword;
        const auto hash = password::hash(newPassword);
        if (!hash)
            return Failure{kNoMemory};
        const auto changed =
            connection.execute({u"update Profile set tPassword = ? where %1 = ?"_s.arg(sql::rowId()), {*hash, row}});
        if (!changed)
            return changed.failure();
        // The row was there for the select, so a count of 0 means it went before the update.
        return *changed == 0 ? PasswordChange::NoSuchAccount : PasswordChange::Changed;
    }

    Result<bool> mustChangePassword() const override { return false; }

    // SQLite can give a deleted row's id to a later row, so the id alone might hit another
    // account. With the name in the condition such a row does not match, and the count returned is
    // 0.
    Result<int> remove(Connection &connection, const QVariant &row, const QString &name) const override
    {
        // Exactly the account the entry shows: its own row, still under the name as stored.
        return connection.execute(
            {u"delete from Profile where %1 = ? and tUser = ?"_s.arg(sql::rowId()), {row, name}});
    }
};

} // namespace

const AccountStore &fileAccountStore()
{
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid.
    static const FileAccountStore accounts;
    return accounts;
}

const AccountStore &accountStore() { return dialect().accounts(); }

} // namespace store
