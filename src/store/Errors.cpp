/*
 * Turns database errors into the text a user reads, and remembers whether one of them meant
 * damage. Both reasonOf() overloads ask the dialect about damage first: if so, they set a shared
 * flag and return the advice instead of the engine's words. The flag stays set until
 * forgetDamage().
 */
#include "store/Errors.h"

#include "store/Connection.h"
#include "store/Dialect.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

bool g_damaged = false;

const QString kNoReason =
    u"The database gave no reason. The connection to it may have been lost: try once more in a moment."_s;

QString adminTool() { return QFileInfo(databasePath()).absoluteDir().filePath(u"velmora-admin"_s); }

} // namespace

bool damageReported() { return g_damaged; }

void forgetDamage() { g_damaged = false; }

QString damageAdvice()
{
    return u"The database file %1 is damaged: part of it can no longer be read. Stop working with it now, "
           "so that nothing more is lost, and run the check, which says what can be done:\n    %2 check \"%1\""_s
        .arg(databasePath(), adminTool());
}

int resultCodeOf(const QSqlError &error) { return dialect().resultCodeOf(error); }

QString reasonOf(const QSqlError &error)
{
    if (dialect().meansDamage(resultCodeOf(error), error.databaseText())) {
        g_damaged = true;
        return damageAdvice();
    }
    // The engine's own words come first, then the driver's, then Qt's combination of the two.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    // A statement on a connection that is not open fails without a word from the driver.
    return text.trimmed().isEmpty() ? kNoReason : text;
}

QString reasonOf(int resultCode, const QString &text)
{
    // SQLite's extended codes carry the primary code in their low byte: 267 (a corrupt virtual
    // table) & 0xff gives 11, SQLITE_CORRUPT.
    if (dialect().meansDamage(resultCode & 0xff, text)) {
        g_damaged = true;
        return damageAdvice();
    }
    return text.trimmed().isEmpty() ? kNoReason : text;
}

// Building a Failure goes through reasonOf(), so it can also set the damage flag.
Failure failureOf(const QSqlError &error) { return Failure{reasonOf(error), dialect().meansKeyTaken(error)}; }

} // namespace store
