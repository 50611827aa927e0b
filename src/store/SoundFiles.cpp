#include "store/SoundFiles.h"

#include "store/PrivateFile.h"
#include "store/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// The first line of a record of this layout; a record that does not start with it is ignored.
constexpr QByteArrayView kHeading = "velmora sound files 1\n";
// Files remembered at most (a person works with one; the newest are kept).
constexpr int kMostFiles = 8;

QString g_recordFile; // another record than the user's, for tests

int noteBuildId(dl_phdr_info *info, size_t, void *data)
{
    auto *found = static_cast<QByteArray *>(data);
    const auto ours = reinterpret_cast<ElfW(Addr)>(&noteBuildId);
    bool holdsUs = false;
    for (int i = 0; i < info->dlpi_phnum && !holdsUs; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
        holdsUs = segment.p_type == PT_LOAD && ours >= start && ours < start + segment.p_memsz;
    }
    if (!holdsUs)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const char *at = reinterpret_cast<const char *>(info->dlpi_addr + segment.p_vaddr);
        const char *end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto *note = reinterpret_cast<const ElfW(Nhdr) *>(at);
            const char *name = at + sizeof(ElfW(Nhdr));
            const char *desc = name + ((note->n_namesz + 3) & ~3u);
            if (desc + note->n_descsz > end)
                break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                *found = QByteArray(desc, note->n_descsz).toHex();
                return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

// One remembered file, as the record holds it: the path in hexadecimal, so that no character
// of a file name can break the layout.
QByteArray lineOf(const FileStamp &stamp, const QByteArray &build)
{
    return build + ' ' + stamp.path.toUtf8().toHex() + ' ' + QByteArray::number(stamp.device) + ' '
           + QByteArray::number(stamp.inode) + ' ' + QByteArray::number(stamp.bornNs) + ' '
           + QByteArray::number(stamp.cookie) + ' ' + QByteArray::number(stamp.userVersion);
}

// The record's lines, without its heading; none for a missing or foreign record.
QList<QByteArray> readLines(const QString &recordFile)
{
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.read(64 * 1024);
    if (!content.startsWith(kHeading))
        return {};
    return content.mid(kHeading.size()).split('\n');
}

} // namespace

namespace {

// PATH's identity in the file system; empty when it cannot be found.
std::optional<FileStamp> identityOf(const QString &path)
{
    FileStamp stamp;
    stamp.path = QFileInfo(path).absoluteFilePath();
    struct statx found {};
    if (::statx(AT_FDCWD, QFile::encodeName(stamp.path).constData(), 0, STATX_INO | STATX_BTIME, &found) != 0)
        return std::nullopt;
    stamp.device = (quint64(found.stx_dev_major) << 32) | found.stx_dev_minor;
    stamp.inode = found.stx_ino;
    if (found.stx_mask & STATX_BTIME)
        stamp.bornNs = qint64(found.stx_btime.tv_sec) * 1000000000 + found.stx_btime.tv_nsec;
    return stamp;
}

qint32 bigEndianAt(const QByteArray &bytes, int at)
{
    return qint32(quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16
                  | quint32(uchar(bytes[at + 2])) << 8 | quint32(uchar(bytes[at + 3])));
}

} // namespace

std::optional<FileStamp> stampOf(const QString &path, SqliteFile &file)
{
    std::optional<FileStamp> stamp = identityOf(path);
    if (!stamp)
        return std::nullopt;
    // Both are read from the header, through the log, and neither makes SQLite read the schema.
    const auto cookie = file.column(u"PRAGMA schema_version"_s);
    if (!cookie || cookie->isEmpty())
        return std::nullopt;
    const auto version = file.column(u"PRAGMA user_version"_s);
    if (!version || version->isEmpty())
        return std::nullopt;
    stamp->cookie = cookie->constFirst().toInt();
    stamp->userVersion = version->constFirst().toInt();
    return stamp;
}

std::optional<FileStamp> stampOf(const QString &path, const QByteArray &header)
{
    if (header.size() < 64)
        return std::nullopt;
    std::optional<FileStamp> stamp = identityOf(path);
    if (!stamp)
        return std::nullopt;
    stamp->cookie = bigEndianAt(header, 40);
    stamp->userVersion = bigEndianAt(header, 60);
    return stamp;
}

SoundFiles::SoundFiles(QString recordFile)
    : m_recordFile(std::move(recordFile))
{
}

QString SoundFiles::defaultRecordFile()
{
    if (!g_recordFile.isEmpty())
        return g_recordFile;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/sound-files"_s;
}

void SoundFiles::useRecordFile(const QString &recordFile) { g_recordFile = recordFile; }

QString SoundFiles::buildIdentity()
{
    static const QString identity = [] {
        QByteArray found;
        dl_iterate_phdr(&noteBuildId, &found);
        return QString::fromLatin1(found);
    }();
    return identity;
}

bool SoundFiles::holds(const FileStamp &stamp) const
{
    const QString build = buildIdentity();
    if (build.isEmpty() || m_recordFile.isEmpty())
        return false;
    return readLines(m_recordFile).contains(lineOf(stamp, build.toLatin1()));
}

void SoundFiles::remember(const FileStamp &stamp) const
{
    const QString build = buildIdentity();
    if (build.isEmpty() || m_recordFile.isEmpty())
        return;
    // The same file by this build is noted once, newest first.
    const QByteArray line = lineOf(stamp, build.toLatin1());
    const QByteArray sameFile = build.toLatin1() + ' ' + stamp.path.toUtf8().toHex() + ' ';
    QByteArray content = kHeading.toByteArray() + line;
    int kept = 1;
    for (const QByteArray &older : readLines(m_recordFile)) {
        if (kept == kMostFiles)
            break;
        if (older.isEmpty() || older.startsWith(sameFile))
            continue;
        content += '\n' + older;
        ++kept;
    }
    // Written beside and put in place in one step, so a reader sees the old record or the new,
    // never half of one. Not flushed to the disk: one lost with a power cut costs one full look.
    if (!QDir().mkpath(QFileInfo(m_recordFile).path()))
        return;
    // Made as the program makes every file of its own: for its owner alone, never over another.
    const QString written = m_recordFile + u".%1"_s.arg(::getpid());
    QFile::remove(written); // one left by an earlier run of the same process number
    if (!createPrivateFile(written))
        return;
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        file.remove();
        return;
    }
    file.close();
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(m_recordFile).constData()) != 0)
        QFile::remove(written);
}

} // namespace store
