#pragma once
// What a refused statement means, in words a user may read. An error that means the file is
// damaged is noted (damageReported()) and answered with damageAdvice(), wherever it came from:
// a grid, a report, a lookup or a write. The engine's own classification is its dialect's
// (store/Dialect.h).

#include "store/Result.h"

#include <QSqlError>
#include <QString>

namespace store {

// Whether a statement on the current file reported damage during this run (a broken page, a
// file that is no longer a database). From then on every write is refused; reads still run.
bool damageReported();
// The text that names the damaged file and tells the user to stop and run the check.
QString damageAdvice();
// A new file is used: no damage is known of it.
void forgetDamage();

// The database's own words for an error, or the driver's where the database said nothing; never
// empty (where neither said anything, that no reason was given).
QString reasonOf(const QSqlError &error);
// The same for a failed call straight to SQLite: its result code and message.
QString reasonOf(int resultCode, const QString &text);
// The failure an error makes: its reason, and whether another row already holds the key.
Failure failureOf(const QSqlError &error);
// The engine's primary result code of an error (SQLITE_BUSY, SQLITE_CORRUPT, ...), 0 when none.
int resultCodeOf(const QSqlError &error);

} // namespace store
