#include "store/Paging.h"

#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/ListingWorker.h"
#include "store/RowReads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace store {

using reads::countOf;
using reads::listIds;

namespace {

// Ids listed when a later listing opens: the first pages' (a page of a report shows some 40 rows).
constexpr qint64 kFirstIds = 256;
// The most the preview's listMore() waits for the worker between two events, in milliseconds.
constexpr int kTakeWaitMs = 5;
static_assert(PagedQuery::kListSlice == ListingWorker::kSlice);

// An order of one column, which a read by key can seek along.
bool isBareName(const QString &order)
{
    if (order.isEmpty() || !(order.front().isLetter() || order.front() == u'_'))
        return false;
    return std::all_of(order.begin(), order.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// A model index holds an int: a result longer than that is shown to its first 2^31 - 1 rows.
// The span of row ids a thread of its own is worth: a listing thread takes one at the least,
// and a walk along the order of a table whose row ids span at most four is made at open.
constexpr qint64 kThreadSpan = 16384;
qint64 g_threadSpan = kThreadSpan;
// The most threads one listing uses, and one walk along an order.
constexpr qint64 kMostListingThreads = 8;
constexpr qint64 kMostWalkThreads = 4;

int clampCount(qint64 count) { return int(std::min<qint64>(count, std::numeric_limits<int>::max())); }

} // namespace

void PagedQuery::holdListing(qint64 ids) { ListingWorker::hold(ids); }
void PagedQuery::releaseListing() { ListingWorker::release(); }
int PagedQuery::heldWorkers() { return ListingWorker::held(); }
int PagedQuery::runningWorkers() { return ListingWorker::running(); }
void PagedQuery::setThreadSpan(qint64 rowIds) { g_threadSpan = rowIds > 0 ? rowIds : kThreadSpan; }
void PagedQuery::holdCounting()
{
    OrderSampler::hold();
    reads::KeyWalker::hold();
}
void PagedQuery::releaseCounting()
{
    OrderSampler::release();
    reads::KeyWalker::release();
}

void PagedQuery::countInBackground(std::function<void()> whenCounted)
{
    m_countLater = true;
    m_whenCounted = std::move(whenCounted);
}

PagedQuery::PagedQuery() = default;
PagedQuery::PagedQuery(QSqlDatabase database, Query query, Listing listing)
    : m_database(std::move(database))
    , m_query(std::move(query))
    , m_statement(m_query.statement())
    , m_listWhen(listing)
{
}
PagedQuery::~PagedQuery() = default;
PagedQuery::PagedQuery(PagedQuery &&) noexcept = default;
PagedQuery &PagedQuery::operator=(PagedQuery &&) noexcept = default;

Result<> PagedQuery::open()
{
    endWorker();
    m_sampler.reset();
    m_walker.reset();
    m_walkPending = false;
    m_sampled = true;
    m_countEstimated = false;
    m_estimates.clear();
    m_moved.clear();
    m_anchors.clear();
    m_keyAnchors.clear();
    m_workerFailure.reset();
    m_columns.clear();
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_listedAll = true;
    m_count = 0;
    auto columns = reads::columnsOf(m_database, m_statement);
    if (!columns)
        return Failure{columns.reason()};

    // A dialect without row ids to read by (a server) reads a select in its kind's key order
    // by that key, and every other query by position, as it does a statement quoted whole.
    const Dialect &dialect = store::dialect();
    if (const Select *keyed = dialect.pagesByRowId() ? nullptr : m_query.select()) {
        if (const QStringList key = dialect.seekKey(m_database, *keyed); !key.isEmpty()) {
            m_columns = *columns;
            if (auto opened = openSought(*keyed, key); !opened) {
                m_columns.clear();
                return opened;
            }
            return {};
        }
    }
    const Select *select = dialect.pagesByRowId() ? m_query.select() : nullptr;
    if (!select) {
        m_columns = *columns;
        return openByPosition();
    }
    m_table = select->table;
    m_rowId = dialect.rowId();
    m_where = select->where.sql();
    // Rows that tie in the select's order keep the order they were stored in, whatever plan
    // the database chooses, so every read and both engines show them alike.
    const QString order = select->order.trimmed();
    m_order = order.isEmpty() ? m_rowId : order + u", "_s + m_rowId;

    if (m_where.sql.isEmpty() && (order.isEmpty() || isBareName(order))) {
        if (!openKeyed(*select)) {
            // A view or a table without row ids: read it by position instead.
            m_columns = *columns;
            return openByPosition();
        }
    } else if (m_where.sql.isEmpty()) {
        // The whole table: its count, and ids by position along the order (an index serves both).
        const auto count = countOf(m_database, {u"select count(*) from %1"_s.arg(m_table), {}});
        if (!count) {
            // A view or a table without row ids: read it by position instead.
            m_columns = *columns;
            return openByPosition();
        }
        m_mode = Mode::WholeTable;
        m_count = clampCount(*count);
    } else if (m_listWhen != Listing::AtOpen && order.isEmpty()) {
        // The ids of the first pages now (which also proves the table has row ids); the rest
        // on the worker while the rows are counted as the database counts them.
        m_mode = Mode::ListedIds;
        m_listedAll = false;
        const auto first = listAfter(kFirstIds);
        if (first && !m_listedAll && m_listWhen == Listing::OnWorker)
            startWorker();
        // Listed on several threads at once, the ids are all there sooner than the database
        // counts them on one.
        if (first && !m_laterWorkers.empty())
            takeListed(std::numeric_limits<qint64>::max(), -1);
        const auto count = !first || m_listedAll ? Result<qint64>(qint64(m_count)) :
            countOf(m_database, {u"select count(*) from %1 where %2"_s.arg(m_table, m_where.sql), m_where.values});
        if (!first || !count) {
            // A view or a table without row ids: read it by position instead.
            endWorker();
            m_ids.clear();
            m_listedAll = true;
            m_columns = *columns;
            return openByPosition();
        }
        if (!m_listedAll) {
            m_count = clampCount(*count);
            m_ids.reserve(size_t(m_count) + size_t(kFirstIds));
        }
    } else if (const auto driven = m_countLater && order.isEmpty() ? drivenListing(*select) : std::nullopt;
               driven && openDriven(*driven)) {
        // Its first pages' ids are here; the rest come on the worker.
    } else {
        auto ids = listIds(m_database, {u"select %1 from %2 where %3 order by %4"_s.arg(m_rowId, m_table, m_where.sql, m_order),
                                        m_where.values});
        if (!ids) {
            m_columns = *columns;
            return openByPosition();
        }
        m_mode = Mode::ListedIds;
        m_ids = std::move(*ids);
        m_ids.shrink_to_fit();
        m_count = clampCount(qint64(m_ids.size()));
    }
    m_columns = *columns;
    return {};
}

Result<> PagedQuery::openKeyed(const Select &select)
{
    m_keyOrder = reads::KeyOrder{select.table, select.order.trimmed(), m_rowId};
    m_mode = Mode::Keyed;
    // A short table is counted at once; so is one whose walk costs no more than a thread of its
    // own would (some 1 ms). A longer one is walked on a thread, its span of row ids standing
    // in for the count until then when it is counted in background (never less than the count).
    const auto few = countOf(m_database, {u"select count(*) from (select 1 from %1 limit ?) as few"_s.arg(m_table),
                                          {reads::kAnchorEvery + 1}});
    if (!few)
        return Failure{few.reason()};
    m_count = clampCount(*few);
    if (*few <= reads::kAnchorEvery)
        return {};
    // Each of max() and min() alone reads one end of the table.
    const auto span = countOf(
        m_database, {u"select (select max(%1) from %2) - (select min(%1) from %2) + 1"_s.arg(m_rowId, m_table), {}});
    if (!span)
        return Failure{span.reason()};
    const QString file = dialect().listingFile(m_database);
    m_sampled = false;
    if (file.isEmpty() || *span <= 4 * g_threadSpan) {
        if (auto settled = settleCount(); !settled)
            return Failure{settled.reason()};
        return {};
    }
    if (m_countLater) {
        m_count = clampCount(std::max(*span, *few));
    } else {
        const auto count = countOf(m_database, {u"select count(*) from %1"_s.arg(m_table), {}});
        if (!count)
            return Failure{count.reason()};
        m_count = clampCount(*count);
    }
    // One part for every four spans a thread is worth, on at most four threads: each part's
    // connection holds the schema (some 0.7 MiB) and takes about 2 ms to open, and past four
    // parts the walk ends no sooner at a million rows.
    const qint64 parts = std::clamp<qint64>(*span / (4 * g_threadSpan), 1,
                                            std::min<qint64>(kMostWalkThreads, std::max(1u, std::thread::hardware_concurrency())));
    m_sampler = OrderSampler::start(file, m_keyOrder, int(parts), m_whenCounted);
    return {};
}

std::optional<Statement> PagedQuery::drivenListing(const Select &select) const
{
    if (select.where.join != Filter::Join::And && select.where.tests.size() > 1)
        return std::nullopt;
    const auto narrowed = std::find_if(select.where.tests.begin(), select.where.tests.end(),
                                       [](const Test &test) { return test.narrowedBy && test.values.size() == 2; });
    if (narrowed == select.where.tests.end())
        return std::nullopt;
    // The same tests on the table's rows, the one the search table drives tested as it is
    // without it (the rows are the same with or without it).
    Filter plain = select.where;
    Test &alone = plain.tests[narrowed - select.where.tests.begin()];
    const QVariant match = alone.values.at(1);
    alone.narrowedBy = nullptr;
    alone.values = {alone.values.at(0)};
    const Statement condition = plain.sql();
    const SearchTable &search = *narrowed->narrowedBy;
    QVariantList values{match};
    values << condition.values;
    return Statement{u"select %1.%2 from (select rowid as hit from %3 where %3.%4 match ?) as hits cross join %1 on %1.%2 = hits.hit "
                     "where (%5) and hits.hit > ? order by hits.hit limit ?"_s.arg(m_table, m_rowId, search.name,
                                                                                narrowed->column, condition.sql),
                     values};
}

bool PagedQuery::openDriven(const Statement &driven)
{
    const QString file = dialect().listingFile(m_database);
    if (file.isEmpty())
        return false;
    QVariantList values = driven.values;
    values << QVariant::fromValue(std::numeric_limits<qint64>::min()) << QVariant::fromValue(kFirstIds + 1);
    auto first = listIds(m_database, {driven.sql, values});
    if (!first)
        return false;
    m_mode = Mode::ListedIds;
    m_ids = std::move(*first);
    if (qint64(m_ids.size()) <= kFirstIds) {
        m_listedAll = true;
        m_ids.shrink_to_fit();
        m_count = clampCount(qint64(m_ids.size()));
        return true;
    }
    m_ids.pop_back(); // the one past the first pages: the listing goes on from the one before it
    m_listedAll = false;
    m_worker = ListingWorker::start(file, driven.sql, driven.values, m_ids.back(), m_whenCounted);
    if (!m_worker) {
        m_listedAll = true; // listed here, whole
        const auto rest = listIds(m_database, {driven.sql, QVariantList(driven.values)
                                                               << QVariant::fromValue(m_ids.back())
                                                               << QVariant::fromValue(std::numeric_limits<qint64>::max())});
        if (!rest)
            return false;
        m_ids.insert(m_ids.end(), rest->begin(), rest->end());
        m_count = clampCount(qint64(m_ids.size()));
        return true;
    }
    // As many rows as the row ids after the first pages' can hold, until the listing ends.
    const auto top = countOf(m_database, {u"select max(%1) from %2"_s.arg(m_rowId, m_table), {}});
    m_count = clampCount(qint64(m_ids.size()) + std::max<qint64>(top ? *top - m_ids.back() : 0, 0));
    return true;
}

bool PagedQuery::adopt(Result<reads::OrderSample> sample) const
{
    m_sampler.reset();
    m_sampled = true;
    if (!sample) {
        placeEstimate();
        return false;
    }
    m_anchors = std::move(sample->anchors);
    m_anchors.shrink_to_fit();
    const int before = m_count;
    m_count = clampCount(sample->count);
    placeEstimate();
    return m_count != before;
}

bool PagedQuery::takeCount() const
{
    if (m_mode == Mode::Sought) {
        if (m_sampled || !m_walker)
            return false;
        auto taken = m_walker->take(0);
        if (!taken || !*taken)
            return false; // still walking, held, or to be walked again here when it is needed
        return adoptKeys(std::move(*taken));
    }
    if (m_mode == Mode::ListedIds) {
        if (m_listedAll || !m_worker)
            return false;
        const int before = m_count;
        takeListed(std::numeric_limits<qint64>::max(), 0); // what is there, and the end once it is
        return m_count != before;
    }
    if (m_sampled || !m_sampler)
        return false;
    auto taken = m_sampler->take(0);
    if (!taken || !taken->sample)
        return false; // still walking, held, or to be walked again here when it is needed
    return adopt(std::move(taken->sample));
}

Result<bool> PagedQuery::settleCount() const
{
    if (m_mode == Mode::ListedIds) {
        if (m_listedAll)
            return false;
        const int before = m_count;
        if (m_worker)
            takeListed(std::numeric_limits<qint64>::max(), -1);
        if (m_worker)
            stopWorker(); // held (by a test): the rest is listed here
        if (!m_listedAll) {
            if (auto listed = listAfter(std::numeric_limits<qint64>::max()); !listed)
                return Failure{listed.reason()};
        }
        if (m_workerFailure) {
            const Failure failure = *m_workerFailure;
            m_workerFailure.reset();
            return failure;
        }
        return m_count != before;
    }
    if (m_sampled)
        return false;
    if (m_mode == Mode::Sought) {
        startWalk();
        if (m_walker) {
            auto taken = m_walker->take(-1);
            if (taken && *taken)
                return adoptKeys(std::move(*taken));
        }
        // No thread, held (by a test) or failed: walked here, where a failure is told.
        auto sample = reads::sampleKeys(m_database, m_seek);
        if (!sample) {
            adoptKeys(sample);
            return Failure{sample.reason()};
        }
        return adoptKeys(std::move(sample));
    }
    if (m_sampler) {
        auto taken = m_sampler->take(-1);
        if (taken && taken->sample)
            return adopt(std::move(taken->sample));
    }
    // No thread, held (by a test) or failed: walked here, where a failure is told.
    auto sample = reads::sampleOrder(m_database, m_keyOrder);
    if (!sample) {
        adopt(sample);
        return Failure{sample.reason()};
    }
    return adopt(std::move(sample));
}

Result<> PagedQuery::openByPosition()
{
    m_mode = Mode::ByPosition;
    m_positioned = reads::positioned(m_query);
    m_reversed = reads::reversed(m_query);
    const auto count = countOf(m_database, {u"select count(*) from (%1) as counted"_s.arg(m_statement.sql), m_statement.values});
    if (!count) {
        m_columns.clear();
        return Failure{count.reason()};
    }
    m_count = clampCount(*count);
    return {};
}

void PagedQuery::startWorker()
{
    const QString file = dialect().listingFile(m_database);
    if (file.isEmpty() || m_ids.empty())
        return; // a database in memory: listed here, a slice at a time
    // A long table is listed in spans of row ids, each on a thread of its own, all at once: the
    // ids of a span are taken once those before it are, so a page in the middle is listed
    // about as soon as one near the top. The last span has no end (rows added since).
    const qint64 after = m_ids.back();
    const auto top = countOf(m_database, {u"select max(%1) from %2"_s.arg(m_rowId, m_table), {}});
    const qint64 span = top ? *top - after : 0;
    const qint64 spans = std::clamp<qint64>(span / g_threadSpan, 1, kMostListingThreads);
    const qint64 step = span / spans;
    for (qint64 k = 0; k < spans; ++k) {
        const bool last = k == spans - 1;
        QVariantList values = m_where.values;
        if (!last)
            values << QVariant::fromValue(after + (k + 1) * step);
        auto worker = ListingWorker::start(
            file,
            u"select %1 from %2 where (%3)%4 and %1 > ? order by %1 limit ?"_s.arg(m_rowId, m_table, m_where.sql,
                                                                                  last ? QString() : u" and %1 <= ?"_s.arg(m_rowId)),
            values, after + k * step);
        if (!worker)
            break; // no thread to be had: the rest is listed here after the spans there are
        if (!m_worker)
            m_worker = std::move(worker);
        else
            m_laterWorkers.push_back(std::move(worker));
    }
    // Room for every id the spans can hold (their row ids), so the ids are not moved as they
    // come; what is left over goes when the listing ends.
    if (!m_laterWorkers.empty())
        m_ids.reserve(size_t(m_ids.size()) + size_t(std::max<qint64>(span, 0)));
    if (m_worker && m_laterWorkers.size() + 1 < size_t(spans)) {
        // Spans without a thread: listed here once the others are taken (the listing then
        // goes on past the last id taken).
        m_spansMissing = true;
    }
}

void PagedQuery::takeListed(qint64 more, int waitMs) const
{
    while (m_worker) {
        ListingWorker::Taken taken = m_worker->take(more, waitMs);
        m_ids.insert(m_ids.end(), taken.ids.begin(), taken.ids.end());
        more -= qint64(taken.ids.size());
        if (taken.ended && !m_laterWorkers.empty()) {
            // Its span is listed: the next one's ids follow.
            m_worker->finish();
            m_worker = std::move(m_laterWorkers.front());
            m_laterWorkers.pop_front();
            continue;
        }
        if (taken.ended) {
            endWorker();
            if (m_spansMissing) {
                m_spansMissing = false; // the rest is listed here, past the last id taken
                return;
            }
            m_listedAll = true;
            m_ids.shrink_to_fit();
            m_count = clampCount(qint64(m_ids.size()));
        } else if (taken.failed) {
            // Said by the next listMore(), here on the caller's thread (where damage is noted).
            // A file the worker could not open is listed here instead, with nothing to say.
            if (!taken.couldNotOpen)
                m_workerFailure = Failure{reasonOf(taken.code, taken.message)};
            endWorker();
        }
        return;
    }
}

void PagedQuery::endWorker() const
{
    for (auto &later : m_laterWorkers)
        later->finish();
    m_laterWorkers.clear();
    m_spansMissing = false;
    if (!m_worker)
        return;
    m_worker->finish();
    m_worker.reset();
}

void PagedQuery::stopListing()
{
    stopWorker();
    m_sampler.reset(); // what it did not walk is walked when it is needed
    m_walker.reset();
}

void PagedQuery::stopWorker() const
{
    if (!m_worker)
        return;
    m_worker->finish();
    for (auto &later : m_laterWorkers)
        later->finish();
    takeListed(0, 0); // what it listed before it stopped
    endWorker();
}

Result<> PagedQuery::listMore(int most)
{
    if (!m_sampled && m_mode == Mode::Sought)
        startWalk();
    if (!m_sampled && m_walker) {
        auto taken = m_walker->take(kTakeWaitMs);
        if (!taken && !m_walker->isHeld())
            return {}; // still walking
        if (taken && *taken) {
            adoptKeys(std::move(*taken));
            return {};
        }
    }
    if (!m_sampled) {
        if (m_sampler) {
            auto taken = m_sampler->take(kTakeWaitMs);
            if (!taken && !m_sampler->isHeld())
                return {}; // still walking
            if (taken && taken->sample) {
                adopt(std::move(taken->sample));
                return {};
            }
        }
        // No thread, held back (by a test), or its walk failed: walked here, where a failure
        // is told.
        if (auto settled = settleCount(); !settled)
            return Failure{settled.reason()};
        return {};
    }
    if (m_worker)
        takeListed(std::max(most, 1), kTakeWaitMs);
    if (m_workerFailure) {
        const Failure failure = *m_workerFailure;
        m_workerFailure.reset();
        return failure;
    }
    if (m_listedAll || m_worker)
        return {};
    return listAfter(std::max(most, 1));
}

Result<> PagedQuery::listAfter(qint64 most) const
{
    // Each slice seeks past the last id listed, so it costs what it lists however far along.
    Statement slice{u"select %1 from %2 where (%3)"_s.arg(m_rowId, m_table, m_where.sql), m_where.values};
    if (!m_ids.empty()) {
        slice.sql += u" and %1 > ?"_s.arg(m_rowId);
        slice.values << QVariant::fromValue(m_ids.back());
    }
    slice.sql += u" order by %1 limit ?"_s.arg(m_rowId);
    slice.values << QVariant::fromValue(most);
    auto ids = listIds(m_database, slice);
    if (!ids)
        return Failure{ids.reason()};
    if (m_ids.empty())
        m_ids.reserve(size_t(m_count));
    m_ids.insert(m_ids.end(), ids->begin(), ids->end());
    if (qint64(ids->size()) < most) {
        // The end: what the listing found is the row count from now on.
        m_listedAll = true;
        m_ids.shrink_to_fit();
        m_count = clampCount(qint64(m_ids.size()));
    }
    return {};
}

Result<std::vector<qint64>> PagedQuery::idsAt(int first, int count) const
{
    if (m_mode == Mode::ListedIds) {
        const qint64 end = qint64(first) + count;
        if (m_worker && qint64(m_ids.size()) < end)
            takeListed(0, 0);
        if (!m_listedAll && qint64(m_ids.size()) < end) {
            // Not listed yet: counted from the end where that steps over fewer rows (the last
            // pages), else listed up to the page (by the worker, waited for) and a slice on,
            // so that pages read one after the other (a PDF file's) list a slice now and then
            // rather than a page each time.
            const qint64 fromEnd = qint64(m_count) - first;
            const qint64 ahead = end - qint64(m_ids.size());
            if (counted() && fromEnd < ahead) {
                QVariantList values = m_where.values;
                values << count << QVariant::fromValue(qint64(m_count) - end);
                auto ids = listIds(
                    m_database,
                    {u"select %1 from %2 where (%3) order by %1 desc limit ? offset ?"_s.arg(m_rowId, m_table, m_where.sql),
                     values});
                if (ids)
                    std::reverse(ids->begin(), ids->end());
                return ids;
            }
            if (m_worker) {
                takeListed(ahead, -1);
                // Held short of the page (by a test): the rest is listed here.
                if (m_worker && qint64(m_ids.size()) < end)
                    stopWorker();
            }
            if (!m_listedAll && qint64(m_ids.size()) < end) {
                const qint64 missing = end - qint64(m_ids.size());
                if (auto listed = listAfter(std::max<qint64>(missing, kListSlice)); !listed)
                    return Failure{listed.reason()};
            }
        }
        if (first >= qsizetype(m_ids.size()))
            return std::vector<qint64>{};
        const auto begin = m_ids.begin() + first;
        return std::vector<qint64>(begin, begin + std::min<qsizetype>(count, qsizetype(m_ids.size()) - first));
    }
    if (m_mode == Mode::Keyed) {
        if (!m_sampled && qint64(first) + count > reads::kAnchorEvery) {
            if (auto settled = settleCount(); !settled)
                return Failure{settled.reason()};
        }
        // From the nearest anchor at or before the page, else from the top.
        const auto after = std::upper_bound(m_anchors.begin(), m_anchors.end(), qint64(first),
                                            [](qint64 place, const reads::Anchor &anchor) { return place < anchor.place; });
        if (after != m_anchors.begin() && m_keyOrder.seeks(*std::prev(after)))
            return listIds(m_database, m_keyOrder.idsFrom(*std::prev(after), count, first - std::prev(after)->place));
        return listIds(m_database, m_keyOrder.ids(count, first));
    }
    return listIds(m_database,
                   {u"select %1 from %2 order by %3 limit ? offset ?"_s.arg(m_rowId, m_table, m_order), {count, first}});
}

Result<QList<QVariantList>> PagedQuery::read(int first, int count) const
{
    first = std::max(first, 0);
    count = std::min(count, m_count - first);
    if (count <= 0)
        return QList<QVariantList>{};
    if (Estimate *estimate = estimateOf(first, count))
        return readEstimated(*estimate, first, count);
    if (m_mode == Mode::Sought)
        return readSought(first, count);
    if (m_mode != Mode::ByPosition) {
        auto ids = idsAt(first, count);
        if (!ids)
            return Failure{ids.reason()};
        return reads::rowsWithIds(m_database, *m_query.select(), int(m_columns.size()), *ids);
    }
    // A page in the second half is read from the end: Ctrl+End steps over one page, not the table.
    if (m_reversed && first > m_count / 2) {
        auto rows = reads::rowsAt(m_database, *m_reversed, int(m_columns.size()), m_count - first - count, count);
        if (rows)
            std::reverse(rows->begin(), rows->end());
        return rows;
    }
    return reads::rowsAt(m_database, m_positioned, int(m_columns.size()), first, count);
}

// --- A server's reads by key ----------------------------------------------------------------

Result<> PagedQuery::openSought(const Select &select, const QStringList &key)
{
    m_mode = Mode::Sought;
    m_seek = reads::KeySeek{select.table, key, select.shown(), select.where.sql()};
    // A short result is counted at once and read from the top. A longer one is walked on
    // threads of their own; counted here meanwhile, or, in background, first given the table's
    // own estimate of its rows (a scroll bar's span until the walk has the count; a move past
    // the first rows waits for it).
    const auto few = countOf(m_database, m_seek.countUpTo(reads::kAnchorEvery + 1));
    if (!few)
        return Failure{few.reason()};
    m_count = clampCount(*few);
    if (*few <= reads::kAnchorEvery)
        return {};
    m_sampled = false;
    std::optional<qint64> estimate;
    if (m_countLater && m_seek.where.sql.isEmpty()) {
        const auto rows = countOf(m_database, m_seek.estimate());
        if (rows && *rows > *few)
            estimate = *rows;
    }
    m_countEstimated = estimate.has_value();
    if (estimate) {
        m_count = clampCount(*estimate);
    } else {
        const auto count = countOf(m_database, m_seek.count());
        if (!count)
            return Failure{count.reason()};
        m_count = clampCount(*count);
    }
    // Started by the first read, once the first rows are there: its threads' connections then
    // take nothing from the first page's statements.
    m_walkPending = true;
    return {};
}

void PagedQuery::startWalk() const
{
    if (!m_walkPending)
        return;
    m_walkPending = false;
    // One part a thread, each of some 65,536 rows at the least, at most 8 of them at once.
    const int parts = int(std::clamp<qint64>(qint64(m_count) / (4 * g_threadSpan), 1, kMostListingThreads));
    m_walker = reads::KeyWalker::start(reads::partsOf(m_database, m_seek, parts), m_whenCounted);
}

bool PagedQuery::adoptKeys(Result<reads::KeySample> sample) const
{
    m_walker.reset();
    m_sampled = true;
    if (!sample) {
        placeEstimate();
        return false;
    }
    m_keyAnchors = std::move(sample->anchors);
    m_keyAnchors.shrink_to_fit();
    const int before = m_count;
    m_count = clampCount(sample->count);
    placeEstimate();
    return m_count != before;
}

Result<QList<QVariantList>> PagedQuery::readSought(int first, int count) const
{
    const int width = int(m_columns.size());
    const qint64 end = qint64(first) + count;
    // The first rows from the top, the last ones from the end (once the count is the count).
    if (end <= reads::kAnchorEvery) {
        auto rows = reads::rowsAt(m_database, m_seek.top(), width, first, count);
        startWalk();
        return rows;
    }
    const auto fromEnd = [&]() -> Result<QList<QVariantList>> {
        auto rows = reads::rowsAt(m_database, m_seek.fromEnd(), width, m_count - first - count, count);
        if (rows)
            std::reverse(rows->begin(), rows->end());
        return rows;
    };
    if (counted() && qint64(m_count) - first <= reads::kAnchorEvery) {
        auto rows = fromEnd();
        startWalk();
        return rows;
    }
    if (!m_sampled) {
        if (auto settled = settleCount(); !settled)
            return Failure{settled.reason()};
        count = std::min(count, m_count - first);
        if (count <= 0)
            return QList<QVariantList>{};
        if (qint64(m_count) - first <= reads::kAnchorEvery)
            return fromEnd();
    }
    // From the nearest anchor at or before the page, else from the top.
    const auto after = std::upper_bound(m_keyAnchors.begin(), m_keyAnchors.end(), qint64(first),
                                        [](qint64 place, const reads::KeyAnchor &anchor) { return place < anchor.place; });
    if (after != m_keyAnchors.begin()) {
        const reads::KeyAnchor &at = *std::prev(after);
        return reads::rowsAt(m_database, m_seek.from(at.key), width, int(first - at.place), count);
    }
    return reads::rowsAt(m_database, m_seek.top(), width, first, count);
}

// --- Estimated places before the walk --------------------------------------------------------

namespace {

// A row's position in a read by key on the file: its order value and row id.
reads::Anchor anchorAt(const QVariantList &at) { return {at.value(0), at.value(1).toLongLong(), 0}; }

// Keys of rows at row ids spread over the table, which the order sorts: the one at a fraction
// of them stands about there in the order.
constexpr int kSpreadRows = 64;

} // namespace

Result<std::optional<QVariantList>> PagedQuery::keyNear(double fraction) const
{
    if (m_mode == Mode::Keyed) {
        // The values the walk was parted by, where it has read them (no read of its own): a
        // position before the first row of one of them.
        if (const std::vector<QVariant> spread = m_sampler ? m_sampler->spreadKeys() : std::vector<QVariant>{};
            !spread.empty()) {
            const auto at = std::clamp<size_t>(size_t(fraction * double(spread.size())), 0, spread.size() - 1);
            return std::optional<QVariantList>{QVariantList{spread[at], QVariant::fromValue(std::numeric_limits<qint64>::min())}};
        }
        const auto lowest = countOf(m_database, m_keyOrder.rowIdEnd(false));
        const auto highest = lowest ? countOf(m_database, m_keyOrder.rowIdEnd(true)) : lowest;
        if (!highest)
            return Failure{highest.reason()};
        if (!m_keyOrder.column.isEmpty()) {
            // Rows without an order value come first and cannot be sought.
            const auto missing = countOf(m_database, m_keyOrder.anyMissing());
            if (!missing)
                return Failure{missing.reason()};
            if (*missing > 0)
                return std::optional<QVariantList>{};
        }
        std::vector<qint64> ids;
        const qint64 span = *highest - *lowest;
        for (int k = 0; k < kSpreadRows; ++k)
            ids.push_back(*lowest + qint64(double(span) * (2 * k + 1) / (2 * kSpreadRows)));
        const auto rows = reads::rowsAt(m_database, m_keyOrder.rowsOf(ids), 2, 0, kSpreadRows);
        if (!rows)
            return Failure{rows.reason()};
        if (rows->isEmpty())
            return std::optional<QVariantList>{};
        const auto at = std::clamp<qsizetype>(qsizetype(fraction * double(rows->size())), 0, rows->size() - 1);
        return std::optional<QVariantList>{rows->at(at)};
    }
    const QStringList bounds = reads::statisticsBounds(m_database, m_seek);
    if (bounds.size() < 2)
        return std::optional<QVariantList>{};
    const auto at = std::clamp<qsizetype>(qsizetype(std::lround(fraction * double(bounds.size() - 1))), 0, bounds.size() - 1);
    const auto rows = reads::rowsAt(m_database, m_seek.keyFrom(bounds.at(at)), int(m_seek.key.size()), 0, 1);
    if (!rows)
        return Failure{rows.reason()};
    if (rows->isEmpty())
        return std::optional<QVariantList>{};
    return std::optional<QVariantList>{rows->first()};
}

Result<qint64> PagedQuery::rowsBetween(const QVariantList *from, const QVariantList &to, qint64 most) const
{
    if (m_mode == Mode::Keyed) {
        const reads::Anchor start = from ? anchorAt(*from) : reads::Anchor{};
        return countOf(m_database, m_keyOrder.countBetween(from ? &start : nullptr, anchorAt(to), most));
    }
    return countOf(m_database, m_seek.countBetween(from, to, most));
}

Result<qint64> PagedQuery::rowsFrom(const QVariantList &from, qint64 most) const
{
    if (m_mode == Mode::Keyed)
        return countOf(m_database, m_keyOrder.countFrom(anchorAt(from), most));
    return countOf(m_database, m_seek.countFrom(from, most));
}

PagedQuery::Estimate *PagedQuery::estimateOf(int first, int count) const
{
    for (Estimate &estimate : m_estimates) {
        if (first >= estimate.place && qint64(first) + count <= estimate.end)
            return &estimate;
    }
    return nullptr;
}

Result<QList<QVariantList>> PagedQuery::readEstimated(Estimate &estimate, int first, int count) const
{
    estimate.read = true;
    const int width = int(m_columns.size());
    if (estimate.fromEnd) {
        // From the end: the rows after the page are stepped over.
        const int offset = estimate.end - first - count;
        Result<QList<QVariantList>> rows = QList<QVariantList>{};
        if (m_mode == Mode::Keyed) {
            auto ids = listIds(m_database, m_keyOrder.idsFromEnd(count, offset));
            if (!ids)
                return Failure{ids.reason()};
            std::reverse(ids->begin(), ids->end());
            return reads::rowsWithIds(m_database, *m_query.select(), width, *ids);
        }
        rows = reads::rowsAt(m_database, m_seek.fromEnd(), width, offset, count);
        if (rows)
            std::reverse(rows->begin(), rows->end());
        return rows;
    }
    const int offset = first - estimate.place;
    if (m_mode == Mode::Keyed) {
        auto ids = listIds(m_database, m_keyOrder.idsFrom(anchorAt(estimate.at), count, offset));
        if (!ids)
            return Failure{ids.reason()};
        return reads::rowsWithIds(m_database, *m_query.select(), width, *ids);
    }
    return reads::rowsAt(m_database, m_seek.from(estimate.at), width, offset, count);
}

Result<bool> PagedQuery::apartFromOthers(const QVariantList *at) const
{
    // The rows of the middle estimate (from AT, or the one made) and the last ones are apart
    // when twice its rows follow its first one.
    const QVariantList *middle = at;
    bool other = false;
    for (const Estimate &estimate : m_estimates) {
        if (estimate.fromEnd == (at != nullptr)) {
            other = true;
            if (!at)
                middle = &estimate.at;
        }
    }
    if (!other || !middle)
        return true;
    const auto after = rowsFrom(*middle, 2 * kEstimatedRows);
    if (!after)
        return Failure{after.reason()};
    return *after >= 2 * kEstimatedRows;
}

Result<bool> PagedQuery::estimateEnd() const
{
    if (m_sampled || (m_mode != Mode::Keyed && m_mode != Mode::Sought))
        return false;
    if (std::any_of(m_estimates.begin(), m_estimates.end(), [](const Estimate &estimate) { return estimate.fromEnd; }))
        return true;
    if (m_mode == Mode::Sought && counted())
        return false; // read from the end at its true places already
    // From a whole block on, so that a page never spans an estimated and an exact place.
    const int place = (m_count - kEstimatedRows + kRowsBeforeAnchors - 1) / kRowsBeforeAnchors * kRowsBeforeAnchors;
    if (m_count < kEstimatedRows || place < kRowsBeforeAnchors)
        return false;
    for (const Estimate &estimate : m_estimates) {
        if (estimate.end > place)
            return false;
    }
    const qint64 most = qint64(kRowsBeforeAnchors) + kEstimatedRows;
    const auto rows = countOf(m_database, m_mode == Mode::Keyed
                                              ? Statement{u"select count(*) from (select 1 from %1 limit ?) as few"_s.arg(m_table),
                                                          {QVariant::fromValue(most)}}
                                              : m_seek.countUpTo(most));
    if (!rows)
        return Failure{rows.reason()};
    if (*rows < most)
        return false;
    const auto apart = apartFromOthers(nullptr);
    if (!apart || !*apart)
        return apart;
    m_estimates.push_back(Estimate{{}, place, m_count, true, false});
    startWalk();
    return true;
}

Result<bool> PagedQuery::estimate(int first, int count) const
{
    if (m_sampled || (m_mode != Mode::Keyed && m_mode != Mode::Sought) || m_count <= 0)
        return false;
    if (std::any_of(m_estimates.begin(), m_estimates.end(), [](const Estimate &estimate) { return !estimate.fromEnd; }))
        return false;
    // Whole blocks of the rows read from the top, so that a page never spans an estimated and
    // an exact place: the rows before the one sought stay estimated too, for a move back up.
    const int place = std::max(kRowsBeforeAnchors, (first - kRowsBeforeAnchors) / kRowsBeforeAnchors * kRowsBeforeAnchors);
    if (first < place || qint64(first) + count > qint64(place) + kEstimatedRows
        || qint64(place) + kEstimatedRows > m_count)
        return false;
    for (const Estimate &estimate : m_estimates) {
        if (qint64(place) + kEstimatedRows > estimate.place)
            return false;
    }
    auto at = keyNear(double(place) / double(m_count));
    if (!at)
        return Failure{at.reason()};
    if (!*at)
        return false;
    // As many rows from it on as the places estimated: none of them is past the true end.
    const auto after = rowsFrom(**at, kEstimatedRows);
    if (!after)
        return Failure{after.reason()};
    if (*after < kEstimatedRows)
        return false;
    // Nor among the rows read from the top: those stay at their true places.
    const auto before = rowsBetween(nullptr, **at, kRowsBeforeAnchors);
    if (!before)
        return Failure{before.reason()};
    if (*before < kRowsBeforeAnchors)
        return false;
    const auto apart = apartFromOthers(&**at);
    if (!apart || !*apart)
        return apart;
    m_estimates.push_back(Estimate{std::move(**at), place, place + kEstimatedRows, false, false});
    startWalk();
    return true;
}

bool PagedQuery::placeEstimated(int row) const { return estimateOf(row, 1) != nullptr; }

bool PagedQuery::readsAtOnce(int first, int count) const
{
    if (m_sampled || (m_mode != Mode::Keyed && m_mode != Mode::Sought))
        return true;
    const qint64 end = qint64(first) + count;
    if (end <= reads::kAnchorEvery)
        return true;
    if (m_mode == Mode::Sought && counted() && qint64(m_count) - first <= reads::kAnchorEvery)
        return true;
    // The rows there are (a page at the end is read short).
    return estimateOf(first, int(std::clamp<qint64>(qint64(m_count) - first, 1, count))) != nullptr;
}

std::vector<PagedQuery::Moved> PagedQuery::takeMoved() const
{
    std::vector<Moved> moved = std::move(m_moved);
    m_moved.clear();
    return moved;
}

int PagedQuery::movedRow(const std::vector<Moved> &moves, int row)
{
    for (const Moved &moved : moves) {
        if (row >= moved.from && row < moved.end)
            return std::max(0, row + moved.by);
    }
    return row;
}

void PagedQuery::placeEstimate() const
{
    const std::vector<Estimate> estimates = std::move(m_estimates);
    m_estimates.clear();
    for (const Estimate &estimate : estimates) {
        Moved moved{estimate.place, estimate.end, 0, {}};
        if (estimate.fromEnd) {
            // The last rows stand before the count as they stood before the estimate.
            moved.by = int(std::max<qint64>(qint64(m_count) - estimate.end, -estimate.place));
            m_moved.push_back(moved);
            continue;
        }
        // No row was read at an estimated place: the places asked for are taken as they are.
        if (!estimate.read)
            continue;
        placeMiddle(estimate, moved);
        m_moved.push_back(moved);
    }
}

void PagedQuery::placeMiddle(const Estimate &estimate, Moved &moved) const
{
    // The anchors in order, each a row's position and its place.
    std::vector<std::pair<qint64, QVariantList>> anchors;
    if (m_mode == Mode::Keyed) {
        for (const reads::Anchor &anchor : m_anchors) {
            if (m_keyOrder.seeks(anchor))
                anchors.emplace_back(anchor.place, QVariantList{anchor.key, QVariant::fromValue(anchor.rowId)});
        }
    } else {
        for (const reads::KeyAnchor &anchor : m_keyAnchors)
            anchors.emplace_back(anchor.place, anchor.key);
    }
    // The last anchor before the row (a binary search, each step a look at one row), then the
    // rows from it to the row: at most the rows from one anchor to the next.
    size_t before = 0;
    size_t notBefore = anchors.size();
    while (before < notBefore) {
        const size_t middle = before + (notBefore - before) / 2;
        const auto between = rowsBetween(&anchors[middle].second, estimate.at, 1);
        if (!between) {
            moved.reason = between.reason();
            return;
        }
        if (*between > 0)
            before = middle + 1;
        else
            notBefore = middle;
    }
    // Between two anchors (or before the first) stand at most kAnchorEvery rows; more only where
    // rows came meanwhile. Without anchors (a failed walk) every row before it is counted.
    const auto rows = rowsBetween(before == 0 ? nullptr : &anchors[before - 1].second, estimate.at,
                                  anchors.empty() ? std::numeric_limits<qint64>::max() : 4 * reads::kAnchorEvery);
    if (!rows) {
        moved.reason = rows.reason();
        return;
    }
    const qint64 place = (before == 0 ? 0 : anchors[before - 1].first) + *rows;
    moved.by = int(std::clamp<qint64>(place - estimate.place, -estimate.place, std::numeric_limits<int>::max() - moved.end));
}

} // namespace store
