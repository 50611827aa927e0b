/*
 * Makes new empty files with an exact mode and reads permission bits back, going by path and
 * keeping no state between calls.
 */
#include "store/PrivateFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace store {

Result<> createPrivateFile(const QString &path, mode_t mode)
{
    // O_EXCL makes the check and the creation one step, so a file that appears meanwhile is
    // refused, not opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST)
            return Failure{u"%1 already exists; it is left as it is."_s.arg(path)};
        return Failure{u"%1 cannot be created: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    // The umask may have taken bits away (0600 under 0277): set the mode as asked.
    const bool set = ::fchmod(fd, mode) == 0;
    // Taken before close(), which may overwrite errno.
    const QString reason = set ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (!set) {
        // Left behind, the empty file would make a second try fail with EEXIST.
        QFile::remove(path);
        return Failure{u"The permissions of %1 cannot be set: %2"_s.arg(path, reason)};
    }
    return {};
}

std::optional<mode_t> permissionsOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Drops the file type, set-id and sticky bits: 0100640 gives 0640.
    return status.st_mode & 0777;
}

bool othersMayRead(const QString &path)
{
    const auto mode = permissionsOf(path);
    // 0640 gives true by its group bit; a failed stat gives false, as 0600 does.
    return mode && (*mode & (S_IRGRP | S_IROTH)) != 0;
}

} // namespace store
