/*
 * Runs two kinds of background read on an SQLite file, each through read-only connections opened
 * on its own threads. ListingWorker gathers row ids slice by slice in a buffer under its mutex,
 * which the caller empties with take(). OrderSampler parts an ordered walk among helper threads,
 * joins their samples in order and hands over one result. Both come from start(), which fills in
 * the fields before the thread exists, and both destructors set the stop flag, wake a held thread
 * and join it. Holds shared by the whole process let tests pause either kind at a known point.
 */
#include "store/ListingWorker.h"

#include "store/Database.h"
#include "store/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// hold(): the workers pause before listing more than this many ids (-1: not held).
std::mutex g_holdMutex;
// Waited on with g_holdMutex. hold(), release() and finish() notify it, since each can change what
// a paused worker is waiting for.
std::condition_variable g_holdChanged;
qint64 g_holdAt = -1;
int g_held = 0;
std::atomic<int> g_running{0};

} // namespace

std::unique_ptr<ListingWorker> ListingWorker::start(QString file, QString sql, QVariantList values, qint64 after,
                                                    std::function<void()> whenEnded)
{
    std::unique_ptr<ListingWorker> worker(new ListingWorker);
    worker->m_file = std::move(file);
    worker->m_sql = std::move(sql);
    worker->m_values = std::move(values);
    worker->m_after = after;
    worker->m_whenEnded = std::move(whenEnded);
    // Counted before the thread exists, because run() counts down and could otherwise get there
    // first.
    ++g_running;
    try {
        // The thread keeps the bare pointer. That holds while the unique_ptr is moved about, as
        // the object stays put and its destructor joins the thread.
        worker->m_thread = std::thread(&ListingWorker::run, worker.get());
    } catch (const std::system_error &) {
        // run() never started, so its countdown is made here. The worker is then destroyed without
        // a wait, having no thread to join.
        --g_running;
        return nullptr;
    }
    return worker;
}

ListingWorker::~ListingWorker() { finish(); }

void ListingWorker::fail(const SqliteFile &file, bool atOpen)
{
    {
        // The flag, code and message change under one lock, so a take() that sees the failure also
        // sees its reason.
        const std::lock_guard lock(m_mutex);
        m_failed = true;
        m_couldNotOpen = atOpen;
        m_code = file.errorCode();
        m_message = file.errorMessage();
    }
    m_changed.notify_all();
}

// With the hold at 10000 ids, a worker at 0 may list 8192, at 8192 it may list 1808, and at 10000
// it waits here. A worker stopped while held can get zero or less, so the caller must look at
// m_stop before using the result.
qint64 ListingWorker::mayList(qint64 own)
{
    std::unique_lock hold(g_holdMutex);
    if (g_holdAt >= 0 && own >= g_holdAt && !m_stop) {
        const auto setHeld = [this](bool now) {
            {
                const std::lock_guard lock(m_mutex);
                m_held = now;
            }
            m_changed.notify_all();
        };
        // Wakes a take() that would otherwise wait for ids that cannot come while the worker is
        // held. m_mutex is taken inside g_holdMutex here, so no code may take the two the other
        // way round.
        setHeld(true);
        ++g_held;
        g_holdChanged.wait(hold, [&] { return m_stop || g_holdAt < 0 || own < g_holdAt; });
        --g_held;
        setHeld(false);
    }
    return g_holdAt >= 0 ? std::min(kSlice, g_holdAt - own) : kSlice;
}

bool ListingWorker::listSlice(SqliteFile &file, qint64 most, std::vector<qint64> &slice) const
{
    SqliteStatement statement(file, m_sql); // finalised on return: the read ends here
    // SQLite numbers parameters from 1, and the statement's last two are the id to start after and
    // the limit. With two values in m_values they are parameters 3 and 4.
    const int after = int(m_values.size()) + 1;
    if (!statement.bind(m_values) || !statement.bind(after, m_after) || !statement.bind(after + 1, most))
        return false;
    for (;;) {
        const Result<bool> row = statement.step();
        if (!row)
            return false;
        if (!*row)
            return true;
        slice.push_back(statement.int64(0));
    }
}

void ListingWorker::run()
{
    listOwnFile();
    --g_running; // its connection is closed
    // Called without m_mutex, so it may call take(). It must not destroy the worker or call
    // finish(), which would make this thread join itself.
    if (m_whenEnded && !m_stop)
        m_whenEnded();
}

