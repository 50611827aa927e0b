/*
 * Turns a parsed command line into calls on the store and on the helpers that do the copying,
 * checking, exchanging and history work, and turns their results into messages and an exit status.
 * Commands that work through the store's current database first set and check it with useDatabase,
 * or with useServerDatabase under --server where they offer that; backup, restore, check and
 * upgrade hand file paths straight to their helpers. That current path is shared state, so it must
 * be set before a Connection is made. Input found wrong here returns 64, while a refusal or
 * failure returns 1.
 */
#include "Commands.h"

#include "Check.h"
#include "Copies.h"
#include "Exchange.h"
#include "History.h"
#include "PasswordPrompt.h"
#include "SampleData.h"
#include "ServerCommands.h"
#include "store/Blanks.h"
#include "store/Database.h"
#include "store/FirstFile.h"
#include "store/Kinds.h"
#include "store/Location.h"
#include "store/Password.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

QString databaseFile(const QString &named)
{
    return named.isEmpty() ? store::defaultDatabaseFile(QCoreApplication::applicationDirPath()) : named;
}

namespace {

// The arguments after the command, with the optional FILE (at INDEX) defaulted.
QString fileArgument(const QCommandLineParser &line, qsizetype index)
{
    // value() gives an empty string when the index is past the end, so a left-out FILE falls
    // through to the default instead of being an error.
    return databaseFile(line.positionalArguments().value(index));
}

// Points the store at FILE and makes sure it is a database file with the six tables.
bool useDatabase(const QString &file)
{
    // The path has to be set first: checkDatabase takes no argument and looks at the path the
    // store holds. It stays set even when the check fails, so callers must stop on false.
    store::setDatabasePath(file);
    if (const auto checked = store::checkDatabase(); !checked) {
        tell(checked.reason());
        return false;
    }
    return true;
}

} // namespace

int runInit(const QCommandLineParser &line)
{
    const QString user = line.value(u"user"_s);
    // Checked ahead of the --server branch, so a file and a server are held to the same rule for
    // the administrator's name.
    if (const QString problem = store::administratorNameProblem(user); !problem.isEmpty()) {
        tell(problem + u"\nusage: velmora-admin init [--user NAME] [FILE]"_s);
        return 64;
    }
    if (line.isSet(u"server"_s))
        return runInitOnServer(line);
    const QString file = fileArgument(line, 0);
    // Said before the password is asked for, so no one types it for nothing.
    if (QFileInfo::exists(file)) {
        tell(u"%1 already exists; it is left as it is."_s.arg(file));
        return 1;
    }
    auto password = readNewPassword();
    if (!password)
        return 1;
    // The program's first start creates the file through the very same call.
    const auto created = store::createFirstFile(file, user, *password);
    // Wiped before the result is looked at, so the failure path clears the password too.
    store::password::wipe(*password);
    if (!created) {
        tell(created.reason());
        return 1;
    }
    tell(u"Created %1 with the administrator account \"%2\"."_s.arg(file, user));
    return 0;
}

// Finds the account first and asks for the new hash only once exactly one account is meant. NAME
// must be present, since first() needs a non-empty list; the optional FILE follows it.
int runResetPassword(const QCommandLineParser &line)
{
    const QString user = line.positionalArguments().first();
    if (!useDatabase(fileArgument(line, 1)))
        return 1;
    qint64 account = -1;
    {
        // The column ignores letter case, so this finds every spelling of the name.
        store::Connection connection;
        const auto found = connection.select({u"select rowid, tUser from Profile where tUser = ? order by tUser"_s, {user}});
        if (!found) {
            tell(found.reason());
            return 1;
        }
        QStringList candidates;
        QList<qint64> exact;
        for (const QVariantList &row : found->rows) {
            candidates << u"\"%1\""_s.arg(row.at(1).toString());
            if (row.at(1).toString() == user)
                exact << row.at(0).toLongLong();
        }
        if (candidates.isEmpty()) {
            tell(u"There is no account \"%1\"; nothing was changed."_s.arg(user));
            return 1;
        }
        // An exact spelling wins over the others. With accounts "Anna" and "anna", typing "anna"
        // picks the second, while "ANNA" matches both and neither exactly, so it is refused. With
        // "Anna" alone, "ANNA" is enough.
        if (exact.size() == 1)
            account = exact.first();
        else if (exact.isEmpty() && candidates.size() == 1)
            account = found->rows.first().at(0).toLongLong();
        else {
            tell(u"\"%1\" could mean %2 accounts: %3. Type the name exactly as it is written; nothing was changed."_s
                     .arg(user)
                     .arg(candidates.size())
                     .arg(candidates.join(u", "_s)));
            return 1;
        }
    }
    // The lookup's connection has gone out of scope by now, so it is not held open while the new
    // hash is obtained.
    const auto hash = newPasswordHash();
    if (!hash)
        return 1;
    store::Connection connection;
    const auto changed = connection.execute({u"update Profile set tPassword = ? where rowid = ?"_s, {*hash, account}});
    // No error but a count other than 1 means the row vanished between the lookup and this update.
    if (!changed || *changed != 1) {
        tell(changed ? u"The account \"%1\" is gone; nothing was changed."_s.arg(user) : changed.reason());
        return 1;
    }
    // Read back to show the name as stored, which may differ in case from what was typed. If this
    // read fails the typed name is shown, because the password has already been changed.
    const auto name = connection.select({u"select tUser from Profile where rowid = ?"_s, {account}});
    tell(u"The password of \"%1\" was changed."_s.arg(name && !name->rows.isEmpty() ? name->rows[0][0].toString() : user));
    return 0;
}

