#include "accounts/Accounts.h"

#include "store/Database.h"
#include "store/Engine.h"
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

} // namespace accounts
