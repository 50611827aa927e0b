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
// and any other query on a server, is counted and read by position.
//
// On a server (no row ids), a select over one table in its kind's key order, or in none, is
// read by that key (store/KeySeeks.h), the way a whole table is read by key on the file: the
// first rows from the top, the last ones from the end, the rest from the nearest of the anchors
// that one walk finds on a thread of its own (with a connection of its own). With
// countInBackground() and no condition, rowCount() is first the table's own estimate of its
// rows; otherwise open() counts. Rows that tie in the order column come in the order of the
// rest of the key.
//
// Listing the ids of a condition in the table's order can also wait (Listing::Later): open()
// then only counts the rows with the database, and the ids are listed afterwards a slice at a
// time, each slice a read of its own. A page asked for before its ids are listed is read
// directly where that is cheap (the rows just after those listed, the last pages, counted from
// the end) or by listing up to it. When the listing ends it is the row count: should rows have
// come or gone since the count, rowCount() changes then.
//
// A select of a whole table in the order of one column (or in the table's own order) is read by
// key: a page seeks to the nearest anchor before it (store/RowReads.h: a row at most
// kAnchorEvery places after the one before, found by a walk along the order index that costs
// about what the count does) and steps over the few rows from there; without its anchors yet,
// the rows near the top are read from the top. The walk runs from open() on, the order parted
// at keys spread over it and each part on a thread of its own at once (each a connection of its
// own that only reads the file), or on the caller's connection where there is no file to open; a read that needs the anchors before the thread has them waits for it. With
// countInBackground() open() does not count either: rowCount() is first the span of the row ids
// (which no count can exceed, and equals it in a table no row was removed from) and becomes the
// walk's count when takeCount() or a read takes it; the places from the top hold all the while.
//
// Listing::OnWorker lists them the same way on threads of their own (store/ListingWorker.h),
// from the moment open() has the first pages' ids: a long table in spans of row ids, a thread
// each, all at once, and open() waits for them (sooner done than the database's count on one
// thread); a shorter one on one thread while open() counts: a connection of its own that only reads the file,
// each slice a read of its own (nothing holds a read open for long). listMore() and read() take
// what it has listed; a page it has not reached yet waits for it. Its failure is reported by the
// next listMore() (on the caller's thread, where the damage of the file is noted), and the ids
// left are then listed as with Listing::Later, as they are after stopListing(). Only the thread
// that opened the query calls it; the worker touches nothing but its own connection.

#include "store/Database.h"
#include "store/KeySeeks.h"
#include "store/Query.h"
#include "store/RowReads.h"

#include <QSqlDatabase>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class ListingWorker;
class OrderSampler;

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
    // Before open(): a select read by key is counted by its walk alone, off this thread, and a
    // condition a search table narrows (in the table's order) by its listing alone, driven by
    // the search table on a worker once its first pages' ids are here: rowCount() is meanwhile
    // the rows' greatest possible count. WHENCOUNTED is called on the walk's or the listing's
    // thread when it ends (then takeCount()).
    void countInBackground(std::function<void()> whenCounted);
    // Whether rowCount() is the rows' count (false while a count in background goes on: a walk,
    // a narrowed listing, or the server's estimate standing in until its walk counts).
    bool counted() const
    {
        if (m_mode == Mode::Sought)
            return m_sampled || !m_countEstimated;
        return !m_countLater || (m_sampled && m_listedAll);
    }
    // Takes the walk's count and anchors when it has them; true when rowCount() changed.
    bool takeCount() const;
    // Waits for the walk (or walks here) until the count and anchors are there; true when
    // rowCount() changed. A failed walk leaves the count as it was and reads from the top.
    Result<bool> settleCount() const;
    // The rows from the top that are read without the anchors.
    static constexpr int kRowsBeforeAnchors = int(reads::kAnchorEvery);

    // Estimated places. Before the walk has its anchors, rows far from both ends of a select
    // read by key can be read at once at an estimated place: estimate() seeks the row that keys
    // spread over the order (the file's rows at row ids spread over the table, the server's
    // statistics' bounds) put near FIRST and declares it to stand at a place a little before
    // FIRST; the kEstimatedRows rows from it on are read from there, a true run of the order
    // (never a row skipped or repeated among them). estimateEnd() does the same for the last
    // rows (at most kEstimatedRows, from a whole block of kRowsBeforeAnchors on), read from the
    // end and placed before rowCount() as it is then. False
    // where that cannot be: too near the top (read from the top as ever) or the end, an order
    // some row lacks a value of, no walk going on, an estimate already made elsewhere, too few
    // rows to keep the rows of the two apart and apart from the first ones. When the walk's
    // anchors arrive (takeCount(), settleCount(), or a read that needs them) the true places of
    // those rows are found and takeMoved() tells how far they moved; from then on every place
    // is exact.
    static constexpr int kEstimatedRows = 4 * int(reads::kAnchorEvery);
    Result<bool> estimate(int first, int count) const;
    Result<bool> estimateEnd() const;
    // Whether ROW's place is an estimate (it then reads at once).
    bool placeEstimated(int row) const;
    // Whether rows FIRST … FIRST + COUNT - 1 are read without waiting for the walk.
    bool readsAtOnce(int first, int count) const;
    // Whether some places are estimates now.
    bool estimating() const { return !m_estimates.empty(); }
    // The rows once at places FROM … END - 1 stand BY places further down now (BY may be
    // negative); REASON is why their true places could not be found (then BY is 0 and the
    // rows read afresh there). Taken once; the moves of one count hold together (each place
    // is moved by the one it was in).
    struct Moved {
        int from = 0;
        int end = 0;
        int by = 0;
        QString reason;
    };
    std::vector<Moved> takeMoved() const;
    // ROW as the moves place it.
    static int movedRow(const std::vector<Moved> &moves, int row);

    const Query &query() const { return m_query; }
    const QStringList &columns() const { return m_columns; }
    int rowCount() const { return m_count; }

    // Rows FIRST … FIRST + COUNT - 1 (fewer at the end), every column as the driver reads it. A
    // row removed since open() reads as missing values, so the positions stay the same.
    Result<QList<QVariantList>> read(int first, int count) const;

    // True while ids are left to list (Listing::Later only), or the walk of a select read by
    // key goes on.
    bool listing() const { return !m_listedAll || !m_sampled; }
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
    // For tests: every walk along an order holds its anchors back until releaseCounting(); a
    // read that needs them walks on its own connection.
    static void holdCounting();
    // For tests: the span of row ids a thread of its own is worth (0: as delivered), so that a
    // short table is listed by several threads, or walked on one: each listing thread takes one
    // at the least, and a table whose row ids span at most four is walked at open.
    static void setThreadSpan(qint64 rowIds);
    static void releaseCounting();

