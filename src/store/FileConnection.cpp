#include "store/FileConnection.h"

#include "store/Database.h"
#include "store/History.h"
#include "store/SqliteFile.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// The write-ahead log is checkpointed into the file after this many pages (1 MiB of 4 KiB
// pages) and cut back to this size afterwards, so it stays small however long a window is open.
constexpr int kCheckpointPages = 256;
constexpr qint64 kLogSizeLimit = 1024 * 1024;

bool g_kept = true;
QAtomicInt g_keptCounter;

Result<> configure(QSqlDatabase &db)
{
    if (SqliteFile file(db); file.opened()) {
        if (auto logged = ensureWriteAheadLog(file); !logged)
            return logged;
    }
    QSqlQuery query(db);
    // FULL: a commit returns only once its log is flushed to the disk, so a confirmation
    // shown after a write holds through a power cut. The log is checkpointed often and cut
    // back, so it stays small.
    for (const QString &pragma : {u"PRAGMA synchronous=FULL"_s, u"PRAGMA wal_autocheckpoint=%1"_s.arg(kCheckpointPages),
                                  u"PRAGMA journal_size_limit=%1"_s.arg(kLogSizeLimit)}) {
        if (!query.exec(pragma))
            return Failure{reasonOf(query.lastError())};
        query.finish();
    }
    return {};
}

// Which file a path names now: a file put in another's place is another file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity identityOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

void closeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

struct KeptFile {
    QString name; // empty: none open
    QString path;
    FileIdentity identity;
    int borrowers = 0;

    void close()
    {
        if (name.isEmpty())
            return;
        closeConnection(name);
        name.clear();
        borrowers = 0;
    }
    // A worker thread's connection goes when the thread ends.
    ~KeptFile() { close(); }
};

thread_local KeptFile t_kept;

void closeMainThreadsKept() { t_kept.close(); }

} // namespace

Result<> openFileConnection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    // mode=rw opens an existing file only, so a wrong path never leaves an empty file behind.
    QUrl url = QUrl::fromLocalFile(QFileInfo(databasePath()).absoluteFilePath());
    url.setQuery(u"mode=rw"_s);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(Connection::kBusyWaitMs));
    if (!db.open())
        return Failure{reasonOf(db.lastError())};
    // Every write to a record table leaves its history entry, which names who wrote it.
    if (auto named = history::registerAccountFunction(db); !named)
        return named;
    return configure(db);
}

Result<> ensureWriteAheadLog(SqliteFile &file)
{
    const auto mode = file.column(u"PRAGMA journal_mode"_s);
    if (!mode)
        return mode.failure();
    if (mode->value(0).compare(u"wal"_s, Qt::CaseInsensitive) == 0 || file.isReadOnly())
        return {};
    if (const auto set = file.column(u"PRAGMA journal_mode=WAL"_s); !set && (file.errorCode() & 0xff) != SQLITE_READONLY)
        return set.failure();
    return {};
}

Result<QString> keptFileConnection()
{
    const QString path = databasePath();
    const FileIdentity identity = identityOf(path);
    if (!t_kept.name.isEmpty() && (t_kept.path != path || t_kept.identity != identity || !identity.exists ||
                                   !QSqlDatabase::database(t_kept.name, false).isOpen()))
        t_kept.close();
    if (t_kept.name.isEmpty()) {
        const QString name = u"velmora-kept-%1"_s.arg(g_keptCounter.fetchAndAddRelaxed(1));
        if (auto opened = openFileConnection(name); !opened) {
            closeConnection(name);
            return opened.failure();
        }
        t_kept.name = name;
        t_kept.path = path;
        t_kept.identity = identity;
        // The main thread's connection goes while the database driver is still loaded.
        static const bool cleanedUp = [] {
            qAddPostRoutine(closeMainThreadsKept);
            return true;
        }();
        (void)cleanedUp;
    }
    ++t_kept.borrowers;
    return t_kept.name;
}

void returnKeptFileConnection()
{
    if (t_kept.name.isEmpty())
        return;
    t_kept.borrowers = std::max(t_kept.borrowers - 1, 0);
    const QSqlDatabase db = QSqlDatabase::database(t_kept.name, false);
    sqlite3 *sqlite = SqliteFile::handleOf(db);
    if (!sqlite)
        return;
    if (t_kept.borrowers == 0 && !sqlite3_get_autocommit(sqlite))
        QSqlQuery(db).exec(u"ROLLBACK"_s);
    // The next click reads the file's pages from the disk again, as a connection of its own
    // would: a page damaged meanwhile is seen, not a good copy held in memory.
    sqlite3_db_release_memory(sqlite);
}

void closeKeptFileConnection() { t_kept.close(); }

void setFileConnectionsKept(bool kept)
{
    g_kept = kept;
    if (!kept)
        closeKeptFileConnection();
}

bool fileConnectionsKept() { return g_kept; }

} // namespace store
