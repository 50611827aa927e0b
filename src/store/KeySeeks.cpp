#include "store/KeySeeks.h"

#include "store/Connection.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/Errors.h"
#include "store/ServerConnection.h"
#include "store/ServerResult.h"

#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace store::reads {

namespace {

std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_held = false;

// "(k1, k2) >= (?, ?)": the rows from AT on, compared as the key's columns compare (their own
// collation, which the key's index holds).
QString fromKey(const QStringList &key)
{
    const QStringList marks(key.size(), u"?"_s);
    return u"(%1) >= (%2)"_s.arg(key.join(u", "_s), marks.join(u", "_s));
}

} // namespace

QString KeySeek::orderBy(bool reverse) const
{
    if (!reverse)
        return key.join(u", "_s);
    QStringList terms;
    for (const QString &column : key)
        terms << column + u" desc"_s;
    return terms.join(u", "_s);
}

QString KeySeek::selected(const QString &more) const
{
    QStringList tests;
    if (!where.sql.isEmpty())
        tests << u"(%1)"_s.arg(where.sql);
    if (!more.isEmpty())
        tests << more;
    return tests.isEmpty() ? QString() : u" where "_s + tests.join(u" and "_s);
}

Statement KeySeek::top() const
{
    return {u"select %1 from %2%3 order by %4"_s.arg(shown, table, selected({}), orderBy(false)), where.values};
}

Statement KeySeek::from(const QVariantList &at) const
{
    return {u"select %1 from %2%3 order by %4"_s.arg(shown, table, selected(fromKey(key)), orderBy(false)),
            where.values + at};
}

Statement KeySeek::fromEnd() const
{
    return {u"select %1 from %2%3 order by %4"_s.arg(shown, table, selected({}), orderBy(true)), where.values};
}

Statement KeySeek::countUpTo(qint64 most) const
{
    return {u"select count(*) from (select 1 from %1%2 limit ?) as few"_s.arg(table, selected({})),
            where.values + QVariantList{QVariant::fromValue(most)}};
}

Statement KeySeek::count() const { return {u"select count(*) from %1%2"_s.arg(table, selected({})), where.values}; }

// Step by step along the key's index, each step a seek past the last key found that passes over
// kAnchorEvery entries (and reads a row's other columns only where the condition needs them),
// all of it in one statement on the server.
Statement KeySeek::walk() const
{
    QStringList next, tied;
    for (const QString &column : key) {
        next << u"ahead."_s + column;
        tied << u"%1.%2"_s.arg(table, column);
    }
    QStringList previous;
    for (const QString &column : key)
        previous << u"walked."_s + column;
    const QString columns = key.join(u", "_s);
    const QString step = u"(%1) >= (%2)"_s.arg(tied.join(u", "_s), previous.join(u", "_s));
    const QString skip = QString::number(kAnchorEvery);
    return {u"with recursive walked(%1, step) as ("
            "(select %1, 1 from %2%3 order by %4 offset %5 limit 1) "
            "union all "
            "(select %6, walked.step + 1 from walked, lateral (select %1 from %2%7 order by %4 offset %5 limit 1) as ahead)"
            ") select %1 from walked order by step"_s.arg(columns, table, selected({}), orderBy(false), skip,
                                                          next.join(u", "_s), selected(step)),
            where.values + where.values};
}

Select asRead(const QSqlDatabase &database, const Select &select)
{
    Select ordered = select;
    const Dialect &dialect = store::dialect();
    if (const QStringList key = dialect.pagesByRowId() ? QStringList() : dialect.seekKey(database, select); !key.isEmpty()) {
        ordered.order = key.join(u", "_s);
        return ordered;
    }
    const QString order = select.order.trimmed();
    ordered.order = (order.isEmpty() ? QString() : order + u", "_s) + dialect.rowId();
    return ordered;
}

