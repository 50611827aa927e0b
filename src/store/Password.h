#pragma once
// Account passwords: salted Argon2id hashes (libsodium's crypto_pwhash_str), one text column.
// Both functions take the entry as the user typed it and trim its leading and trailing blanks.

#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace store::password {

// A new hash with a new random salt; it fails only if the machine lacks the memory to hash.
Result<QString> hash(const QString &entry);
// Whether the trimmed entry gives the stored hash (any hash crypto_pwhash_str made).
bool verify(const QString &entry, const QString &stored);

// A typed password leaves as few copies behind as the program can manage (best effort: Qt may
// have copied it while it was typed). wipe() zeroes the characters TEXT holds alone and
// empties it; a copy shared with a text box is left to the box, which wipes it when emptied.
void wipe(QString &text);
void wipe(QByteArray &bytes);
// Zeroes TEXT's characters also where they are shared, so every holder of that copy (the box
// it came from, its layout) holds zeros, and empties it: for a box's text as the box empties.
void wipeEverywhere(QString &text);
// Zeroes SIZE bytes at DATA (a buffer of the terminal's prompt, say).
void wipeBytes(void *data, std::size_t size);

} // namespace store::password
