#include "store/StartupCheck.h"

#include "store/Dialect.h"
#include "store/Errors.h"
#include "store/FileConnection.h"
#include "store/Kinds.h"
#include "store/Schema.h"
#include "store/SoundFiles.h"
#include "store/SqliteFile.h"
#include "store/StoredSchema.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Less free room than this on the disk and no confirmed write can be counted on.
constexpr qint64 kLeastFreeBytes = 1024 * 1024;

Diagnosis problem(Problem kind, const QString &reason) { return {kind, reason}; }

qint64 freeBytesBeside(const QString &file)
{
    struct statvfs space {};
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &space) != 0)
        return -1;
    return qint64(space.f_bavail) * qint64(space.f_frsize);
}

bool folderTakesFiles(const QString &file)
{
    // access() answers for the real user and also says no on a read-only or immutable folder,
    // where even the administrator cannot create the log beside the file.
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK | X_OK) == 0;
}

// What a refused call at start-up says about the file: SQLite's result code and message.
Diagnosis diagnoseFailure(const QString &path, int resultCode, const QString &text)
{
    const QString reason = reasonOf(resultCode, text);
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return problem(Problem::InUse, u"The database file %1 is in use by another program (%2)."_s.arg(path, reason));
    case SQLITE_FULL:
        return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(path));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return problem(Problem::Damaged, reason);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (!folderTakesFiles(path))
            return problem(Problem::FolderNotWritable,
                           u"The folder %1 does not let the program write in it; the database file %2 needs its "
                           "log file beside it."_s.arg(QFileInfo(path).absolutePath(), path));
        break;
    case SQLITE_IOERR:
        if (freeBytesBeside(path) >= 0 && freeBytesBeside(path) < kLeastFreeBytes)
            return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(path));
        return problem(Problem::Damaged, u"The database file %1 could not be read from the disk (%2). "_s.arg(path, reason)
                                             + damageAdvice());
    default: break;
    }
    return problem(Problem::Damaged, u"The database file %1 cannot be read: %2"_s.arg(path, reason));
}

Diagnosis diagnoseFailure(const QString &path, const SqliteFile &file)
{
    return diagnoseFailure(path, file.errorCode(), file.errorMessage());
}

// The file's header: its first 100 bytes.
constexpr qint64 kHeaderBytes = 100;

// Whether the header says the file is in write-ahead logging (its read and write versions 2).
// SQLite itself decides from these bytes of the file, so a log not yet copied in cannot hide them.
bool keepsWriteAheadLog(const QByteArray &head) { return head.size() == kHeaderBytes && head[18] == 2 && head[19] == 2; }

// What SQLite itself requires of a header before it reads a page: a page size that is a power
// of two from 512 to 65536 (1 stands for 65536), the fixed payload fractions, room on a page.
bool headerIsSane(const QByteArray &head)
{
    if (head.size() != kHeaderBytes)
        return false;
    const auto byte = [&](int at) { return int(uchar(head[at])); };
    const int pageSize = byte(16) == 0 && byte(17) == 1 ? 65536 : byte(16) << 8 | byte(17);
    return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 && byte(21) == 64
           && byte(22) == 32 && byte(23) == 32 && pageSize - byte(20) >= 480;
}

// SQLite's lock bytes (its file format's lock-byte page, offset 1 GiB): the pending and
// reserved bytes and the shared range. A program that keeps the file to itself holds a write
// lock there; readers and writers in write-ahead logging hold read locks only.
constexpr off_t kLockBytes = 0x40000000;
constexpr off_t kLockBytesLength = 2 + 510;

