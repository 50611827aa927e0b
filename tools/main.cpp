// velmora-admin: delivers the database file and does the office chores that need no window.
//   velmora-admin init [--user NAME] [FILE]     the six tables and a first administrator
//   velmora-admin reset-password NAME [FILE]    a new password for an existing account
//   velmora-admin sample --rows N [FILE]        N fictitious rows in every table
// FILE defaults to Information.mdb beside this program. Passwords are never taken from the
// command line and never printed.

#include "PasswordPrompt.h"
#include "SampleData.h"
#include "store/Database.h"
#include "store/Password.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

int usage()
{
    std::fprintf(stderr, "usage:\n"
                         "  velmora-admin init [--user NAME] [FILE]\n"
                         "  velmora-admin reset-password NAME [FILE]\n"
                         "  velmora-admin sample --rows N [FILE]\n");
    return 64;
}

QString defaultFile() { return QDir(QCoreApplication::applicationDirPath()).filePath(u"Information.mdb"_s); }

int init(QStringList args)
{
    QString user = u"admin"_s;
    if (!args.isEmpty() && args.first() == u"--user"_s) {
        if (args.size() < 2)
            return usage();
        user = args.at(1);
        args = args.mid(2);
    }
    // A lone option (or a misspelt one) is never taken for the file's name.
    if (args.size() > 1 || user.trimmed().isEmpty() || (!args.isEmpty() && args.first().startsWith(u"--"_s)))
        return usage();
    const QString file = args.isEmpty() ? defaultFile() : args.first();
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "%s already exists; it is left as it is.\n", qPrintable(file));
        return 1;
    }
    const auto password = readNewPassword();
    if (!password)
        return 1;
    const auto hash = store::password::hash(*password);
    if (!hash) {
        std::fprintf(stderr, "The password could not be hashed (not enough memory).\n");
        return 1;
    }
    if (const auto created = store::schema::createDatabaseFile(file, user, *hash); !created) {
        std::fprintf(stderr, "%s\n", qPrintable(created.reason()));
        return 1;
    }
    std::fprintf(stderr, "Created %s with the administrator account \"%s\".\n", qPrintable(file), qPrintable(user));
    return 0;
}

int resetPassword(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2)
        return usage();
    const QString user = args.first();
    store::setDatabasePath(args.size() == 2 ? args.at(1) : defaultFile());
    if (const auto checked = store::checkDatabase(); !checked) {
        std::fprintf(stderr, "%s\n", qPrintable(checked.reason()));
        return 1;
    }
    {
        store::Connection connection;
        const auto found = connection.exists({u"select 1 from Profile where tUser = ?"_s, {user}});
        if (!found) {
            std::fprintf(stderr, "%s\n", qPrintable(found.reason()));
            return 1;
        }
        if (!*found) {
            std::fprintf(stderr, "There is no account \"%s\"; nothing was changed.\n", qPrintable(user));
            return 1;
        }
    }
    const auto password = readNewPassword();
    if (!password)
        return 1;
    const auto hash = store::password::hash(*password);
    if (!hash)
        return 1;
    store::Connection connection;
    const auto changed = connection.execute({u"update Profile set tPassword = ? where tUser = ?"_s, {*hash, user}});
    if (!changed) {
        std::fprintf(stderr, "%s\n", qPrintable(changed.reason()));
        return 1;
    }
    std::fprintf(stderr, "The password of \"%s\" was changed.\n", qPrintable(user));
    return 0;
}

int sample(const QStringList &args)
{
    if (args.size() < 2 || args.first() != u"--rows"_s || args.size() > 3)
        return usage();
    bool ok = false;
    const int rows = args.at(1).toInt(&ok);
    if (!ok || rows < 0)
        return usage();
    store::setDatabasePath(args.size() == 3 ? args.at(2) : defaultFile());
    if (const auto checked = store::checkDatabase(); !checked) {
        std::fprintf(stderr, "%s\n", qPrintable(checked.reason()));
        return 1;
    }
    if (const auto filled = fillSampleData(rows); !filled) {
        std::fprintf(stderr, "%s\n", qPrintable(filled.reason()));
        return 1;
    }
    std::fprintf(stderr, "Added %d fictitious rows to every table.\n", rows);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"init"_s)
        return init(args);
    if (command == u"reset-password"_s)
        return resetPassword(args);
    if (command == u"sample"_s)
        return sample(args);
    return usage();
}