int runSample(const QCommandLineParser &line)
{
    bool ok = false;
    const int rows = line.value(u"rows"_s).toInt(&ok);
    // toInt clears ok for text such as "12x" and for an empty value; 0 passes and goes on to
    // fillSampleData.
    if (!line.isSet(u"rows"_s) || !ok || rows < 0) {
        tell(u"--rows takes a number of rows, 0 or more.\nusage: velmora-admin sample --rows N [FILE]"_s);
        return 64;
    }
    if (line.isSet(u"server"_s) ? !useServerDatabase() : !useDatabase(fileArgument(line, 0)))
        return 1;
    if (const auto filled = fillSampleData(rows); !filled) {
        tell(filled.reason());
        return 1;
    }
    tell(u"Added %1 fictitious rows to every table."_s.arg(rows));
    return 0;
}

int runBackup(const QCommandLineParser &line)
{
    if (line.isSet(u"server"_s))
        return runBackupOnServer(line);
    const QStringList arguments = line.positionalArguments();
    // The destination is the last argument either way: two arguments mean FILE then destination,
    // while a single one is the destination and the default file is the source.
    const QString file = arguments.size() == 2 ? arguments.first() : databaseFile({});
    return tellOutcome(backupFile(file, arguments.last()));
}

int runRestore(const QCommandLineParser &line)
{
    if (line.isSet(u"server"_s))
        return runRestoreOnServer(line);
    // The order is the reverse of backup's: the copy to restore from comes first, then the
    // optional file to be replaced.
    return tellOutcome(restoreFile(line.positionalArguments().first(), fileArgument(line, 1)));
}

int runCheck(const QCommandLineParser &line)
{
    const CheckReport report = line.isSet(u"server"_s) ? checkServer() : checkFile(fileArgument(line, 0));
    std::fputs(qPrintable(report.text), stdout);
    // Problems that upgrade could mend count here as well, so such a file still gives 1.
    return report.problems == 0 ? 0 : 1;
}

int runUpgrade(const QCommandLineParser &line) { return tellOutcome(upgradeFile(fileArgument(line, 0))); }

int runExport(const QCommandLineParser &line)
{
    const QStringList arguments = line.positionalArguments();
    if (!useDatabase(fileArgument(line, 1)))
        return 1;
    return tellOutcome(exportTable(arguments.first(), line.value(u"to"_s), {.raw = line.isSet(u"raw"_s)}));
}

int runImport(const QCommandLineParser &line)
{
    const QStringList arguments = line.positionalArguments();
    if (!useDatabase(fileArgument(line, 2)))
        return 1;
    QString badRows;
    const auto outcome = importTable(arguments.at(0), arguments.at(1), {.skipBad = line.isSet(u"skip-bad"_s), .raw = line.isSet(u"raw"_s)}, badRows);
    // Told whether or not the import succeeded, and ahead of its outcome.
    if (!badRows.isEmpty())
        tell(badRows);
    return tellOutcome(outcome);
}

int runHistory(const QCommandLineParser &line)
{
    HistoryListing listing{.target = line.value(u"to"_s)};
    if (line.isSet(u"kind"_s)) {
        // The kind by its table's name, as export takes it (letter case aside).
        for (const store::RecordKind *kind : store::kinds::all()) {
            // Keeps the table's own spelling, not the typed one, for the listing.
            if (kind->table.compare(line.value(u"kind"_s), Qt::CaseInsensitive) == 0)
                listing.kind = kind->table;
        }
        if (listing.kind.isEmpty()) {
            QStringList tables;
            for (const store::RecordKind *kind : store::kinds::all())
                tables << kind->table;
            tell(u"There is no kind \"%1\". The kinds are %2."_s.arg(line.value(u"kind"_s), tables.join(u", "_s)));
            return 64;
        }
    }
    if (line.isSet(u"since"_s)) {
        // A day that does not exist, such as 2023-02-30, comes back invalid and is refused like
        // any malformed text.
        const QDate since = QDate::fromString(line.value(u"since"_s), u"yyyy-MM-dd"_s);
        if (!since.isValid()) {
            tell(u"--since takes a day as YYYY-MM-DD, not \"%1\"."_s.arg(line.value(u"since"_s)));
            return 64;
        }
        listing.since = since;
    }
    const bool prune = line.isSet(u"prune"_s);
    std::optional<int> years;
    if (prune) {
        if (line.isSet(u"kind"_s) || line.isSet(u"since"_s) || line.isSet(u"to"_s)) {
            tell(u"--prune takes no other option: it removes what the settings no longer keep."_s);
            return 64;
        }
        // Settled before any database is opened, so a refusal to prune touches none.
        years = keptYears();
        if (!years) {
            tell(u"The settings keep the record history for good: set keepYears=N (years, a whole number) in the "
                 "group [History] of Velmora.conf to prune it. Nothing was removed."_s);
            return 1;
        }
    }
    if (line.isSet(u"server"_s) ? !useServerDatabase() : !useDatabase(fileArgument(line, 0)))
        return 1;
    // years is certain to hold a value here, since pruning without one has returned above. The day
    // is taken in UTC, so the machine's time zone does not shift it.
    if (prune)
        return tellOutcome(pruneHistory(*years, QDateTime::currentDateTimeUtc().date()));
    return tellOutcome(listHistory(listing));
}
