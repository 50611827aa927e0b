#include "store/Location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Installed by cmake --install or the package: the launcher lies in <prefix>/share/applications
// for a program in <prefix>/bin.
bool isInstalled(const QString &programFolder) { return QFileInfo::exists(launcherOf(programFolder)); }

} // namespace

QString launcherOf(const QString &programFolder)
{
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(VELMORA_LAUNCHER_FROM_PROGRAM)));
}

QString defaultDatabaseFile(const QString &programFolder)
{
    const QString name = u"Information.mdb"_s;
    // A file already beside the program is the office's, even in a folder it cannot write in:
    // start-up then names that folder as the cause instead of offering an empty new file.
    const QString beside = QDir(programFolder).filePath(name);
    if (!isInstalled(programFolder) && (QFileInfo(programFolder).isWritable() || QFileInfo::exists(beside)))
        return beside;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(u"Velmora/"_s + name);
}

} // namespace store
