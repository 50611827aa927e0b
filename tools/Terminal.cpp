/*
 * Sends messages to standard error, turns a command's outcome into a message with an exit status,
 * and reads a new password, handing back only its hash and never the password itself.
 */
#include "Terminal.h"

#include "PasswordPrompt.h"
#include "store/Password.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

void tell(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

int tellOutcome(const store::Result<QString> &outcome)
{
    if (!outcome) {
        tell(outcome.reason());
        return 1;
    }
    tell(*outcome);
    return 0;
}

std::optional<QString> newPasswordHash()
{
    const auto password = readNewPassword();
    if (!password)
        return std::nullopt;
    const auto hash = store::password::hash(*password);
    if (!hash) {
        tell(u"The password could not be hashed (not enough memory)."_s);
        return std::nullopt;
    }
    return *hash;
}
