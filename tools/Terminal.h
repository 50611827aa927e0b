#pragma once
// What velmora-admin says to the person at the terminal, and the new password it reads there.

#include "store/Result.h"

#include <QString>
#include <optional>

// Messages for the person at the terminal go to standard error; standard output carries only
// what a command produces (a report, a table).
void tell(const QString &text);

// Tells what a command did, or the reason it was refused or failed, and returns the command's
// exit status: 0 done, 1 refused or failed.
int tellOutcome(const store::Result<QString> &outcome);

// A new password read at the terminal (twice) and hashed for storing; nullopt, with the reason
// told, when none was given or it could not be hashed.
std::optional<QString> newPasswordHash();
