// The command-line conventions of both programs: --help and --version, the password prompt
// interrupted with Ctrl-C, and a reset-password that changes exactly one account.

#include "AdminRun.h"
#include "store/Password.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>
#include <csignal>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::Run;

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a server run these hold nothing new: they work on files (ServerToolTest covers the server).
    void init() { VELMORA_FILE_ONLY("velmora-admin on a database file"); }
    void helpAndVersion_data();
    void helpAndVersion();
    void unknownArgumentRefused_data();
    void unknownArgumentRefused();
    void resetPasswordChangesExactlyOneAccount_data();
    void resetPasswordChangesExactlyOneAccount();
    void ctrlCAtThePasswordPromptGivesTheTerminalItsEchoBack();
};

void CommandLineTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString tool = QStringLiteral(VELMORA_ADMIN);
    const QString velmora = QStringLiteral(VELMORA_PROGRAM);
    QTest::newRow("admin --help") << tool << QStringList{u"--help"_s} << u"velmora-admin backup [--server | FILE] DEST"_s;
    QTest::newRow("admin -h") << tool << QStringList{u"-h"_s} << u"velmora-admin restore SRC [--server | FILE]"_s;
    // Help asked for after a command gives the usage of that command, so the expected line starts
    // with "Usage:".
    QTest::newRow("admin command --help") << tool << QStringList{u"restore"_s, u"--help"_s}
                                          << u"Usage: velmora-admin restore SRC [--server | FILE]"_s;
    // Only the leading "1." is expected, so a new minor version does not break the row.
    QTest::newRow("admin --version") << tool << QStringList{u"--version"_s} << u"velmora-admin 1."_s;
    QTest::newRow("velmora --help") << velmora << QStringList{u"--help"_s} << u"velmora-admin"_s;
    QTest::newRow("velmora --version") << velmora << QStringList{u"--version"_s} << u"velmora 1."_s;
}

void CommandLineTest::helpAndVersion()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = testing::runProgram(program, arguments);
    // Help that was asked for is a success, whereas a malformed command prints its usage with exit
    // code 64.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(expected), qPrintable(run.output)); // on standard output
}

void CommandLineTest::unknownArgumentRefused_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("a word") << u"extra"_s;
    QTest::newRow("a long option") << u"--bogus"_s;
    QTest::newRow("a short option") << u"-x"_s;
    QTest::newRow("an option with a value") << u"--file=Information.mdb"_s;
}

// The program names an argument it does not know, with its usage, on standard error, and ends
// with the status velmora-admin gives a wrong command line; it opens no window.
void CommandLineTest::unknownArgumentRefused()
{
    QFETCH(QString, argument);
    const Run run = testing::runProgram(QStringLiteral(VELMORA_PROGRAM), {argument});
    QCOMPARE(run.exitCode, 64);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.output.contains(u"velmora: unknown argument "_s + argument + u"\n"_s), qPrintable(run.output));
    QVERIFY2(run.output.contains(u"usage: velmora [--help | --version]"_s), qPrintable(run.output));
    QCOMPARE(admin({argument}).exitCode, 64); // as velmora-admin ends
}

void CommandLineTest::resetPasswordChangesExactlyOneAccount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("changed"); // the account whose password changes; empty: none
    QTest::newRow("exactly typed, lower case") << u"clerk"_s << u"clerk"_s;
    QTest::newRow("exactly typed, capitals") << u"CLERK"_s << u"CLERK"_s;
    // "Clerk" is neither account exactly and matches both when case is ignored, so the tool must
    // refuse to choose.
    QTest::newRow("ambiguous") << u"Clerk"_s << QString();
    // No account is spelt "ADMIN", but just one matches without regard to case, so that one is
    // taken.
    QTest::newRow("one spelling only") << u"ADMIN"_s << u"admin"_s;
}

void CommandLineTest::resetPasswordChangesExactlyOneAccount()
{
    QFETCH(QString, typed);
    QFETCH(QString, changed);
    testing::TestDatabase db;
    // A file made before its keys were unique may hold both spellings.
    db.exec(u"drop index Profile_keyUnique"_s);
    db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
    db.addAccount(u"CLERK"_s, u"secret"_s, u"Users"_s);
    const Run run = admin({u"reset-password"_s, typed, db.path()}, "fresh start\n");
    QCOMPARE(run.exitCode == 0, !changed.isEmpty());
    if (changed.isEmpty()) // the candidates are named, so the user can type one exactly
        QVERIFY2(run.output.contains(u"\"clerk\""_s) && run.output.contains(u"\"CLERK\""_s), qPrintable(run.output));
    for (const QStringList &account : db.rows(u"select tUser, tPassword from Profile"_s)) {
        const bool isNew = store::password::verify(u"fresh start"_s, account[1]);
        QVERIFY2(isNew == (account[0] == changed), qPrintable(account[0]));
    }
}

void CommandLineTest::ctrlCAtThePasswordPromptGivesTheTerminalItsEchoBack()
{
    QTemporaryDir dir;
    // Encoded before the fork, so the child has nothing to do but call execl().
    const QByteArray file = QFile::encodeName(dir.filePath(u"Information.mdb"_s));
    int terminal = -1;
    // The child gets a terminal of its own as its controlling terminal, which is what turns a
    // typed Ctrl-C into SIGINT.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    if (child == 0) {
        execl(VELMORA_ADMIN, VELMORA_ADMIN, "init", file.constData(), static_cast<char *>(nullptr));
        // Reached only if execl() fails; _exit() keeps the copied test process from running its
        // exit handlers a second time.
        _exit(127);
    }
    // Wait for the prompt, then press Ctrl-C as a person would.
    QByteArray seen;
    char buffer[256];
    // The prompt may arrive in pieces, so it is sought in everything read so far. A child that
    // ends early makes read() return 0 or less, and the check after the loop then shows what it
    // printed.
    while (!seen.contains("New password:")) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, got);
    }
    QVERIFY2(seen.contains("New password:"), seen.constData());
    termios during{};
    tcgetattr(terminal, &during);
    QVERIFY(!(during.c_lflag & ECHO)); // the prompt hides what is typed
    const char ctrlC = '\x03';
    QCOMPARE(write(terminal, &ctrlC, 1), ssize_t(1));
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The tool must die of the signal itself, so whoever started it can tell an interrupt from an
    // ordinary exit.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    termios after{};
    // Read before close(), since the settings belong to the terminal and outlive the child only
    // while this end is open.
    tcgetattr(terminal, &after);
    close(terminal);
    QVERIFY(after.c_lflag & ECHO);
    // The file must not be created until a password has been given.
    QVERIFY(!QFile::exists(QFile::decodeName(file)));
}

VELMORA_TEST(CommandLineTest)
#include "CommandLineTest.moc"
