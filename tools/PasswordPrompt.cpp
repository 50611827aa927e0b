#include "PasswordPrompt.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<std::string> readHidden(const char *prompt)
{
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    if (!ok)
        return std::nullopt;
    return line;
}

} // namespace

std::optional<QString> readNewPassword()
{
    std::string password;
    if (isatty(STDIN_FILENO)) {
        const auto first = readHidden("New password: ");
        const auto second = first ? readHidden("Repeat the password: ") : std::nullopt;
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
    const QString text = QString::fromStdString(password);
    if (text.trimmed().isEmpty()) {
        std::fprintf(stderr, "The password must not be empty.\n");
        return std::nullopt;
    }
    return text;
}
