#include "store/Location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Installed by cmake --install or the package: the launcher lies in <prefix>/share/applications
// for a program in <prefix>/bin.
bool isInstalled(const QString &programFolder)
{
    return QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral(VELMORA_LAUNCHER_FROM_PROGRAM)));
}

} // namespace

QString defaultDatabaseFile(const QString &programFolder)
{
    const QString name = u"Information.mdb"_s;
    if (!isInstalled(programFolder) && QFileInfo(programFolder).isWritable())
        return QDir(programFolder).filePath(name);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(u"Velmora/"_s + name);
}

} // namespace store
