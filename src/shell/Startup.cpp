#include "shell/Startup.h"

#include "shell/Frm_CreateFile.h"
#include "shell/Frm_Login.h"
#include "shell/ServerStart.h"
#include "store/Database.h"
#include "store/FileLock.h"
#include "store/Location.h"
#include "store/Module1.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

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
    case store::Problem::NewerVersion:
        return u"Install the newer Velmora on this computer (the one the file was last used with), then start it. "_s
               + kKeepTheFile;
    case store::Problem::ForeignObjects:
        return u"Run\n    %1 check \"%2\"\nto see everything it finds, and put back a copy of the file that holds "
               "nothing of its own (velmora-admin restore), or have whoever looks after this computer remove "
               "what the check names."_s.arg(QDir(folder).filePath(u"velmora-admin"_s), store::databasePath());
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

// No file yet: a person who started the program from the desktop's menu has no terminal for
// the command, so the file is offered there and then. Whether it was created.
bool offerToCreate(const store::Diagnosis &found, const QString &folder)
{
    const QString text = u"%1\n\n%2"_s.arg(found.reason, adviceFor(found.problem, folder));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    const QString offer = u"%1\n\nCreate it now? The next window asks for the name and the password of the "
                          "office's first administrator."_s.arg(text);
    if (!ui::askYesNo(nullptr, offer, Module1::AppTitle, ui::Icon::Question))
        return false;
    Frm_CreateFile window;
    if (ui::showModal(window) == QDialog::Accepted)
        return true;
    std::fprintf(stderr, "No database file was created.\n");
    return false;
}

// The application set up, DATABASEFILE looked at and, when fit to use, locked: the lock is
// held from here to the end of the run, so a restore never replaces the file under us. It is
// taken only on a file fit to use, so nothing is made beside a missing or foreign file.
store::Diagnosis prepare(const QString &databaseFile)
{
    ui::initialiseApplication();
    store::setDatabasePath(databaseFile);
    store::Diagnosis found = store::examineDatabase();
    if (found.usable()) {
        if (const auto &lock = store::holdProgramLock(); lock.state() == store::FileLock::State::InUse)
            found = {store::Problem::InUse, lock.reason()};
    }
    if (!found.usable())
        store::releaseProgramLock();
    return found;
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
    // The settings are read once for both questions asked of them here.
    QSettings settings(u"Velmora"_s, u"Velmora"_s);
    if (const auto server = store::serverFromSettings(settings))
        return startOnServer(*server);
    const QString file = store::defaultDatabaseFile(folder);
    store::Diagnosis found = prepare(file);
    // Settings that name a server but no engine are most likely a mistake: the seat would keep
    // records of its own apart from the office's. Told, and the file is used as the settings say.
    if (const QString unused = store::settingsWithoutEngine(settings); !unused.isEmpty())
        tell(unused);
    if (found.problem == store::Problem::Missing) {
        if (!offerToCreate(found, folder))
            return false;
        found = prepare(file);
    }

    if (found.problem != store::Problem::None)
        tell(u"%1\n\n%2"_s.arg(found.reason, adviceFor(found.problem, folder)));
    if (!found.usable())
        return false;
    auto *login = new Frm_Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}
