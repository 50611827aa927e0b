#pragma once
// What velmora-admin says to the person at the terminal, and the new password it reads there.

#include <QString>
#include <optional>

// Messages for the person at the terminal go to standard error; standard output carries only
// what a command produces (a report, a table).
void tell(const QString &text);

// A new password read at the terminal (twice) and hashed for storing; nullopt, with the reason
// told, when none was given or it could not be hashed.
std::optional<QString> newPasswordHash();
