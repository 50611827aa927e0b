#pragma once
// Account passwords: salted Argon2id hashes (libsodium's crypto_pwhash_str), one text column.
// Both functions take the entry as the user typed it and trim its leading and trailing blanks.

#include "store/Result.h"

#include <QString>

namespace store::password {

// A new hash with a new random salt; it fails only if the machine lacks the memory to hash.
Result<QString> hash(const QString &entry);
// Whether the trimmed entry gives the stored hash (any hash crypto_pwhash_str made).
bool verify(const QString &entry, const QString &stored);

} // namespace store::password
