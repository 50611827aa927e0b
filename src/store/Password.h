#pragma once
// Account passwords: salted Argon2id hashes (libsodium's crypto_pwhash_str), one text column.
// Both functions take the entry as the user typed it and trim its leading and trailing blanks.

#include <QString>
#include <optional>

namespace store::password {

// A new hash with a new random salt; nullopt only if the machine lacks the memory to hash.
std::optional<QString> hash(const QString &entry);
// Whether the trimmed entry gives the stored hash (any hash crypto_pwhash_str made).
bool verify(const QString &entry, const QString &stored);

} // namespace store::password