void ListingWorker::listOwnFile()
{
    SqliteFile file(m_file, SqliteFile::Open::ReadOnly, Connection::kBusyWaitMs);
    if (!file.opened()) {
        fail(file, true);
        return;
    }
    // The listing passes over each page once: a small cache keeps the tree's upper pages, and
    // the memory the listing takes stays that of its ids.
    (void)file.exec(u"PRAGMA cache_size=64"_s);
    qint64 own = 0;
    std::vector<qint64> slice;
    slice.reserve(size_t(kSlice));
    while (!m_stop) {
        const qint64 most = mayList(own);
        if (m_stop)
            break;
        slice.clear();
        // A slice that fails part way is dropped whole, so m_after still matches the ids handed
        // over. The mask reduces an extended result code to its primary one, and own == 0 limits
        // the "could not open" case to the first slice.
        if (!listSlice(file, most, slice)) {
            // SQLite opens the file at the first read: a file its own connection cannot open
            // is listed on the caller's connection instead.
            fail(file, own == 0 && (file.errorCode() & 0xff) == SQLITE_CANTOPEN);
            break;
        }
        own += qint64(slice.size());
        // An empty slice leaves the last id as it was.
        if (!slice.empty())
            m_after = slice.back();
        // A slice shorter than asked for is the last: 20000 ids come as 8192, 8192 and 3616.
        // Exactly 16384 ids take a third, empty slice to find the end.
        const bool end = qint64(slice.size()) < most;
        {
            // The ids and the end flag are published together, so a caller who sees the end has
            // every id with it.
            const std::lock_guard lock(m_mutex);
            m_listed.insert(m_listed.end(), slice.begin(), slice.end());
            m_ended = end;
        }
        m_changed.notify_all();
        if (end)
            break;
    }
}

ListingWorker::Taken ListingWorker::take(qint64 more, int waitMs)
{
    Taken taken;
    std::unique_lock lock(m_mutex);
    // An end, a failure or a hold also counts as ready, so the caller can get fewer ids than it
    // asked for, even with no time limit.
    const auto ready = [&] { return qint64(m_listed.size()) >= more || m_ended || m_failed || m_held; };
    if (waitMs < 0)
        m_changed.wait(lock, ready);
    else if (waitMs > 0)
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
    // The swap empties the buffer without copying under the lock. The flags stay set, so a later
    // take() reports the same end or failure again.
    taken.ids.swap(m_listed);
    taken.ended = m_ended;
    taken.failed = m_failed;
    taken.couldNotOpen = m_couldNotOpen;
    taken.code = m_code;
    taken.message = m_message;
    return taken;
}

