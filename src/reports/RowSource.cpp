#include "reports/RowSource.h"

#include <QSqlError>
#include <QSqlRecord>

namespace reports {

MemoryRows::MemoryRows(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

QList<QVariantList> MemoryRows::rows(int first, int count, const QStringList &columns)
{
    QList<int> indexes;
    for (const QString &column : columns) {
        int found = -1;
        for (int i = 0; i < m_columns.size() && found < 0; ++i) {
            if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
                found = i;
        }
        indexes << found;
    }
    QList<QVariantList> result;
    for (int row = std::max(first, 0); row < first + count && row < m_rows.size(); ++row) {
        QVariantList values;
        for (const int index : indexes)
            values << (index >= 0 ? m_rows[row].value(index) : QVariant());
        result << values;
    }
    return result;
}

QueryRows::QueryRows(QSqlDatabase database, store::Statement statement)
    : m_database(std::move(database))
    , m_statement(std::move(statement))
    , m_query(m_database)
{
}

store::Result<> QueryRows::run()
{
    m_query.finish();
    m_query.setForwardOnly(true);
    m_next = 0;
    return store::run(m_query, m_statement);
}

store::Result<> QueryRows::open()
{
    m_count = 0;
    if (auto ran = run(); !ran)
        return ran;
    int count = 0;
    while (m_query.next())
        ++count;
    if (m_query.lastError().isValid()) {
        const QString reason = store::reasonOf(m_query.lastError());
        m_query.finish();
        return store::Failure{reason};
    }
    m_count = count;
    m_next = count;
    return {};
}

void QueryRows::release()
{
    m_query.finish();
    m_next = 0;
}

QList<QVariantList> QueryRows::rows(int first, int count, const QStringList &columns)
{
    QList<QVariantList> result;
    if (count <= 0 || first >= m_count)
        return result;
    if (!m_query.isActive() || m_next > first) {
        if (!run())
            return result;
    }
    while (m_next < first && m_query.next())
        ++m_next;
    const QSqlRecord record = m_query.record();
    QList<int> indexes;
    for (const QString &column : columns)
        indexes << record.indexOf(column);
    while (int(result.size()) < count && m_query.next()) {
        ++m_next;
        QVariantList values;
        values.reserve(indexes.size());
        for (const int index : indexes)
            values << (index >= 0 ? m_query.value(index) : QVariant());
        result << values;
    }
    return result;
}

} // namespace reports
