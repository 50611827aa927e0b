#pragma once
// The rows of one select, read a window at a time. Opening it learns the statement's columns
// and how many rows it selects; each read then fetches only the rows asked for, by row id, and
// lets go of the file before it returns, so nothing holds a read between two user actions and
// memory does not grow with the table.
//
// A select over one table (a store::Select, store/Query.h) is read by row id: without a
// condition the count is the table's own and the ids of a window come from the key order (an
// index serves it); with a condition one pass lists the ids of the rows it selects. A select
// without an order keeps the table's order (the order rows were entered). A condition narrowed
// by a search table (store/Indexes.h) is read by row id the same way. A statement quoted whole,
// and every query on a server, is counted and read by position.
//
// Listing the ids of a condition in the table's order can also wait (Listing::Later): open()
// then only counts the rows with the database, and the ids are listed afterwards a slice at a
// time, each slice a read of its own. A page asked for before its ids are listed is read
// directly where that is cheap (the rows just after those listed, the last pages, counted from
// the end) or by listing up to it. When the listing ends it is the row count: should rows have
// come or gone since the count, rowCount() changes then.
//
// Listing::OnWorker lists them the same way on a thread of its own (store/ListingWorker.h), from the moment open() has
// the first pages' ids, while open() counts: a connection of its own that only reads the file,
// each slice a read of its own (nothing holds a read open for long). listMore() and read() take
// what it has listed; a page it has not reached yet waits for it. Its failure is reported by the
// next listMore() (on the caller's thread, where the damage of the file is noted), and the ids
// left are then listed as with Listing::Later, as they are after stopListing(). Only the thread
// that opened the query calls it; the worker touches nothing but its own connection.

#include "store/Database.h"
#include "store/Query.h"

#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class ListingWorker;

class PagedQuery {
public:
    enum class Listing { AtOpen, Later, OnWorker };

    PagedQuery();
    PagedQuery(QSqlDatabase database, Query query, Listing listing = Listing::AtOpen);
    ~PagedQuery(); // stops the worker and waits for it
    PagedQuery(PagedQuery &&) noexcept;
    PagedQuery &operator=(PagedQuery &&) noexcept;

    // Runs the statement's count (or its list of row ids) and learns its columns. Until it
    // succeeds the query has no columns and no rows.
    Result<> open();

    const Query &query() const { return m_query; }
    const QStringList &columns() const { return m_columns; }
    int rowCount() const { return m_count; }

    // Rows FIRST … FIRST + COUNT - 1 (fewer at the end), every column as the driver reads it. A
    // row removed since open() reads as missing values, so the positions stay the same.
    Result<QList<QVariantList>> read(int first, int count) const;

    // True while ids are left to list (Listing::Later only).
    bool listing() const { return !m_listedAll; }
    // Lists up to MOST more ids, in a read that ends before it returns.
    static constexpr int kListSlice = 8192; // some 2 ms of listing
    // With a worker: takes what it has listed, waiting a little for MOST more.
    Result<> listMore(int most = kListSlice);
    // Stops the worker and waits for it to end; the ids it did not list are listed as with
    // Listing::Later. Nothing when there is none.
    void stopListing();

    // For tests: every worker pauses before it lists more than IDS ids (those open() listed
    // not counted) until releaseListing(); a page it is held short of is then listed without
    // it. heldWorkers() is how many are paused there now, runningWorkers() how many threads
    // have not yet ended (their connection closed).
    static void holdListing(qint64 ids);
    static void releaseListing();
    static int heldWorkers();
    static int runningWorkers();

private:
    enum class Mode { WholeTable, ListedIds, ByPosition };

    Result<> openByPosition();
    Result<> listAfter(qint64 most) const;
    Result<std::vector<qint64>> idsAt(int first, int count) const;
    // Waits until the worker has listed MORE ids beyond those taken (or ended, failed or is
    // held, or WAITMS went by, when not negative), then takes what it listed.
    void takeListed(qint64 more, int waitMs) const;
    void startWorker();
    void endWorker() const;
    void stopWorker() const;

    QSqlDatabase m_database;
    Query m_query;
    Statement m_statement; // the query as it runs
    Mode m_mode = Mode::ByPosition;
    QString m_table;
    QString m_rowId;   // the dialect's row id, which the reads by row id go by
    Statement m_where; // the select's condition without "where"; empty for none
    QString m_order;   // without "order by"; "rowid" when the select gave none
    QStringList m_columns;
    Statement m_positioned; // ByPosition: the statement in an order that holds between reads
    Listing m_listWhen = Listing::AtOpen;
    // ListedIds: the selected rows' ids in order, all of them once m_listedAll. A read may list
    // more of them, so they and the count follow it even through a const read.
    mutable int m_count = 0;
    mutable std::vector<qint64> m_ids;
    mutable bool m_listedAll = true;
    mutable std::unique_ptr<ListingWorker> m_worker;
    mutable std::optional<Failure> m_workerFailure; // to be reported by listMore()
};

} // namespace store
