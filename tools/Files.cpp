/*
 * Puts files under new names and flushes the change to disk before reporting success. addName and
 * replace alter a folder's entries and then hand that folder to sync, because a name is stored in
 * the folder and not in the file. Neither flushes what was written to FROM earlier, so a caller
 * syncs that first. datedName and temporaryBeside only work out paths and create nothing.
 */
#include "Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace files {
namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

store::Result<> sync(const QString &path)
{
    // Read-only access is enough for fsync, and a folder cannot be opened for writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return store::Failure{u"%1 cannot be opened: %2"_s.arg(path, systemReason())};
    const bool ok = ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    const QString reason = ok ? QString() : systemReason();
    ::close(fd);
    if (!ok)
        return store::Failure{u"%1 could not be written to disk: %2"_s.arg(path, reason)};
    return {};
}

store::Result<> addName(const QString &from, const QString &to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return sync(QFileInfo(to).absolutePath());
    if (errno == EEXIST)
        return store::Failure{u"%1 already exists."_s.arg(to)};
    // Reached after every link error but EEXIST. QFile::copy does not overwrite, so a TO made in
    // the meantime still ends in a failure.
    if (!QFile::copy(from, to))
        return store::Failure{u"%1 could not be copied to %2."_s.arg(from, to)};
    if (auto synced = sync(to); !synced)
        return synced;
    return sync(QFileInfo(to).absolutePath());
}

store::Result<> replace(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return store::Failure{u"%1 could not be put in the place of %2: %3"_s.arg(from, to, systemReason())};
    return sync(QFileInfo(to).absolutePath());
}

// With the label "old", "book.tar.gz" gives "book.tar-old-2025-01-31-140509.gz" in local time,
// then "book.tar-old-2025-01-31-140509-2.gz" if that is taken. The name is looked up, not
// reserved.
QString datedName(const QString &file, const QString &label)
{
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s);
    const QString suffix = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1;; ++n) {
        const QString name = u"%1-%2-%3%4%5"_s.arg(stem, label, stamp, n == 1 ? QString() : u"-%1"_s.arg(n), suffix);
        const QString path = info.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString temporaryBeside(const QString &target, const QString &purpose)
{
    const QFileInfo info(target);
    // The target's own folder, because rename cannot cross file systems.
    return info.dir().filePath(u".%1.%2-%3"_s.arg(info.fileName(), purpose).arg(::getpid()));
}

void makePrivateLike(const QString &path, const QString &like)
{
    struct stat model {};
    struct stat own {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(QFile::encodeName(like).constData(), &model) != 0 || ::stat(name.constData(), &own) != 0)
        return;
    // Both group bits must be set on LIKE to count: 0664 leads to 0660, but 0640 to 0600.
    mode_t mode = S_IRUSR | S_IWUSR;
    const mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    // The group's bits only once the file is that group's: never opened to another group.
    if ((model.st_mode & groupReadWrite) == groupReadWrite
        && (own.st_gid == model.st_gid || ::chown(name.constData(), uid_t(-1), model.st_gid) == 0))
        mode |= groupReadWrite;
    (void)::chmod(name.constData(), mode);
}

} // namespace files
