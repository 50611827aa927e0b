#pragma once
// File-system steps that make a replacement all-or-nothing: flush a file and its folder to
// disk, give a file a second name without copying it, and find a free dated name.

#include "store/Result.h"

#include <QString>

namespace files {

// Flushes PATH's contents (a file) or its entries (a folder) to disk.
store::Result<> sync(const QString &path);
// Gives the file at FROM the further name TO; refuses when TO exists. Where the file system
// has no hard links, copies and flushes instead.
store::Result<> addName(const QString &from, const QString &to);
// Renames FROM to TO, replacing TO in one step.
store::Result<> replace(const QString &from, const QString &to);
// FILE's folder/<stem>-<label>-<yyyy-MM-dd-HHmmss>[-n].<suffix>, a name no file has yet.
QString datedName(const QString &file, const QString &label);
// A name for a temporary file beside TARGET, hidden and marked with this process.
QString temporaryBeside(const QString &target, const QString &purpose);

// Makes PATH its owner's alone (0600), or, when LIKE is open to its group for reading and
// writing, as an office that shares its file sets it up on purpose, its owner's and that
// group's (0660, LIKE's group). So a file put in the place of a shared one stays shared, and
// no one else ever reads it. When the group cannot be given, PATH stays its owner's alone.
void makePrivateLike(const QString &path, const QString &like);

} // namespace files
