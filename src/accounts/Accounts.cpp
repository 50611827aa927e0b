#include "accounts/Accounts.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Password.h"
#include "ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace accounts {

void warn(QWidget *window, const QString &text) { ui::inform(window, text, u"Warning"_s); }

std::optional<QList<Account>> readAccounts(QWidget *window)
{
    store::Connection connection;
    // Ordered by rowid: a plain scan could come back in the order of the name index instead.
    const auto result =
        connection.select({u"select %1, tUser from Profile order by %1"_s.arg(store::sql::rowId()), {}});
    if (!result) {
        ui::databaseError(window, result.reason());
        return std::nullopt;
    }
    QList<Account> accounts;
    for (const QVariantList &row : result->rows)
        accounts.append({row.value(0), row.value(1).toString()});
    return accounts;
}

std::optional<QString> newHash(QWidget *window, const QString &entry)
{
    const auto hash = store::password::hash(entry);
    if (!hash) {
        ui::inform(window, u"tPassword could not be saved (not enough memory), nothing was changed."_s, {},
                   ui::Icon::Exclamation);
        return std::nullopt;
    }
    return *hash;
}

} // namespace accounts
