/*
 * Finds the rows of each table that share a key, and turns them into messages. findTwins() goes
 * through the schema's tables, passes over those holdsKey() finds incomplete, and lets twinsOf()
 * do the grouping in one SQL query. refuseTwins() builds on findTwins() and describe(): it
 * succeeds when nothing was found and otherwise fails with the list as its reason.
 */
#include "Twins.h"

#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/Kinds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether FILE holds KIND's table with every key column.
store::Result<bool> holdsKey(store::SqliteFile &file, const store::RecordKind &kind)
{
    const auto columns = file.column(u"select name from pragma_table_info(?)"_s, {kind.table});
    if (!columns)
        return columns.failure();
    for (const QString &column : kind.key) {
        if (!columns->contains(column, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// KIND's twins: each row whose key (as the unique index holds it) another row holds too,
// numbered by its key's place in key order.
store::Result<QList<Twins>> twinsOf(store::SqliteFile &file, const store::RecordKind &kind)
{
    QStringList terms;
    QStringList present;
    // A null in any term's column keeps the row out; SQL's partitions would count nulls as equal.
    for (const store::IndexTerm &term : store::duplicateTestTerms(kind)) {
        terms << store::fileDialect().termSql(term);
        present << term.column + u" is not null"_s;
    }
    const QString key = terms.join(u", "_s);
    const QString columns = kind.key.join(u", "_s);
    // held is the number of rows with the same key, twin the key's number. Keys a, a, b, c, c get
    // twin 1, 1, 2, 3, 3 and held 2, 2, 1, 2, 2, so b drops out and sets 1 and 3 remain.
    const QString sql = u"select twin, id, %1 from (select rowid as id, %1, count(*) over (partition by %2) as held, "
                        "dense_rank() over (order by %2) as twin from %3 where %4) where held > 1 order by twin, id"_s
                            .arg(columns, key, kind.table, present.join(u" and "_s));
    store::SqliteStatement statement(file, sql);
    if (!statement.prepared())
        return statement.prepared().failure();
    QList<Twins> found;
    qint64 current = -1;
    for (;;) {
        const auto row = statement.step();
        if (!row)
            return row.failure();
        if (!*row)
            return found;
        // The rows come sorted by twin, so a changed number starts a new set; dense_rank() counts
        // from 1, so the first row differs from -1.
        if (const qint64 twin = statement.int64(0); twin != current) {
            current = twin;
            found << Twins{kind.table, kind.key, {}};
        }
        TwinRow twinRow{statement.int64(1), {}};
        for (qsizetype i = 0; i < kind.key.size(); ++i)
            twinRow.key << statement.text(int(2 + i));
        found.last().rows << twinRow;
    }
}

QString quoted(const QString &value) { return u"\""_s + value + u"\""_s; }

} // namespace

store::Result<QList<Twins>> findTwins(store::SqliteFile &file)
{
    QList<Twins> all;
    for (const store::RecordKind *kind : store::kinds::all()) {
        const auto holds = holdsKey(file, *kind);
        if (!holds)
            return holds.failure();
        if (!*holds)
            continue;
        const auto found = twinsOf(file, *kind);
        if (!found)
            return found.failure();
        all << *found;
    }
    return all;
}

QString describe(const Twins &twins)
{
    QStringList rows;
    for (const TwinRow &row : twins.rows) {
        QStringList values;
        for (const QString &value : row.key)
            values << quoted(value);
        // The stored values go in with the last arg(), so a %1 inside one stays as it is.
        rows << u"row %1 %2"_s.arg(row.rowId).arg(values.join(u" / "_s));
    }
    return u"%1: %2 rows hold one key (%3): %4"_s.arg(twins.table)
        .arg(twins.rows.size())
        .arg(twins.keyColumns.join(u" / "_s), rows.join(u", "_s));
}

store::Result<> refuseTwins(store::SqliteFile &file, qsizetype limit)
{
    const auto found = findTwins(file);
    if (!found)
        return found.failure();
    if (found->isEmpty())
        return {};
    QString text = u"%1 holds keys that more than one row shares, so its keys cannot be made unique:\n"_s.arg(file.path());
    for (qsizetype i = 0; i < found->size() && i < limit; ++i)
        text += u"  "_s + describe(found->at(i)) + u"\n"_s;
    // With 103 sets and a limit of 100, 100 are listed and 3 counted here.
    if (found->size() > limit)
        text += u"  and %1 more keys (velmora-admin check counts them)\n"_s.arg(found->size() - limit);
    text += u"Merge the rows of each key into one (keep one, remove the others), then run velmora-admin upgrade "
            "again. Nothing was changed."_s;
    return store::Failure{text};
}
