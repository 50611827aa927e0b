#include "shell/Startup.h"

#include "shell/Frm_Login.h"
#include "shell/ServerStart.h"
#include "store/Database.h"
#include "store/Location.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

store::Result<> prepareApplication(const QString &databaseFile)
{
    ui::initialiseApplication();
    store::setDatabasePath(databaseFile);
    return store::checkDatabase();
}

bool startApplication(const QString &folder)
{
    // A setting may point this computer at the office's database server instead of the file.
    if (const auto server = store::serverFromSettings())
        return startOnServer(*server);
    if (const auto checked = prepareApplication(store::defaultDatabaseFile(folder)); !checked) {
        const QString create = u"%1 init \"%2\""_s.arg(QDir(folder).filePath(u"velmora-admin"_s), store::databasePath());
        // An existing file is never overwritten: the office restores its copy or moves it away.
        const QString advice = QFileInfo::exists(store::databasePath())
                                   ? u"Put back a copy of the file that works, or move this one away and create a new one with:"_s
                                   : u"Create it with:"_s;
        const QString text = u"%1\n\n%2\n    %3"_s.arg(checked.reason(), advice, create);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ui::inform(nullptr, text, {}, ui::Icon::Exclamation);
        return false;
    }
    auto *login = new Frm_Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}