bool keptToItselfByAnother(int fd)
{
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kLockBytes;
    probe.l_len = kLockBytesLength;
    return ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

// Whether the file beside PATH named SUFFIX is missing or empty.
bool noneOrEmpty(const QString &path, const char *suffix)
{
    struct stat found {};
    if (::stat((QFile::encodeName(path) + suffix).constData(), &found) != 0)
        return errno == ENOENT;
    return found.st_size == 0;
}

// Whether the file itself tells its whole state, as SQLite would read it: a sound header in
// write-ahead logging, no log or journal beside it holding pages not yet copied in, no other
// program keeping it to itself, and writable (what a read-only file allows, SQLite says).
bool tellsItsStateAlone(const QString &path, const QByteArray &head, int fd)
{
    return headerIsSane(head) && keepsWriteAheadLog(head) && noneOrEmpty(path, "-wal") && noneOrEmpty(path, "-journal")
           && !keptToItselfByAnother(fd) && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The whole look at an opened file: its log, its table list against the program's model, its
// version. No problem found means the schema is the program's own.
Diagnosis examineSchema(const QString &path, SqliteFile &opened)
{
    if (!ensureWriteAheadLog(opened))
        return diagnoseFailure(path, opened);
    const auto stored = readStoredSchema(opened);
    if (!stored)
        return diagnoseFailure(path, opened);
    for (const RecordKind *kind : kinds::all()) {
        const bool held = std::any_of(stored->begin(), stored->end(), [&](const StoredObject &object) {
            return object.type == u"table"_s && object.name == kind->table;
        });
        if (!held)
            return problem(Problem::NotOurs,
                           u"%1 is not a Velmora database file: it has no table %2."_s.arg(path, kind->table));
    }
    // A newer program may have added what this one does not know: the version speaks first.
    const auto version = opened.column(u"PRAGMA user_version"_s);
    if (!version)
        return diagnoseFailure(path, opened);
    if (const int found = version->value(0).toInt(); found > schema::kVersion)
        return problem(Problem::NewerVersion,
                       u"The database file %1 was made by a newer Velmora (schema version %2; this program knows "
                       "%3): update the program."_s.arg(path).arg(found).arg(schema::kVersion));
    // An older file lacks at most what upgrade adds, and the program runs without it.
    if (const QStringList foreign = compareSchema(*stored).notTheProgramsOwn(); !foreign.isEmpty()) {
        QString named = foreign.mid(0, 5).join(u", "_s);
        if (foreign.size() > 5)
            named += u" and %1 more"_s.arg(foreign.size() - 5);
        return problem(Problem::ForeignObjects,
                       u"The database file %1 holds what Velmora did not make: %2. It could change or remove "
                       "records without the program knowing."_s.arg(path, named));
    }
    return {};
}

} // namespace

Diagnosis examineFile(const QString &path, int waitMs)
{
    const QFileInfo info(path);
    if (!info.exists())
        return problem(Problem::Missing, u"The database file %1 does not exist."_s.arg(path));
    if (!info.isFile())
        return problem(Problem::NotOurs, u"%1 is not a Velmora database file: it is not a file at all."_s.arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return problem(Problem::NoAccess, u"You are not allowed to read the database file %1."_s.arg(path));
    const QByteArray head = file.read(kHeaderBytes);
    const bool alone = tellsItsStateAlone(path, head, file.handle());
    file.close();
    if (!head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return problem(Problem::NotOurs, head.isEmpty() ? u"%1 is not a Velmora database file: it is empty."_s.arg(path)
                                                        : u"%1 is not a Velmora database file."_s.arg(path));
    if (!folderTakesFiles(path))
        return problem(Problem::FolderNotWritable,
                       u"The folder %1 does not let the program write in it; the database file %2 needs its log "
                       "file beside it."_s.arg(info.absolutePath(), path));
    if (const qint64 free = freeBytesBeside(path); free >= 0 && free < kLeastFreeBytes)
        return problem(Problem::DiskFull, u"The disk that holds the database file %1 is full."_s.arg(path));

    // A file this build found sound as it is now needs no second look. When the file alone
    // tells its state, its header says whether it is as it was, and SQLite is not needed at all.
    const SoundFiles remembered;
    if (alone) {
        if (const auto stamp = stampOf(path, head); stamp && remembered.holds(*stamp))
            return {};
    }
    // Opened as a Connection opens it: an existing file only, read and write.
    SqliteFile opened(info.absoluteFilePath(), SqliteFile::Open::Existing, waitMs);
    if (!opened.opened())
        return diagnoseFailure(path, opened);
    // Taken before the look, so that a change to the schema made while it looks leaves a stamp
    // that no longer matches, and the next start looks again.
    const std::optional<FileStamp> stamp = stampOf(path, opened);
    if (!stamp)
        return diagnoseFailure(path, opened);
    // Read through SQLite, with its log: a file in write-ahead logging found as it was needs no
    // second look either; any other takes the whole one.
    if (!keepsWriteAheadLog(head) || !remembered.holds(*stamp)) {
        if (const Diagnosis found = examineSchema(path, opened); found.problem != Problem::None)
            return found;
        remembered.remember(*stamp);
    }
    if (opened.isReadOnly())
        return problem(Problem::ReadOnly, u"The database file %1 can only be read: nothing can be added, changed or "
                                          "removed in it."_s.arg(path));
    return {};
}

Diagnosis examineDatabase(int waitMs) { return dialect().examine(waitMs); }

Result<> checkDatabase()
{
    const Diagnosis found = examineDatabase();
    if (!found.usable())
        return Failure{found.reason};
    return {};
}

} // namespace store
