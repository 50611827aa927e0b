/*
 * Serves windows of report rows from a list in memory or from a paged query. Both sources resolve
 * the wanted column names to positions once per call with indexesOf(), then pass each row through
 * pick(), so values come back in the order the caller named them. QueryRows must be opened before
 * its rows are read.
 */
#include "reports/RowSource.h"

namespace reports {
namespace {

// Where each of WANTED stands among HELD (letter case ignored), -1 for one that is not there.
QList<int> indexesOf(const QStringList &wanted, const QStringList &held)
{
    QList<int> indexes;
    for (const QString &column : wanted) {
        int found = -1;
        // The first match ends the search. Wanted "grade", "Age" among held "Xue", "Grade" gives
        // 1, -1.
        for (int i = 0; i < held.size() && found < 0; ++i) {
            if (held[i].compare(column, Qt::CaseInsensitive) == 0)
                found = i;
        }
        indexes << found;
    }
    return indexes;
}

QVariantList pick(const QVariantList &row, const QList<int> &indexes)
{
    QVariantList values;
    values.reserve(indexes.size());
    // QList::value() yields an invalid QVariant past the end, so a row shorter than its column
    // list reads as missing values too.
    for (const int index : indexes)
        values << (index >= 0 ? row.value(index) : QVariant());
    return values;
}

} // namespace

MemoryRows::MemoryRows(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

store::Result<QList<QVariantList>> MemoryRows::rows(int first, int count, const QStringList &columns)
{
    QList<QVariantList> result;
    const QList<int> indexes = indexesOf(columns, m_columns);
    // A negative start is clipped without lengthening the window: first -2 with count 5 gives rows
    // 0 to 2. A start past the end gives an empty list, not a failure.
    for (int row = std::max(first, 0); row < first + count && row < m_rows.size(); ++row)
        result << pick(m_rows[row], indexes);
    return result;
}

QueryRows::QueryRows(QSqlDatabase database, store::Query query)
    : m_query(std::move(database), std::move(query), store::PagedQuery::Listing::OnWorker)
{
}

store::Result<> QueryRows::open() { return m_query.open(); }

store::Result<QList<QVariantList>> QueryRows::rows(int first, int count, const QStringList &columns)
{
    const auto read = m_query.read(first, count);
    // The failure leaves before any row is built, so a caller can tell it from an empty window.
    if (!read)
        return read.failure();
    QList<QVariantList> result;
    result.reserve(read->size());
    const QList<int> indexes = indexesOf(columns, m_query.columns());
    for (const QVariantList &row : *read)
        result << pick(row, indexes);
    return result;
}

} // namespace reports
