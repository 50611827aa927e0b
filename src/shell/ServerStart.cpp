#include "shell/ServerStart.h"

#include "shell/Frm_Login.h"
#include "store/Database.h"
#include "store/ServerConnection.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QSettings>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

void tell(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    ui::inform(nullptr, text, {}, ui::Icon::Exclamation);
}

} // namespace

bool startOnServer(store::ServerSettings server)
{
    ui::initialiseApplication();
    // Nobody is signed in yet: every account signs in as its own role of the server with the
    // password typed at the sign-in window, which then checks the records.
    server.password.clear();
    store::useServer(server);
    if (const auto answers = store::serverAnswers(server); !answers) {
        const QString settings = QSettings(u"Velmora"_s, u"Velmora"_s).fileName();
        tell(u"%1\n\nMake sure this computer is connected to the office's network and the database server is running, "
             "or ask whoever looks after the server. The settings that name the server are in the group [Database] "
             "of %2 (or of the same file for every user of this computer under /etc/xdg)."_s
                 .arg(answers.reason(), settings));
        return false;
    }
    auto *login = new Frm_Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}
