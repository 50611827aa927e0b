#pragma once
// Where a report's rows come from. A report reads only the rows of the pages it lays out, so a
// source hands out a window of rows at a time.

#include "store/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// The rows of a statement on an open connection, read forward as pages ask for them. Going back
// runs the statement again and skips to the row wanted, so memory stays that of one window of
// rows however long the statement's result.
class QueryRows : public RowSource {
public:
    QueryRows(QSqlDatabase database, store::Statement statement);

    // Runs the statement and counts its rows.
    store::Result<> open();
    const store::Statement &statement() const { return m_statement; }
    // Lets go of the cursor (and the read it holds on the file); the next read runs it again.
    void release();

    int rowCount() override { return m_count; }
    QList<QVariantList> rows(int first, int count, const QStringList &columns) override;

private:
    store::Result<> run();

    QSqlDatabase m_database;
    store::Statement m_statement;
    QSqlQuery m_query;
    int m_count = 0;
    int m_next = 0; // the index of the row that next() reads
};

} // namespace reports
