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
    // column the source lacks reads as a missing value. A read that fails says why (the
    // database's reason), and is never an empty window of rows.
    virtual store::Result<QList<QVariantList>> rows(int first, int count, const QStringList &columns) = 0;

    // A source may learn where its rows lie after it opened, a slice at a time (a listing of
    // row ids); rowCount() can change when it ends. Rows can be read all the while.
    virtual bool listing() const { return false; }
    virtual store::Result<> listMore() { return {}; }
    // Stops listing in the background (the window showing the rows goes); what is left is
    // listed when it is needed.
    virtual void stopListing() {}
};

// Rows held in memory.
class MemoryRows : public RowSource {
public:
    MemoryRows(QStringList columns, QList<QVariantList> rows);
    int rowCount() override { return int(m_rows.size()); }
    store::Result<QList<QVariantList>> rows(int first, int count, const QStringList &columns) override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// The rows of a statement on an open connection. Opening it counts the rows with the database;
// a statement with a condition in the table's order meanwhile starts listing its row ids on
// threads of their own (taken by listMore(); a long table's in spans, all listed at open), one
// in another order lists them when it opens, and a whole table is read by key (store/Paging.h). A page's rows are read
// directly by row id, forward or back, listed or not, and the read is let go before the call
// returns. Memory stays that of the page being laid out and the ids however long the result.
class QueryRows : public RowSource {
public:
    QueryRows(QSqlDatabase database, store::Query query);

    // Runs the statement's count.
    store::Result<> open();
    const store::Query &query() const { return m_query.query(); }

    int rowCount() override { return m_query.rowCount(); }
    store::Result<QList<QVariantList>> rows(int first, int count, const QStringList &columns) override;

    bool listing() const override { return m_query.listing(); }
    store::Result<> listMore() override { return m_query.listMore(); }
    void stopListing() override { m_query.stopListing(); }

private:
    store::PagedQuery m_query;
};

} // namespace reports
