#pragma once
// Where a report's rows come from. A report reads only the rows of the pages it lays out, so a
// source hands out a window of rows at a time.

#include "store/Database.h"
#include "store/Paging.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace reports {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() = 0;
    // The values of COLUMNS (by name, any letter case) of rows FIRST … FIRST + COUNT - 1; a
    // column the source lacks reads as a missing value.
    virtual QList<QVariantList> rows(int first, int count, const QStringList &columns) = 0;
};

// Rows held in memory.
class MemoryRows : public RowSource {
public:
    MemoryRows(QStringList columns, QList<QVariantList> rows);
    int rowCount() override { return int(m_rows.size()); }
    QList<QVariantList> rows(int first, int count, const QStringList &columns) override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// The rows of a statement on an open connection. Opening it counts the rows with the database
// (and, for a statement with a condition, lists their row ids); a page's rows are then read
// directly by row id, forward or back, and the read is let go before the call returns. Memory
// stays that of the page being laid out however long the statement's result.
class QueryRows : public RowSource {
public:
    QueryRows(QSqlDatabase database, store::Statement statement);

    // Runs the statement's count.
    store::Result<> open();
    const store::Statement &statement() const { return m_query.statement(); }

    int rowCount() override { return m_query.rowCount(); }
    // A page that cannot be read gives no rows; lastError() says why.
    QList<QVariantList> rows(int first, int count, const QStringList &columns) override;
    const store::Result<> &lastError() const { return m_lastError; }

private:
    store::PagedQuery m_query;
    store::Result<> m_lastError;
};

} // namespace reports
