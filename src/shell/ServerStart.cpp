/*
 * Brings the program up on a database server: it sets the application up, selects the server,
 * checks the database and shows the sign-in window. While the check fails for want of a password,
 * it asks for one, selects the server again with it and repeats the check.
 */
#include "shell/ServerStart.h"

#include "shell/Frm_Login.h"
#include "store/Database.h"
#include "store/ServerConnection.h"
#include "ui/Application.h"
#include "ui/Messages.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Three tries, as at the sign-in window; an empty answer or Cancel gives up.
constexpr int kPasswordTries = 3;

void tell(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    ui::inform(nullptr, text, {}, ui::Icon::Exclamation);
}

QString askPassword(const store::ServerSettings &server, bool again)
{
    // Only the second sentence goes through arg(). Both values are filled in by one call, so a
    // user name that happens to contain %2 is left as it stands.
    const QString question =
        (again ? u"The password was not accepted.\n\n"_s : QString()) +
        u"The password of the database user %1 for %2:"_s.arg(server.user.isEmpty() ? u"(your own)"_s : server.user,
                                                              store::whereTheRecordsAre());
    bool given = false;
    const QString password = QInputDialog::getText(nullptr, u"Velmora"_s, question, QLineEdit::Password, {}, &given);
    return given ? password : QString();
}

} // namespace

bool startOnServer(store::ServerSettings server)
{
    ui::initialiseApplication();
    store::useServer(server);
    auto checked = store::checkDatabase();
    // With tries at 0 the plain question is asked, at 1 and 2 the one that says the password was
    // refused. A failure of another kind ends the loop at once and is reported below.
    for (int tries = 0; !checked && store::serverAsksForPassword(checked.reason()) && tries < kPasswordTries; ++tries) {
        server.password = askPassword(server, tries > 0);
        if (server.password.isEmpty())
            return false;
        // The settings are a local copy, so the new password has to be handed over before the
        // check is repeated.
        store::useServer(server);
        checked = store::checkDatabase();
    }
    if (!checked) {
        const QString settings = QSettings(u"Velmora"_s, u"Velmora"_s).fileName();
        tell(u"%1\n\nMake sure this computer is connected to the office's network and the database server is running, "
             "or ask whoever looks after the server. The settings that name the server are in the group [Database] "
             "of %2 (or of the same file for every user of this computer under /etc/xdg)."_s
                 .arg(checked.reason(), settings));
        return false;
    }
    auto *login = new Frm_Login;
    // No pointer to the window is kept, so it has to delete itself when closed.
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}