Result<KeySample> sampleKeys(const QSqlDatabase &database, const KeySeek &seek)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // One snapshot for both statements; where a transaction is open already, read within it.
    const bool ownSnapshot = query.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s);
    const auto finished = [&] {
        if (ownSnapshot)
            (void)query.exec(u"COMMIT"_s);
    };
    KeySample sample;
    const int width = int(seek.key.size());
    auto walked = run(query, seek.walk());
    if (walked) {
        while (query.next()) {
            QVariantList key;
            key.reserve(width);
            for (int i = 0; i < width; ++i)
                key << query.value(i);
            sample.anchors.push_back(std::move(key));
        }
        if (query.lastError().isValid())
            walked = Failure{reasonOf(query.lastError())};
    }
    query.finish();
    // The count: the rows from the last anchor on (fewer than kAnchorEvery + 1), after its place.
    const qint64 lastPlace = qint64(sample.anchors.size()) * kAnchorEvery;
    Result<qint64> count = qint64(0);
    if (walked) {
        if (sample.anchors.empty()) {
            count = countOf(database, seek.count());
        } else {
            const Statement from = seek.from(sample.anchors.back());
            count = countOf(database, {u"select count(*) from (%1) as rest"_s.arg(from.sql), from.values});
        }
    }
    finished();
    if (!walked)
        return Failure{walked.reason()};
    if (!count)
        return Failure{count.reason()};
    sample.count = lastPlace + *count;
    return sample;
}

std::unique_ptr<KeyWalker> KeyWalker::start(KeySeek seek, std::function<void()> whenDone)
{
    std::unique_ptr<KeyWalker> walker(new KeyWalker);
    walker->m_seek = std::move(seek);
    walker->m_whenDone = std::move(whenDone);
    try {
        walker->m_thread = std::thread(&KeyWalker::run, walker.get());
    } catch (const std::system_error &) {
        return nullptr;
    }
    return walker;
}

KeyWalker::~KeyWalker()
{
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        if (m_cancel)
            m_cancel();
    }
    {
        const std::lock_guard hold(g_holdMutex);
        g_holdChanged.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void KeyWalker::run()
{
    Result<KeySample> sample = Failure{u"The rows' count was not finished."_s};
    const QString name = u"velmora-key-walk-%1"_s.arg(quintptr(this), 0, 16);
    {
        // The run's server, as the caller's connections reach it (set before any window opens).
        if (auto opened = openServerConnection(name, server()); !opened) {
            sample = Failure{opened.reason()};
        } else {
            QSqlDatabase database = QSqlDatabase::database(name, false);
            {
                const ServerCancel cancel(database.driver());
                {
                    const std::lock_guard lock(m_mutex);
                    m_cancel = [&cancel] { cancel.cancel(); };
                }
                if (!m_stop)
                    sample = sampleKeys(database, m_seek);
                const std::lock_guard lock(m_mutex);
                m_cancel = {};
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    {
        std::unique_lock hold(g_holdMutex);
        if (g_held && !m_stop) {
            {
                const std::lock_guard lock(m_mutex);
                m_held = true;
            }
            m_changed.notify_all();
            g_holdChanged.wait(hold, [&] { return m_stop || !g_held; });
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_taken = std::move(sample);
    }
    m_changed.notify_all();
    if (m_whenDone && !m_stop)
        m_whenDone();
}

std::optional<Result<KeySample>> KeyWalker::take(int waitMs)
{
    std::unique_lock lock(m_mutex);
    const auto ready = [&] { return m_taken.has_value() || m_held; };
    if (waitMs < 0)
        m_changed.wait(lock, ready);
    else if (waitMs > 0)
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
    return m_taken;
}

bool KeyWalker::isHeld()
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

void KeyWalker::hold()
{
    const std::lock_guard hold(g_holdMutex);
    g_held = true;
}

void KeyWalker::release()
{
    const std::lock_guard hold(g_holdMutex);
    g_held = false;
    g_holdChanged.notify_all();
}

} // namespace store::reads
