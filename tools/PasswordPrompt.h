#pragma once
#include <QString>
#include <optional>

// Reads a new password: twice without echo from the terminal, or one line from standard input
// when that is not a terminal. nullopt (with the reason on stderr) when none was given, the two
// differ, or it is empty or shorter than store::kLeastPasswordLength (store/FirstFile.h).
std::optional<QString> readNewPassword();

// Reads an existing password once, without echo, from the terminal (PROMPT shown on stderr).
// nullopt when standard input is no terminal or nothing was typed.
std::optional<QString> readPassword(const QString &prompt);
