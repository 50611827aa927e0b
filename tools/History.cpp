/*
 * Lists the record history as CSV and deletes its old entries, each over a database connection of
 * its own. listHistory builds the whole text in memory and then writes it to standard output or to
 * a new file. pruneHistory takes the number of years as an argument and does not read the settings
 * itself; keptYears is what reads them. Both commands return a sentence for the user, or the
 * reason they failed.
 */
#include "History.h"

#include "Csv.h"
#include "Exchange.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/History.h"
#include "store/Kinds.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace store::history;

QString entryCount(qint64 entries) { return entries == 1 ? u"1 entry"_s : u"%1 entries"_s.arg(entries); }

// Runs SQL as it stands (a schema statement, which a server does not prepare).
store::Result<> runAsItStands(store::Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        return store::Failure{store::reasonOf(query.lastError())};
    return {};
}

} // namespace

store::Result<QString> listHistory(const HistoryListing &listing)
{
    // Checked before any reading, because QSaveFile's commit would replace an existing file.
    if (!listing.target.isEmpty() && QFileInfo::exists(listing.target))
        return store::Failure{u"%1 already exists; it is left as it is. Name a new file."_s.arg(listing.target)};
    // Conditions and values grow in step, since each ? is bound by position: kind first, then
    // since. With neither set there is no where clause and every entry is listed.
    QStringList conditions;
    QVariantList values;
    if (!listing.kind.isEmpty()) {
        conditions << columns::kKind + u" = ?"_s;
        values << listing.kind;
    }
    if (listing.since) {
        conditions << columns::kAtUtc + u" >= ?"_s;
        values << listing.since->toString(u"yyyy-MM-dd"_s);
    }
    const QString where = conditions.isEmpty() ? QString() : u" where "_s + conditions.join(u" and "_s);
    store::Connection connection;
    if (!connection.isOpen())
        return connection.opened().failure();
    const auto read = connection.select(
        {u"select %1 from %2%3 order by %4 desc"_s.arg(selectList(), kTable, where, columns::kId), values});
    if (!read)
        return read.failure();

    QVariantList header;
    for (const QString &column : columnNames())
        header << column;
    QByteArray text = csv::record(header);
    for (const QVariantList &row : read->rows) {
        QVariantList fields;
        // Only text goes through guardFormula; numbers and other types reach csv::record
        // unchanged.
        for (const QVariant &value : row)
            fields << (value.typeId() == QMetaType::QString ? QVariant(csv::guardFormula(value.toString())) : value);
        text += csv::record(fields);
    }
    if (listing.target.isEmpty()) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        if (std::fflush(stdout) != 0)
            return store::Failure{u"The history could not be written to standard output."_s};
        return u"Listed %1 of the record history."_s.arg(entryCount(read->rows.size()));
    }
    // QSaveFile writes to a temporary file and gives it the target's name on commit, so a failed
    // write leaves no half-written CSV under that name.
    QSaveFile out(listing.target);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return store::Failure{u"%1 could not be written: %2"_s.arg(listing.target, out.errorString())};
    return u"Listed %1 of the record history in %2."_s.arg(entryCount(read->rows.size()), listing.target);
}

std::optional<int> keptYears()
{
    QSettings settings(u"Velmora"_s, u"Velmora"_s);
    if (!settings.contains(u"History/keepYears"_s))
        return std::nullopt;
    bool ok = false;
    // Read as text so that stray spaces are dropped: " 5 " gives 5, while "5 years" and "-1" give
    // nullopt. Zero is a valid setting, distinct from none, and puts the limit at today.
    const int years = settings.value(u"History/keepYears"_s).toString().trimmed().toInt(&ok);
    if (!ok || years < 0)
        return std::nullopt;
    return years;
}

store::Result<QString> pruneHistory(int keepYears, const QDate &today)
{
    // Two years before 2025-03-10 is 2023-03-10. The delete compares with <, so entries of that
    // day itself stay. From 29 February, addYears falls back to the 28th in a year without one.
    const QString before = today.addYears(-keepYears).toString(u"yyyy-MM-dd"_s);
    store::Connection connection;
    if (!connection.isOpen())
        return connection.opened().failure();
    // Declared after the connection, so it is destroyed first. The unguarded statements, the
    // delete and the guarded statements all belong to this one transaction, and every early return
    // below leaves before the commit.
    store::WriteTransaction transaction(connection);
    if (!transaction.begun())
        return transaction.begun().failure();
    const store::Dialect &dialect = store::dialect();
    for (const QString &sql : dialect.historyUnguarded()) {
        if (auto lifted = runAsItStands(connection, sql); !lifted)
            return store::Failure{u"%1\nNothing was removed."_s.arg(lifted.reason())};
    }
    // A row's newest entry stays, unless it is the row's removal: the row is gone.
    const auto removed = connection.execute(
        {u"delete from History where AtUtc < ? and Action in ('add', 'change', 'remove') and (Action = 'remove' or "
         "id <> (select max(h.id) from History h where h.Kind = History.Kind and h.RowKey = History.RowKey))"_s,
         {before}});
    if (!removed)
        return store::Failure{u"%1\nNothing was removed."_s.arg(removed.reason())};
    for (const QString &sql : dialect.historyGuarded()) {
        if (auto kept = runAsItStands(connection, sql); !kept)
            return store::Failure{u"%1\nNothing was removed."_s.arg(kept.reason())};
    }
    if (auto committed = transaction.commit(); !committed)
        return store::Failure{u"%1\nNothing was removed."_s.arg(committed.reason())};
    return u"Removed %1 of the record history from before %2 (the settings keep %3)."_s.arg(
        entryCount(*removed), before, keepYears == 1 ? u"1 year"_s : u"%1 years"_s.arg(keepYears));
}
