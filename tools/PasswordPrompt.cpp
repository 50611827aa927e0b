#include "PasswordPrompt.h"

#include "store/FirstFile.h"
#include "store/Password.h"

#include <QScopeGuard>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings while echo is off, so that a signal can put them back.
termios g_saved{};
// Tells restoreAndDie whether g_saved has to be put back; volatile sig_atomic_t is a type that a
// handler may share with the code it interrupts.
volatile sig_atomic_t g_quiet = 0;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Ctrl-C (or a kill) during the prompt: echo back on, then end as the signal would have.
void restoreAndDie(int signal)
{
    if (g_quiet)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    const char newline = '\n';
    (void)!write(STDERR_FILENO, &newline, 1);
    // The signal is blocked while its own handler runs, so the raised one waits until the handler
    // returns and then meets the default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::optional<std::string> readHidden(const char *prompt)
{
    struct sigaction previous[std::size(kSignals)];
    struct sigaction handler {};
    handler.sa_handler = restoreAndDie;
    sigemptyset(&handler.sa_mask);
    tcgetattr(STDIN_FILENO, &g_saved);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &handler, &previous[i]);
    termios quiet = g_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Set before echo goes off: a signal between the two steps only restores settings still in
    // force, while the other order could leave the terminal silent.
    g_quiet = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // The prompt only once echo is off, so nothing typed right after it is ever shown.
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    std::string line;
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_quiet = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    std::fprintf(stderr, "\n");
    if (!ok)
        return std::nullopt;
    return line;
}

// The typed characters zeroed before the memory goes back.
void wipe(std::string &text) { store::password::wipeBytes(text.data(), text.capacity()); }

} // namespace

std::optional<QString> readNewPassword()
{
    std::string password;
    std::optional<std::string> first;
    std::optional<std::string> second;
    const auto wipeCopies = qScopeGuard([&] {
        wipe(password);
        if (first)
            wipe(*first);
        if (second)
            wipe(*second);
    });
    if (isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "The password needs at least %d characters.\n", store::kLeastPasswordLength);
        first = readHidden("New password: ");
        second = first ? readHidden("Repeat the password: ") : std::nullopt;
        if (!first || !second) {
            std::fprintf(stderr, "No password was given.\n");
            return std::nullopt;
        }
        if (*first != *second) {
            std::fprintf(stderr, "The two passwords differ; nothing was changed.\n");
            return std::nullopt;
        }
        password = *first;
    } else if (!std::getline(std::cin, password)) {
        std::fprintf(stderr, "No password was given on standard input.\n");
        return std::nullopt;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    QString text = QString::fromStdString(password);
    // The same rules as the first start's window: not empty, and not too short.
    if (const QString problem = store::newPasswordProblem(text); !problem.isEmpty()) {
        store::password::wipe(text);
        std::fprintf(stderr, "%s Nothing was changed.\n", qPrintable(problem));
        return std::nullopt;
    }
    return text;
}

std::optional<QString> readPassword(const QString &prompt)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    const auto typed = readHidden(prompt.toLocal8Bit().constData());
    if (!typed || typed->empty())
        return std::nullopt;
    return QString::fromStdString(*typed);
}
