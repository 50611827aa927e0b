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

// Gives PATH (a file of its owner's alone) the group of LIKE and LIKE's read and write bits for
// that group, so a file put in the place of one an office shares with its group on purpose is
// shared as before. Everyone else gets nothing; when the group cannot be given, PATH stays
// its owner's alone.
void shareWithGroupOf(const QString &path, const QString &like);
// Takes every permission of everyone else (neither the owner nor the group) off PATH.
void closeToEveryone(const QString &path);

} // namespace files
