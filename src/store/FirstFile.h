#pragma once
// A new office's database file with its first administrator, made the one way both
// velmora-admin init and the program's first start make it, by the same rules for the name
// and the password.

#include "store/Result.h"

#include <QString>

namespace store {

// The fewest characters a new password set outside the program's own account windows (init,
// reset-password, the first start) may have, counted without the blanks around it.
inline constexpr int kLeastPasswordLength = 8;

// Why PASSWORD cannot be a new password (it is empty, or shorter than kLeastPasswordLength
// once the blanks around it are taken off); empty when it can.
QString newPasswordProblem(const QString &password);

// Why NAME cannot be the first administrator's user name (it is blank); empty when it can.
QString administratorNameProblem(const QString &name);

// Creates FILE as a new office's: the folder that holds it when missing, the six tables and
// their indexes, and the administrator NAME with an Argon2id hash of PASSWORD; the file is its
// owner's alone. Refuses an existing file, a blank name and a password newPasswordProblem()
// refuses; on a failure nothing is left behind but a folder it made.
Result<> createFirstFile(const QString &file, const QString &name, const QString &password);

} // namespace store
