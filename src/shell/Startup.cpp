#include "shell/Startup.h"

#include "shell/Frm_Login.h"
#include "store/Database.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

bool startApplication(const QString &folder)
{
    ui::initialiseApplication();
    store::setDatabasePath(QDir(folder).filePath(u"Information.mdb"_s));
    if (const auto problem = store::checkDatabase()) {
        const QString text = u"%1\n\nCreate it with:\n    %2 init \"%3\""_s.arg(
            *problem, QDir(folder).filePath(u"velmora-admin"_s), store::databasePath());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ui::inform(nullptr, text, {}, ui::Icon::Exclamation);
        return false;
    }
    auto *login = new Frm_Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}
