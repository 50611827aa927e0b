#include "store/Location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Installed by cmake --install or the package: <prefix>/bin beside <prefix>/share, where the
// launcher lies.
bool isInstalled(const QString &programFolder)
{
    const QDir folder(programFolder);
    return QFileInfo::exists(folder.filePath(u"../share/applications/" VELMORA_APP_ID ".desktop"_s));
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