private:
    enum class Mode { WholeTable, Keyed, ListedIds, ByPosition, Sought };

    Result<> openByPosition();
    Result<> listAfter(qint64 most) const;
    Result<std::vector<qint64>> idsAt(int first, int count) const;
    // Waits until the worker has listed MORE ids beyond those taken (or ended, failed or is
    // held, or WAITMS went by, when not negative), then takes what it listed.
    void takeListed(qint64 more, int waitMs) const;
    void startWorker();
    Result<> openKeyed(const Select &select);
    // A condition a search table narrows, listed from the search table's rows (which come in
    // the order of their row ids) rather than by gathering its match whole first; nullopt for
    // any other. Takes "and <id> > ?" and "limit ?" as a listing worker's statement does.
    std::optional<Statement> drivenListing(const Select &select) const;
    // Lists a condition by DRIVEN: its first pages' ids here, the rest on a worker; false when
    // it cannot (then it is listed as any other).
    bool openDriven(const Statement &driven);
    // Takes SAMPLE as the count and anchors; true when rowCount() changed.
    bool adopt(Result<reads::OrderSample> sample) const;
    void endWorker() const;
    void stopWorker() const;
    // Sought: a server's select read by its kind's key (store/KeySeeks.h).
    Result<> openSought(const Select &select, const QStringList &key);
    bool adoptKeys(Result<reads::KeySample> sample) const;
    Result<QList<QVariantList>> readSought(int first, int count) const;
    // Starts the walk when it waits to be started.
    void startWalk() const;
    // Estimated places: the position of a row (Keyed: its order value and row id; Sought: its
    // key) that the spread keys put near FRACTION of the order; nullopt where there is none.
    Result<std::optional<QVariantList>> keyNear(double fraction) const;
    // How many rows (at most MOST) lie from the row at FROM (null: the top) before the row at TO.
    Result<qint64> rowsBetween(const QVariantList *from, const QVariantList &to, qint64 most) const;
    Result<qint64> rowsFrom(const QVariantList &from, qint64 most) const;
    struct Estimate;
    // The estimate that holds rows FIRST … FIRST + COUNT - 1, null for none.
    Estimate *estimateOf(int first, int count) const;
    Result<QList<QVariantList>> readEstimated(Estimate &estimate, int first, int count) const;
    // Whether the rows of an estimate from AT on stay apart from the other estimate's.
    Result<bool> apartFromOthers(const QVariantList *at) const;
    // The walk's anchors are here: where the estimated rows truly stand.
    void placeEstimate() const;
    void placeMiddle(const Estimate &estimate, Moved &moved) const;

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
    std::optional<Statement> m_reversed; // ByPosition: the same in the opposite order, where it turns
    Listing m_listWhen = Listing::AtOpen;
    // ListedIds: the selected rows' ids in order, all of them once m_listedAll. A read may list
    // more of them, so they and the count follow it even through a const read.
    mutable int m_count = 0;
    mutable std::vector<qint64> m_ids;
    mutable bool m_listedAll = true;
    mutable std::unique_ptr<ListingWorker> m_worker; // the span whose ids come next
    mutable std::deque<std::unique_ptr<ListingWorker>> m_laterWorkers; // the spans after it, in order
    mutable bool m_spansMissing = false; // spans that got no thread, listed here after the others
    mutable std::optional<Failure> m_workerFailure; // to be reported by listMore()
    // Keyed: the order read by, its anchors once the walk has them, and the walk.
    reads::KeyOrder m_keyOrder;
    bool m_countLater = false;
    std::function<void()> m_whenCounted;
    mutable bool m_sampled = true;
    mutable std::vector<reads::Anchor> m_anchors;
    mutable std::unique_ptr<OrderSampler> m_sampler;
    // Sought: the key read by, the key of every kAnchorEvery-th row once the walk has them
    // (its count and its sampled flag are those above), and the walk on its thread.
    reads::KeySeek m_seek;
    mutable std::vector<reads::KeyAnchor> m_keyAnchors;
    mutable std::unique_ptr<reads::KeyWalker> m_walker;
    bool m_countEstimated = false; // rowCount() is the table's estimate until the walk counts
    mutable bool m_walkPending = false; // the walk waits for the first read to start it
    // Estimated places: the row declared to stand at PLACE (its position as keyNear() gives it)
    // and the rows after it, or the last rows, read from the end, from PLACE on; to END.
    struct Estimate {
        QVariantList at;
        int place = 0;
        int end = 0; // the place after its last row
        bool fromEnd = false;
        bool read = false; // a row was read there
    };
    mutable std::vector<Estimate> m_estimates;
    mutable std::vector<Moved> m_moved;
};

} // namespace store
