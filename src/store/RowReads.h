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

// A row's place in the order: its order column's value (as stored) and its row id, and the
// place it stands at (counted from 0). A part's first anchor (below) stands for no row of its
// own: its row id is the least there is, so a seek from it starts at the first row of its key.
struct Anchor {
    QVariant key;
    qint64 rowId = 0;
    qint64 place = 0;
};

// A walk along the order: the rows' count and anchors in the order of their places, the first
// at most kAnchorEvery from the top and each at most kAnchorEvery after the one before.
struct OrderSample {
    qint64 count = 0;
    std::vector<Anchor> anchors;
};

struct KeyOrder {
    QString table;
    QString column; // empty: the row ids alone
    QString rowId;
    // A part of the order, walked by a thread of its own: the rows whose order value is FROM or
    // after it, and before BEFORE (null: from the top, to the end). Never a missing value.
    QVariant from;
    QVariant before;

    // The same order from FROM on and before BEFORE.
    KeyOrder part(QVariant fromKey, QVariant beforeKey) const;
    // Whether a read can seek to AT (a row whose order value is missing cannot be sought: such
    // rows come first, and are stepped over from the top instead).
    bool seeks(const Anchor &at) const { return column.isEmpty() || !at.key.isNull(); }
    // The row ids of COUNT rows from place OFFSET on, from the top or from the row AT on.
    Statement ids(int count, qint64 offset) const;
    Statement idsFrom(const Anchor &at, int count, qint64 offset) const;
    // The row ids of COUNT rows from place OFFSET from the end on, in the opposite order.
    Statement idsFromEnd(int count, qint64 offset) const;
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
    // Where the order can be parted: whether any row's order value is missing (then it is
    // walked whole), the least and greatest row id, and the distinct order values of the rows
    // with the given ids, in the order.
    Statement anyMissing() const;
    Statement rowIdEnd(bool greatest) const;
    Statement keysOf(const std::vector<qint64> &ids) const;
    // For places estimated before the walk (store/Paging.h): the order value and row id of the
    // rows with the given IDS, in the order; how many rows (at most MOST) lie from the row FROM
    // on (null: from the top) and before the row TO, or from FROM on.
    Statement rowsOf(const std::vector<qint64> &ids) const;
    Statement countBetween(const Anchor *from, const Anchor &to, qint64 most) const;
    Statement countFrom(const Anchor &from, qint64 most) const;

private:
    QString keyColumn() const;
    QString orderBy() const;
    // "from the row AT on" (INCLUSIVE) or "after it", with its values.
    Statement startingAt(const Anchor &at, bool inclusive) const;
    // " and <the part's bounds>" for a statement already limited by a where, with its values
    // appended to VALUES; WITHFROM also bounds it below.
    QString bounds(QVariantList &values, bool withFrom) const;
    // STEP (a read of one row, its key as k) with no row where that row is past the part's end.
    Statement withinPart(Statement step) const;
};

// What a walk along an order reads with: the first row of a statement as a key, and a count.
class OrderReader {
public:
    virtual ~OrderReader() = default;
    virtual Result<std::optional<Anchor>> keyOf(const Statement &statement) = 0;
    virtual Result<qint64> countOf(const Statement &statement) = 0;
    // The first column of every row.
    virtual Result<QVariantList> valuesOf(const Statement &statement) = 0;
    // Asked to stop: the walk ends with a failure.
    virtual bool stopped() const { return false; }
};

// Walks ORDER (or the part of it it stands for) with READER, one short step from each anchor to
// the next (each step passes over kAnchorEvery index entries and reads one row): about what
// counting the rows costs. A part's places count from its own first row.
Result<OrderSample> sampleOrder(const KeyOrder &order, OrderReader &reader);
// The same on DATABASE's connection, in one read so that the count and the anchors agree.
Result<OrderSample> sampleOrder(const QSqlDatabase &database, const KeyOrder &order);
// Up to PARTS - 1 order values that part ORDER into pieces of about the same length, read with
// READER from the rows at evenly spaced row ids; none when a row's order value is missing.
// SPREAD, when given, gets all the order values read, in the order (where a place is estimated
// before the walk ends, store/Paging.h).
Result<std::vector<QVariant>> partingKeys(const KeyOrder &order, OrderReader &reader, int parts,
                                          std::vector<QVariant> *spread = nullptr);
// ORDER parted at KEYS (ascending): the part before the first, those between, and the rest.
std::vector<KeyOrder> partsOf(const KeyOrder &order, const std::vector<QVariant> &keys);
// The samples of the parts of one order, in order, as one: each part's places move on by the
// rows before it, and each part after the first starts with an anchor at its first row.
OrderSample joined(const std::vector<KeyOrder> &parts, std::vector<OrderSample> samples);

} // namespace store::reads
