/*
 * Vets a first administrator's name and password, then makes the database file for them. The two
 * check functions return the text of a problem, with an empty string for none, and
 * createFirstFile() turns such a text into a Failure. It tests name, password and path before it
 * changes anything on disk.
 */
#include "store/FirstFile.h"

#include "store/Blanks.h"
#include "store/Password.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace store {

QString newPasswordProblem(const QString &password)
{
    const QString trimmed = trimBlanks(password);
    // Characters as a person counts them: a character outside the basic plane is one.
    const qsizetype length = trimmed.size() - std::count_if(trimmed.begin(), trimmed.end(), [](QChar c) {
                                 return c.isLowSurrogate();
                             });
    if (trimmed.isEmpty())
        return u"The password must not be empty."_s;
    // Eight emoji take 16 QChars, 8 of them low surrogates, so their length is 8 and they pass.
    if (length < kLeastPasswordLength)
        return u"The password is too short: it must have at least %1 characters."_s.arg(kLeastPasswordLength);
    return {};
}

QString administratorNameProblem(const QString &name)
{
    if (isBlankText(name))
        return u"The administrator's user name must not be empty."_s;
    return {};
}

Result<> createFirstFile(const QString &file, const QString &name, const QString &password)
{
    if (const QString problem = administratorNameProblem(name); !problem.isEmpty())
        return Failure{problem};
    if (const QString problem = newPasswordProblem(password); !problem.isEmpty())
        return Failure{problem};
    // exists() follows links and reports a dangling one as missing; isSymLink() refuses that too.
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return Failure{u"%1 already exists; it is left as it is."_s.arg(file)};
    // An installed program's data folder may not exist yet: made, it is its owner's alone too.
    const QString folder = QFileInfo(file).absolutePath();
    // Must be read before mkpath(), after which the folder exists either way; a folder already
    // there keeps its permissions.
    const bool madeHere = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        return Failure{u"The folder %1 cannot be created."_s.arg(folder)};
    if (madeHere)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hashed before the file is created, so a failed hash leaves no database file behind.
    const auto hash = password::hash(password);
    if (!hash)
        return Failure{u"The password could not be hashed (not enough memory)."_s};
    return schema::createDatabaseFile(file, name, *hash);
}

} // namespace store