void ListingWorker::finish()
{
    // Set before g_holdMutex is taken: a worker in mayList() either sees the flag when it checks
    // or is already waiting when the notification comes. A slice under way is finished first, and
    // its ids can still be taken afterwards. A second call does nothing more.
    m_stop = true;
    {
        const std::lock_guard hold(g_holdMutex);
        g_holdChanged.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void ListingWorker::hold(qint64 ids)
{
    const std::lock_guard hold(g_holdMutex);
    // Negative values become 0, which pauses workers before their first slice, because -1 means no
    // hold. Workers already paused are woken, as a higher limit lets them go on.
    g_holdAt = std::max<qint64>(ids, 0);
    g_holdChanged.notify_all();
}

void ListingWorker::release()
{
    const std::lock_guard hold(g_holdMutex);
    g_holdAt = -1;
    g_holdChanged.notify_all();
}

int ListingWorker::held()
{
    const std::lock_guard hold(g_holdMutex);
    return g_held;
}

int ListingWorker::running() { return g_running; }

namespace {

HandOverHold g_sampleHold;

// A value as a key: as stored, to be bound again.
QVariant valueOf(sqlite3_stmt *raw, int column, const SqliteStatement &statement)
{
    // The stored type is kept because SQLite sorts numbers, text and blobs apart, so a key bound
    // back as another type could seek to a different place.
    switch (sqlite3_column_type(raw, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant::fromValue(qint64(sqlite3_column_int64(raw, column)));
    case SQLITE_FLOAT: return sqlite3_column_double(raw, column);
    case SQLITE_BLOB:
        // Copied, since SQLite's pointer lasts only until the statement is stepped or reset.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(raw, column)), sqlite3_column_bytes(raw, column));
    default: return statement.text(column);
    }
}

// The walk's reads on the sampler's own file: each step's statement is prepared once and run
// again with the next anchor's values.
class FileReader final : public reads::OrderReader {
public:
    FileReader(SqliteFile &file, const std::atomic<bool> &stop)
        : m_file(file)
        , m_stop(stop)
    {
    }
    Result<std::optional<reads::Anchor>> keyOf(const Statement &statement) override
    {
        SqliteStatement *prepared = preparedFor(statement);
        if (!prepared)
            return Failure{m_file.errorMessage()};
        const auto row = prepared->step();
        if (!row)
            return Failure{row.reason()};
        if (!*row)
            return std::optional<reads::Anchor>();
        // Expects the order value in the first column and the row id in the second. No row at all
        // gives an empty optional, which is not a failure.
        return std::optional<reads::Anchor>(reads::Anchor{valueOf(prepared->handle(), 0, *prepared), prepared->int64(1)});
    }
    Result<qint64> countOf(const Statement &statement) override
    {
        SqliteStatement *prepared = preparedFor(statement);
        if (!prepared)
            return Failure{m_file.errorMessage()};
        const auto row = prepared->step();
        if (!row)
            return Failure{row.reason()};
        return *row ? prepared->int64(0) : 0;
    }
    Result<QVariantList> valuesOf(const Statement &statement) override
    {
        SqliteStatement prepared(m_file, statement.sql);
        if (auto bound = prepared.bind(statement.values); !bound)
            return bound.failure();
        QVariantList values;
        for (;;) {
            const auto row = prepared.step();
            if (!row)
                return Failure{row.reason()};
            if (!*row)
                return values;
            values << valueOf(prepared.handle(), 0, prepared);
        }
    }
    bool stopped() const override { return m_stop; }

private:
    SqliteStatement *preparedFor(const Statement &statement)
    {
        // Kept by SQL text, so statements that differ only in their values share one entry. The
        // next call with the same text resets it, so a row must be read out before then.
        auto &kept = m_prepared[statement.sql];
        if (!kept)
            kept = std::make_unique<SqliteStatement>(m_file, statement.sql);
        else
            sqlite3_reset(kept->handle());
        // SQLite refuses new values on a statement that has been stepped and not reset, hence the
        // reset above.
        if (!kept->prepared() || !kept->bind(statement.values))
            return nullptr;
        return kept.get();
    }

    SqliteFile &m_file;
    const std::atomic<bool> &m_stop;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_prepared;
};

} // namespace

std::unique_ptr<OrderSampler> OrderSampler::start(QString file, reads::KeyOrder order, int parts,
                                                  std::function<void()> whenDone)
{
    std::unique_ptr<OrderSampler> sampler(new OrderSampler);
    sampler->m_file = std::move(file);
    sampler->m_order = std::move(order);
    // At least one, as run() makes one helper fewer than there are parts.
    sampler->m_parts = std::max(parts, 1);
    sampler->m_whenDone = std::move(whenDone);
    try {
        sampler->m_thread = std::thread(&OrderSampler::run, sampler.get());
    } catch (const std::system_error &) {
        return nullptr;
    }
    return sampler;
}

OrderSampler::~OrderSampler()
{
    m_stop = true;
    g_sampleHold.wake();
    if (m_thread.joinable())
        m_thread.join();
}

namespace {

// A connection of a walk's own that only reads the file.
std::unique_ptr<SqliteFile> openForWalk(const QString &path)
{
    // Returned even when the open failed; walkOn() turns that into the failure's reason.
    auto file = std::make_unique<SqliteFile>(path, SqliteFile::Open::ReadOnly, Connection::kBusyWaitMs);
    if (file->opened())
        (void)file->exec(u"PRAGMA cache_size=64"_s);
    return file;
}

// PART walked on FILE in one read, so that its count and anchors agree.
Result<reads::OrderSample> walkOn(SqliteFile &file, const reads::KeyOrder &part, const std::atomic<bool> &stop)
{
    if (!file.opened())
        return Failure{file.opened().reason()};
    (void)file.exec(u"BEGIN"_s);
    Result<reads::OrderSample> sample = reads::OrderSample{};
    {
        // The reader has a block of its own so that its kept statements are gone before the
        // COMMIT; one still open would keep the read going.
        FileReader reader(file, stop);
        sample = reads::sampleOrder(part, reader);
    }
    (void)file.exec(u"COMMIT"_s);
    return sample;
}

} // namespace

void OrderSampler::run()
{
    // The threads for the parts after the first start at once and open their connections (which
    // takes about as long as a part's walk) while this one reads where the order is parted; each
    // then walks its part, and this one the first. Each part is a read of its own: a row written
    // between two of them moves the places after it, as a write just after the walk would. The
    // sample is handed over before the connections close (which takes a while of its own).
    struct Helper {
        std::thread thread;
        // Set for every helper, even one left without a part, because its thread waits for this
        // alone and does not look at m_stop.
        bool told = false;
        std::optional<reads::KeyOrder> part; // none: parted in fewer pieces, or the walk failed
        bool done = false;
        Result<reads::OrderSample> sample = reads::OrderSample{};
    };
    std::mutex mutex;
    std::condition_variable changed;
    // Never resized after this, since the threads hold references to it and reach their helper by
    // index.
    std::vector<Helper> helpers(size_t(m_parts - 1));
    for (size_t k = 0; k < helpers.size(); ++k) {
        try {
            helpers[k].thread = std::thread([this, &helpers, &mutex, &changed, k] {
                auto file = openForWalk(m_file);
                std::optional<reads::KeyOrder> part;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return helpers[k].told; });
                    part = helpers[k].part;
                }
                // Walked outside the lock, so the parts run side by side.
                auto sample = part ? walkOn(*file, *part, m_stop) : Result<reads::OrderSample>(reads::OrderSample{});
                {
                    const std::lock_guard lock(mutex);
                    helpers[k].sample = std::move(sample);
                    helpers[k].done = true;
                }
                changed.notify_all();
            });
        } catch (const std::system_error &) {
        }
    }

    auto file = openForWalk(m_file);
    // Stays the whole order when it is not parted, so this thread then walks all of it.
    std::vector<reads::KeyOrder> parts{m_order};
    Result<std::vector<QVariant>> keys = std::vector<QVariant>{};
    if (file->opened() && m_parts > 1) {
        FileReader reader(*file, m_stop);
        std::vector<QVariant> spread;
        keys = reads::partingKeys(m_order, reader, m_parts, &spread);
        if (keys)
            parts = reads::partsOf(m_order, *keys);
        // Published before the walk begins, so spreadKeys() can answer while it is still going on.
        const std::lock_guard lock(m_mutex);
        m_spread = std::move(spread);
    }
    {
        const std::lock_guard lock(mutex);
        for (size_t k = 0; k < helpers.size(); ++k) {
            helpers[k].told = true;
            // This thread keeps parts[0]. With four parts asked for and two found, the first
            // helper gets parts[1] and the other two get none.
            if (keys && k + 1 < parts.size())
                helpers[k].part = parts[k + 1];
        }
    }
    changed.notify_all();
    Taken taken;
    auto first = keys ? walkOn(*file, parts[0], m_stop) : Result<reads::OrderSample>(Failure{keys.reason()});
    // A part whose thread could not be had is walked here after the first.
    for (size_t k = 0; first && k + 1 < parts.size(); ++k) {
        if (!helpers[k].thread.joinable()) {
            // Written without the lock, as no thread ever ran for this helper.
            helpers[k].sample = walkOn(*file, parts[k + 1], m_stop);
            helpers[k].done = true;
        }
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
            // Helpers without a thread are passed over, since nothing may ever mark them done.
            return std::all_of(helpers.begin(), helpers.end(), [](const Helper &h) { return h.done || !h.thread.joinable(); });
        });
    }
    if (!first) {
        taken.sample = Failure{first.reason()};
    } else {
        std::vector<reads::OrderSample> walked{std::move(*first)};
        for (size_t k = 0; k + 1 < parts.size(); ++k) {
            // One failed part fails the whole sample, as the places after it would be unknown.
            if (!helpers[k].sample) {
                taken.sample = Failure{helpers[k].sample.reason()};
                break;
            }
            walked.push_back(std::move(*helpers[k].sample));
        }
        if (taken.sample)
            taken.sample = reads::joined(parts, std::move(walked));
    }
    m_sample.give(std::move(taken), g_sampleHold, m_stop);
    // Called after the sample is handed over, so take() can find it. It must not destroy the
    // sampler, whose destructor joins this thread.
    if (m_whenDone && !m_stop)
        m_whenDone();
    // The helper threads use this function's locals, so it cannot return before they end.
    for (Helper &helper : helpers) {
        if (helper.thread.joinable())
            helper.thread.join();
    }
}

void OrderSampler::hold() { g_sampleHold.hold(); }

void OrderSampler::release() { g_sampleHold.release(); }

std::vector<QVariant> OrderSampler::spreadKeys()
{
    const std::lock_guard lock(m_mutex);
    return m_spread;
}

} // namespace store
