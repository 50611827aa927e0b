#pragma once
// The reads the paged reader (store/Paging.h) is made of: a query's columns and count, the row
// ids of a select over one table, the rows with given ids, and the rows at a position of any
// other statement. Each read ends before it returns.

#include "store/Database.h"
#include "store/Query.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace store::reads {

// The column names of STATEMENT, read from it prepared but not run.
Result<QStringList> columnsOf(const QSqlDatabase &database, const Statement &statement);
// The first column of STATEMENT's first row as a number: a count.
Result<qint64> countOf(const QSqlDatabase &database, const Statement &statement);

// By row id. Runs STATEMENT and reads the first column of every row as an id.
Result<std::vector<qint64>> listIds(const QSqlDatabase &database, const Statement &statement);
// The rows of SELECT's table with the given IDS, in their order, each WIDTH values of the
// select's columns; a row that is gone reads as WIDTH missing values.
Result<QList<QVariantList>> rowsWithIds(const QSqlDatabase &database, const Select &select, int width,
                                        const std::vector<qint64> &ids);

// By position. QUERY in an order that holds from one page's read to the next.
Statement positioned(const Query &query);
// Rows FIRST … FIRST + COUNT - 1 of POSITIONED, each WIDTH values.
Result<QList<QVariantList>> rowsAt(const QSqlDatabase &database, const Statement &positioned, int width, int first,
                                   int count);

} // namespace store::reads
