/*
 * Decides which PostgreSQL server the tool talks to, makes sure it answers, and runs PostgreSQL's
 * client programs against it. serverTarget gathers the settings, and reachServer puts them into
 * the store and adds a typed password if the server asks for one. ServerClient then reads the same
 * stored settings, so it must be created after reachServer. It turns them into arguments and a
 * temporary password file, and run() starts the program and collects its output.
 */
#include "ServerTarget.h"

#include "PasswordPrompt.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/ServerConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by setServerUser and serverTarget; empty means that the settings or variables decide. It
// must be set before the server is reached.
QString g_user; // --username, when given

} // namespace

void setServerUser(const QString &user) { g_user = user; }

store::ServerSettings serverTarget()
{
    // The settings group with libpq's variables winning over its keys, or, where the settings
    // choose no server, the variables alone; --username wins over both.
    if (const QString unused = store::settingsWithoutEngine(); !unused.isEmpty())
        std::fprintf(stderr, "velmora-admin: %s\n", qPrintable(unused));
    // An unset or unreadable PGPORT gives 0, which connectionArguments() takes as no port chosen.
    store::ServerSettings target = store::serverFromSettings().value_or(store::ServerSettings{
        .host = qEnvironmentVariable("PGHOST"),
        .port = qEnvironmentVariableIntValue("PGPORT"),
        .name = qEnvironmentVariable("PGDATABASE"),
        .user = qEnvironmentVariable("PGUSER"),
    });
    if (!g_user.isEmpty())
        target.user = g_user;
    return target;
}

// Tries at most twice: first with what the settings give, then once more with a typed password. On
// success the store keeps the settings that worked for all later connections.
store::Result<> reachServer()
{
    store::ServerSettings target = serverTarget();
    store::useServer(target);
    store::Result<> opened;
    {
        // The block ends the first connection before the settings are changed for the second
        // attempt.
        store::Connection connection;
        opened = connection.opened();
    }
    // Who it tried to sign in as, since the settings, a variable or --username may each name it.
    const QString as = target.user.isEmpty() ? u"your login name"_s : u"the database user %1"_s.arg(target.user);
    // A prompt follows only when the server wants a password and a terminal is there to type it. A
    // script without one gets the failure at once instead of waiting.
    if (opened || !store::serverAsksForPassword(opened.reason()) || !isatty(STDIN_FILENO))
        return opened ? opened
                      : store::Failure{u"The server cannot be reached as %1: %2"_s.arg(as, opened.reason().trimmed())};
    const auto password = readPassword(u"Password of the database user %1: "_s.arg(
        target.user.isEmpty() ? u"(your login name)"_s : target.user));
    if (!password)
        return store::Failure{u"No password was given; nothing was changed."_s};
    // The password goes into the stored settings, not just into this connection, so that
    // ServerClient can later pass it to the child programs.
    target.password = *password;
    store::useServer(target);
    store::Connection connection;
    if (!connection.isOpen())
        return store::Failure{u"The server cannot be reached as %1: %2"_s.arg(as, connection.opened().reason().trimmed())};
    return {};
}

// The tables are checked only after the server has answered, so a connection problem is reported
// as such and not as missing tables.
store::Result<> reachServerWithTables()
{
    if (const auto reached = reachServer(); !reached)
        return reached;
    return store::checkServerDatabase();
}

ServerClient::ServerClient()
{
    const QString password = store::server().password;
    if (password.isEmpty())
        return;
    // A password file of one line that matches any server, readable by this user alone, for
    // the child only; removed when the command ends.
    QTemporaryFile file(QDir::tempPath() + u"/velmora-pgpass-XXXXXX"_s);
    // The file object goes away at the end of this constructor, but the child needs the file
    // later, so the destructor of ServerClient removes it instead.
    file.setAutoRemove(false);
    if (!file.open())
        return;
    // libpq ignores a password file that group or others can read. The rights are set before the
    // password is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString escaped = password;
    // The file uses colons between fields and the backslash as escape. Backslashes are doubled
    // first, or those added for the colons would be doubled too: a:b\c becomes a\:b\\c.
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u":"_s, u"\\:"_s);
    file.write((u"*:*:*:*:"_s + escaped + u"\n"_s).toUtf8());
    file.close();
    m_passFile = file.fileName();
}

ServerClient::~ServerClient()
{
    if (!m_passFile.isEmpty())
        QFile::remove(m_passFile);
}

// Settings that are empty are left out, so libpq's own defaults or the service entry fill them.
QStringList ServerClient::connectionArguments() const
{
    const store::ServerSettings &target = store::server();
    QStringList arguments;
    if (!target.host.isEmpty())
        arguments << u"--host=%1"_s.arg(target.host);
    if (target.port > 0)
        arguments << u"--port=%1"_s.arg(target.port);
    if (!target.user.isEmpty())
        arguments << u"--username=%1"_s.arg(target.user);
    // The program must fail when the password is missing, since a prompt of its own would leave
    // the command waiting.
    arguments << u"--no-password"_s;
    return arguments;
}

QString ServerClient::database() const
{
    const QString name = store::server().name;
    return name.isEmpty() ? qEnvironmentVariable("PGDATABASE", u"velmora"_s) : name;
}

// With service office and name records the result is --dbname=service='office' dbname='records'.
// Without a name the service entry keeps its own database, so the fallback of database() is not
// used there.
QString ServerClient::databaseArgument() const
{
    const store::ServerSettings &target = store::server();
    if (target.service.isEmpty())
        return u"--dbname=%1"_s.arg(database());
    // A connection string: the service entry, and the database when the settings name one.
    const auto quoted = [](QString value) {
        // Backslashes again go first, so the ones added before quotes stay single.
        return u"'"_s + value.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s) + u"'"_s;
    };
    QString conninfo = u"service="_s + quoted(target.service);
    if (!target.name.isEmpty())
        conninfo += u" dbname="_s + quoted(target.name);
    return u"--dbname="_s + conninfo;
}

// Returns the program's standard output as raw bytes, or a failure with its error text. It blocks
// until the program ends, with no time limit.
store::Result<QByteArray> ServerClient::run(const QString &program, const QStringList &arguments) const
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return store::Failure{u"%1 is not installed (Debian's package postgresql-client-15 holds it)."_s.arg(program)};
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's environment names the password file, and the password itself stays out of
    // the arguments, which other users may see in a process list.
    if (!m_passFile.isEmpty())
        environment.insert(u"PGPASSFILE"_s, m_passFile);
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    if (!process.waitForStarted())
        return store::Failure{u"%1 could not be started: %2"_s.arg(program, process.errorString())};
    // A program that tries to read its input meets the end at once instead of waiting.
    process.closeWriteChannel();
    // Read as it comes, so that a large output never fills the pipe and stalls the child.
    QByteArray out;
    while (process.state() != QProcess::NotRunning) {
        // Running into the 200 ms is no error; it only sets how often the output is fetched while
        // the child works.
        process.waitForFinished(200);
        out += process.readAllStandardOutput();
    }
    // Collects what arrived after the last fetch, or everything if the child had ended before the
    // loop began.
    out += process.readAllStandardOutput();
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // The exit code means something only after a normal exit, so a crash is tested first. When the
    // program wrote no error text, Qt's own description stands in.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return store::Failure{u"%1 failed: %2"_s.arg(program, errors.isEmpty() ? process.errorString() : errors)};
    return out;
}
