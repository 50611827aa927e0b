#include "shell/Startup.h"

#include "shell/Frm_Login.h"
#include "shell/ServerStart.h"
#include "store/Database.h"
#include "store/FileLock.h"
#include "store/Location.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <future>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that is not at fault must never be replaced or thrown away on our advice.
const QString kKeepTheFile = u"The file itself is not damaged: do not replace or delete it."_s;

// What the user can do about PROBLEM; only a damaged or foreign file is to be replaced.
QString adviceFor(store::Problem problem, const QString &folder)
{
    const QString create =
        u"    %1 init \"%2\""_s.arg(QDir(folder).filePath(u"velmora-admin"_s), store::databasePath());
    switch (problem) {
    case store::Problem::Missing: return u"Create it with:\n"_s + create;
    case store::Problem::NoAccess:
        return u"Ask whoever looks after this computer to let you read and write it. "_s + kKeepTheFile;
    case store::Problem::FolderNotWritable:
        return u"While it runs, the program keeps a log file beside the database file. Ask whoever looks after this "
               "computer to let you write in that folder, or move the whole folder to a place where you can write. "_s
               + kKeepTheFile;
    case store::Problem::DiskFull:
        return u"Make room on that disk (move or delete other files you no longer need), then start the program "
               "again. "_s + kKeepTheFile;
    case store::Problem::InUse:
        return u"Another program is working with it (another copy of this program, or velmora-admin restoring a copy). "
               "Wait until it has finished or close it, then start the program again. "_s + kKeepTheFile;
    case store::Problem::Damaged:
        return u"If the check cannot mend it, put back the latest copy of the file that works."_s;
    case store::Problem::NotOurs:
        return u"Make sure the office's database file is the one in this folder. To start afresh instead, move this "
               "file away and create a new one with:\n"_s + create;
    case store::Problem::ReadOnly:
        return u"You can look records up, but nothing you add, change or remove can be saved. To work with it, ask "
               "whoever looks after this computer to let you write the file."_s;
    case store::Problem::ServerRefused: // start-up on a server gives its own advice (ServerStart)
    case store::Problem::None: break;
    }
    return {};
}

void tell(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    ui::inform(nullptr, text, {}, ui::Icon::Exclamation);
}

// The lock taken on a file the examination found fit to use (FOUND): it is held from here to
// the end of the run, so a restore never replaces the file under us. It is taken only on a
// file fit to use, so nothing is made beside a missing or foreign file.
store::Diagnosis lockedIfUsable(store::Diagnosis found)
{
    if (found.usable()) {
        if (const auto &lock = store::holdProgramLock(); lock.state() == store::FileLock::State::InUse)
            found = {store::Problem::InUse, lock.reason()};
    }
    if (!found.usable())
        store::releaseProgramLock();
    return found;
}

// The application set up, DATABASEFILE looked at and, when fit to use, locked.
store::Diagnosis prepare(const QString &databaseFile)
{
    ui::initialiseApplication();
    store::setDatabasePath(databaseFile);
    return lockedIfUsable(store::examineDatabase());
}

} // namespace

store::Result<> prepareApplication(const QString &databaseFile)
{
    if (const store::Diagnosis found = prepare(databaseFile); !found.usable())
        return store::Failure{found.reason};
    return {};
}

bool startApplication(const QString &folder)
{
    // A setting may point this computer at the office's database server instead of the file.
    if (const auto server = store::serverFromSettings())
        return startOnServer(*server);
    ui::initialiseApplication();
    store::setDatabasePath(store::defaultDatabaseFile(folder));
    // The file is examined on a thread of its own while the sign-in window is made (which
    // reads nothing from it); the window is shown only after the examination has ended and
    // its finding, if any, has been told. Where no thread can be started, the examination
    // runs here, when its finding is asked for.
    auto examined = std::async(std::launch::async | std::launch::deferred, [] { return store::examineDatabase(); });
    auto login = std::make_unique<Frm_Login>();
    const store::Diagnosis found = lockedIfUsable(examined.get());

    if (found.problem != store::Problem::None)
        tell(u"%1\n\n%2"_s.arg(found.reason, adviceFor(found.problem, folder)));
    if (!found.usable())
        return false;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login.release()->show();
    return true;
}
