#include "store/ListingWorker.h"

#include "store/Database.h"
#include "store/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// hold(): the workers pause before listing more than this many ids (-1: not held).
std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
qint64 g_holdAt = -1;
int g_held = 0;
std::atomic<int> g_running{0};

} // namespace

std::unique_ptr<ListingWorker> ListingWorker::start(QString file, QString sql, QVariantList values, qint64 after)
{
    std::unique_ptr<ListingWorker> worker(new ListingWorker);
    worker->m_file = std::move(file);
    worker->m_sql = std::move(sql);
    worker->m_values = std::move(values);
    worker->m_after = after;
    ++g_running;
    try {
        worker->m_thread = std::thread(&ListingWorker::run, worker.get());
    } catch (const std::system_error &) {
        --g_running;
        return nullptr;
    }
    return worker;
}

ListingWorker::~ListingWorker() { finish(); }

void ListingWorker::fail(const SqliteFile &file, bool atOpen)
{
    {
        const std::lock_guard lock(m_mutex);
        m_failed = true;
        m_couldNotOpen = atOpen;
        m_code = file.errorCode();
        m_message = file.errorMessage();
    }
    m_changed.notify_all();
}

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
        if (!listSlice(file, most, slice)) {
            // SQLite opens the file at the first read: a file its own connection cannot open
            // is listed on the caller's connection instead.
            fail(file, own == 0 && (file.errorCode() & 0xff) == SQLITE_CANTOPEN);
            break;
        }
        own += qint64(slice.size());
        if (!slice.empty())
            m_after = slice.back();
        const bool end = qint64(slice.size()) < most;
        {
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
    const auto ready = [&] { return qint64(m_listed.size()) >= more || m_ended || m_failed || m_held; };
    if (waitMs < 0)
        m_changed.wait(lock, ready);
    else if (waitMs > 0)
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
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

} // namespace store
