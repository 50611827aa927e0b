#include "Copies.h"

#include "Check.h"
#include "Files.h"
#include "FileTables.h"
#include "store/FileLock.h"
#include "store/PrivateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Copies SOURCE into the new file TEMPORARY page by page and checks the copy: no damage, and
// every table holding the very rows, value for value, that SOURCE held at the moment of the copy.
store::Result<TableDigests> copyVerified(SqliteFile &source, const QString &temporary)
{
    TableDigests expected;
    // Made empty for its owner alone first: the copy, and the file it becomes, keep that mode.
    if (auto made = store::createPrivateFile(temporary); !made)
        return made.failure();
    {
        SqliteFile target(temporary, SqliteFile::Open::Create);
        if (!target.opened())
            return store::Failure{target.opened().reason()};
        // The digests and the copy are read in one read transaction: the same moment.
        if (auto begun = source.exec(u"BEGIN"_s); !begun)
            return store::Failure{begun.reason()};
        auto digests = digestTables(source);
        auto copied = digests ? source.backupInto(target) : store::Result<>{};
        (void)source.exec(u"COMMIT"_s);
        if (!digests)
            return digests;
        if (!copied)
            return store::Failure{copied.reason()};
        expected = *digests;
    }
    SqliteFile copy(temporary);
    if (auto readable = checkReadable(copy); !readable)
        return store::Failure{u"The copy is not sound: %1"_s.arg(readable.reason())};
    const auto digests = digestTables(copy);
    if (!digests)
        return digests;
    if (*digests != expected)
        return store::Failure{u"The copy does not hold the same rows as %1."_s.arg(source.path())};
    return expected;
}

QString describe(const TableDigests &digests)
{
    return u"%1 rows in the six tables"_s.arg(recordRows(digests));
}

} // namespace

store::Result<QString> backupFile(const QString &file, const QString &dest)
{
    QString target = dest;
    if (QFileInfo(dest).isDir())
        target = files::datedName(QDir(dest).filePath(QFileInfo(file).fileName()), u"backup"_s);
    if (QFileInfo::exists(target))
        return store::Failure{u"%1 already exists; it is left as it is. Name a new file or a folder."_s.arg(target)};
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return store::Failure{u"The folder %1 does not exist."_s.arg(QFileInfo(target).absolutePath())};
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(target).absoluteFilePath())
        return store::Failure{u"A backup cannot replace the file it copies."_s};

    SqliteFile source(file);
    // Whatever can be read is copied as it is; only damage stands in the way.
    const auto readable = checkReadable(source);
    if (!readable)
        return store::Failure{u"%1\nNo backup was made. Stop using the file; velmora-admin check tells more."_s.arg(
            readable.reason())};

    const QString temporary = files::temporaryBeside(target, u"backup"_s);
    QFile::remove(temporary);
    auto copied = copyVerified(source, temporary);
    store::Result<> placed = copied ? files::sync(temporary) : store::Result<>{};
    // A second name and then the temporary one removed: an existing file is never replaced.
    if (copied && placed)
        placed = files::addName(temporary, target);
    QFile::remove(temporary);
    if (!copied || !placed)
        return store::Failure{u"%1\nNo backup was made."_s.arg(copied ? placed.reason() : copied.reason())};
    QString done = u"Backed up %1 to %2 (%3; integrity checked)."_s.arg(file, target, describe(*copied));
    if (!readable->ruleBreaks.isEmpty())
        done += u"\nThe file (and so the copy) holds values that break a rule of their column: %1. The pages are "
                "sound; velmora-admin check names the values."_s.arg(readable->ruleBreaks.mid(0, 3).join(u"; "_s));
    return done;
}

store::Result<QString> restoreFile(const QString &source, const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir())
        return store::Failure{u"The folder %1 does not exist."_s.arg(folder)};
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(file).canonicalFilePath())
        return store::Failure{u"%1 is the file to be replaced itself; nothing was changed."_s.arg(source)};

    // Held until the new file is in place: no program starts on the file meanwhile.
    const auto lock = store::FileLock::acquire(file, store::FileLock::Mode::Exclusive);
    if (lock.state() == store::FileLock::State::InUse)
        return store::Failure{u"Velmora has %1 open (perhaps waiting at its sign-in window). Close every Velmora "
                              "window and run the restore again. Nothing was changed."_s.arg(file)};
    if (!lock.held())
        return store::Failure{u"%1\nNothing was changed."_s.arg(lock.reason())};

    // A copy is put in place only when check finds nothing in it but what upgrade adds (who
    // may read the copy does not matter: the restored file is made anew, for its owner).
    const CheckReport checked = checkFile(source);
    if (checked.problems > checked.upgradable + checked.ofTheMode)
        return store::Failure{u"%1 cannot be restored: velmora-admin check finds in it\n%2\nNothing was changed."_s.arg(
            source, u"  "_s + checked.faults.join(u"\n  "_s))};
    SqliteFile from(source);

    const QString temporary = files::temporaryBeside(file, u"restore"_s);
    QFile::remove(temporary);
    const auto copied = copyVerified(from, temporary);
    if (!copied) {
        QFile::remove(temporary);
        return store::Failure{u"%1\nNothing was changed."_s.arg(copied.reason())};
    }
    QString upgraded;
    if (checked.upgradable > 0) {
        // A copy an older init made gets what upgrade adds before it takes the file's place.
        if (const auto brought = upgradeFile(temporary); !brought) {
            QFile::remove(temporary);
            return store::Failure{u"%1\nNothing was changed."_s.arg(brought.reason())};
        }
        upgraded = u"\nIt was made by an older Velmora: the restored file has what velmora-admin upgrade adds "
                   "(%1 itself is left as it was)."_s.arg(source);
    }
    // A file an office shares with its group on purpose stays shared with that group.
    if (QFileInfo::exists(file))
        files::makePrivateLike(temporary, file);
    if (auto synced = files::sync(temporary); !synced) {
        QFile::remove(temporary);
        return store::Failure{u"%1\nNothing was changed."_s.arg(synced.reason())};
    }

    QString kept;
    if (QFileInfo::exists(file)) {
        // What the old file's log still holds belongs to the old file: fold it in, so the
        // file kept under a dated name is whole and no stale log is read with the new file.
        {
            SqliteFile old(file);
            if (old.opened())
                (void)old.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        }
        const QString log = file + u"-wal"_s;
        if (QFileInfo(log).size() > 0) {
            QFile::remove(temporary);
            return store::Failure{u"The log %1 could not be folded into %2; nothing was changed."_s.arg(log, file)};
        }
        QFile::remove(log);
        QFile::remove(file + u"-shm"_s);
        kept = files::datedName(file, u"replaced"_s);
        if (auto named = files::addName(file, kept); !named) {
            QFile::remove(temporary);
            return store::Failure{u"%1\nNothing was changed."_s.arg(named.reason())};
        }
    }
    if (auto replaced = files::replace(temporary, file); !replaced) {
        QFile::remove(temporary);
        return store::Failure{u"%1\nNothing was changed."_s.arg(replaced.reason())};
    }
    // The replaced file, kept beside it, holds records too: it is closed as the new one is.
    if (!kept.isEmpty())
        files::makePrivateLike(kept, kept);
    QString done = u"Restored %1 from %2 (%3)."_s.arg(file, source, describe(*copied));
    done += upgraded;
    if (!kept.isEmpty())
        done += u"\nThe file it replaced is kept as %1."_s.arg(kept);
    return done;
}
