#pragma once
// The reads the paged reader (store/Paging.h) is made of: a query's columns and count, the row
// ids of a select over one table, the rows with given ids, and the rows at a position of any
// other statement. Each read ends before it returns.

#include "store/Database.h"
#include "store/Query.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>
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
// QUERY in the very opposite of positioned()'s order, where it can be turned (a select in the
// order of named columns, ties broken by the row identity): the rows near the end are then
// read from the end, over as few rows as those near the top. Nullopt for any other.
std::optional<Statement> reversed(const Query &query);
// Rows FIRST … FIRST + COUNT - 1 of POSITIONED, each WIDTH values.
Result<QList<QVariantList>> rowsAt(const QSqlDatabase &database, const Statement &positioned, int width, int first,
                                   int count);

// By key. A table read in the order of one of its columns (or of its row ids alone), rows that
// tie in the column in the order they were stored (by row id): the order the table's order index
// holds. A read seeks to a known row's key and steps over at most kAnchorEvery rows from there,
// so a page in the middle of a million rows costs what one at the top does.
inline constexpr qint64 kAnchorEvery = 1024;

// A row's place in the order: its order column's value (as stored) and its row id.
struct Anchor {
    QVariant key;
    qint64 rowId = 0;
};

// A walk along the order: the rows' count and the row at every kAnchorEvery-th place
// (anchors[i] stands at place (i + 1) * kAnchorEvery, counted from 0).
struct OrderSample {
    qint64 count = 0;
    std::vector<Anchor> anchors;
};

struct KeyOrder {
    QString table;
    QString column; // empty: the row ids alone
    QString rowId;

    // Whether a read can seek to AT (a row whose order value is missing cannot be sought: such
    // rows come first, and are stepped over from the top instead).
    bool seeks(const Anchor &at) const { return column.isEmpty() || !at.key.isNull(); }
    // The row ids of COUNT rows from place OFFSET on, from the top or from the row AT on.
    Statement ids(int count, qint64 offset) const;
    Statement idsFrom(const Anchor &at, int count, qint64 offset) const;
    // The key of the row at place OFFSET, from the top, among the rows that tie with AFTER
    // after it, or among the rows past AFTER's order value.
    Statement keyAt(qint64 offset) const;
    Statement keyInTies(const Anchor &after, qint64 offset) const;
    Statement keyPast(const Anchor &after, qint64 offset) const;
    // How many rows there are: all of them, (at most MOST) tied with AFTER after it, or (at
    // most MOST) past AFTER's order value.
    Statement count() const;
    Statement countTies(const Anchor &after, qint64 most) const;
    Statement countPast(const Anchor &after, qint64 most) const;

private:
    QString keyColumn() const;
    QString orderBy() const;
    // "from the row AT on" (INCLUSIVE) or "after it", with its values.
    Statement from(const Anchor &at, bool inclusive) const;
};

// What a walk along an order reads with: the first row of a statement as a key, and a count.
class OrderReader {
public:
    virtual ~OrderReader() = default;
    virtual Result<std::optional<Anchor>> keyOf(const Statement &statement) = 0;
    virtual Result<qint64> countOf(const Statement &statement) = 0;
    // Asked to stop: the walk ends with a failure.
    virtual bool stopped() const { return false; }
};

// Walks ORDER with READER, one short step from each anchor to the next (each step passes over
// kAnchorEvery index entries and reads one row): about what counting the rows costs.
Result<OrderSample> sampleOrder(const KeyOrder &order, OrderReader &reader);
// The same on DATABASE's connection, in one read so that the count and the anchors agree.
Result<OrderSample> sampleOrder(const QSqlDatabase &database, const KeyOrder &order);

} // namespace store::reads
