#include "store/KeySeeks.h"

#include "store/Connection.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/Errors.h"
#include "store/ServerConnection.h"
#include "store/ServerResult.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace store::reads {

namespace {

HandOverHold g_hold;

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

Statement KeySeek::estimate() const
{
    return {u"select cast(reltuples as bigint) from pg_class where oid = to_regclass(?)"_s, {table}};
}

Statement KeySeek::keyFrom(const QVariant &first) const
{
    return {u"select %1 from %2%3 order by %1 limit 1"_s.arg(key.join(u", "_s), table, selected(u"%1 >= ?"_s.arg(key.first()))),
            where.values + QVariantList{first}};
}

Statement KeySeek::countBetween(const QVariantList *from, const QVariantList &to, qint64 most) const
{
    // At most MOST rows along the key from FROM on, and of those the ones before TO: the rows
    // are read in the key's order by the index and only tested against TO, which the server
    // does not take as a bound of the index as well.
    QStringList read, before;
    for (const QString &column : key) {
        read << column;
        before << u"counted."_s + column;
    }
    const QStringList marks(key.size(), u"?"_s);
    QVariantList values = where.values;
    if (from)
        values << *from;
    values << QVariant::fromValue(most) << to;
    return {u"select count(*) from (select %1 from %2%3 order by %1 limit ?) as counted where (%4) < (%5)"_s.arg(
                read.join(u", "_s), table, selected(from ? fromKey(key) : QString()), before.join(u", "_s), marks.join(u", "_s)),
            values};
}

Statement KeySeek::countFrom(const QVariantList &from, qint64 most) const
{
    return {u"select count(*) from (select 1 from %1%2 limit ?) as onward"_s.arg(table, selected(fromKey(key))),
            where.values + from + QVariantList{QVariant::fromValue(most)}};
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

namespace {

// The walk of SEEK on DATABASE. WITHFIRST: the first row is an anchor too (where a part begins).
Result<KeySample> walkOf(const QSqlDatabase &database, const KeySeek &seek, bool withFirst)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    KeySample sample;
    const int width = int(seek.key.size());
    const auto keysOf = [&](const Statement &statement, qint64 place, qint64 step) -> Result<> {
        if (auto ran = run(query, statement); !ran)
            return ran;
        while (query.next()) {
            QVariantList key;
            key.reserve(width);
            for (int i = 0; i < width; ++i)
                key << query.value(i);
            sample.anchors.push_back(KeyAnchor{place, std::move(key)});
            place += step;
        }
        if (query.lastError().isValid())
            return Failure{reasonOf(query.lastError())};
        query.finish();
        return {};
    };
    if (withFirst) {
        KeySeek keys = seek;
        keys.shown = seek.key.join(u", "_s);
        Statement first = keys.top();
        first.sql += u" limit 1"_s;
        if (auto read = keysOf(first, 0, 0); !read)
            return Failure{read.reason()};
        if (sample.anchors.empty())
            return sample; // an empty part
    }
    if (auto walked = keysOf(seek.walk(), kAnchorEvery, kAnchorEvery); !walked)
        return Failure{walked.reason()};
    // The count: the rows from the last anchor on (at most kAnchorEvery), after its place.
    if (sample.anchors.empty()) {
        const auto count = countOf(database, seek.count());
        if (!count)
            return Failure{count.reason()};
        sample.count = *count;
        return sample;
    }
    const Statement from = seek.from(sample.anchors.back().key);
    const auto rest = countOf(database, {u"select count(*) from (%1) as rest"_s.arg(from.sql), from.values});
    if (!rest)
        return Failure{rest.reason()};
    sample.count = sample.anchors.back().place + *rest;
    return sample;
}

} // namespace

Result<KeySample> sampleKeys(const QSqlDatabase &database, const KeySeek &seek) { return walkOf(database, seek, false); }

namespace {

// The bounds of the statistics' histogram of SEEK's first key column, in order; none where the
// server has no histogram of it (a table never analysed, a column of few values).
QStringList boundsOf(const QSqlDatabase &database, const KeySeek &seek)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const Statement bounds{u"select b from pg_stats, unnest(cast(cast(histogram_bounds as text) as text[])) with ordinality "
                           "as h(b, n) where schemaname = current_schema() and tablename = lower(?) and attname = lower(?) "
                           "order by n"_s,
                           {seek.table, seek.key.first()}};
    QStringList found;
    if (run(query, bounds)) {
        while (query.next())
            found << query.value(0).toString();
    }
    return found;
}

} // namespace

QStringList statisticsBounds(const QSqlDatabase &database, const KeySeek &seek)
{
    if (seek.key.isEmpty())
        return {};
    // The statistics' bounds divide the column's rows into buckets of about the same count. They
    // are read once a run for each table: where they split the walk changes only how evenly its
    // threads share it, never what it finds (and where a place is first estimated, never
    // which rows are shown together).
    static std::mutex knownMutex;
    static QHash<QString, QStringList> known;
    const QString asked = dialect().connectionTarget() + u'/' + seek.table + u'/' + seek.key.first();
    {
        const std::lock_guard lock(knownMutex);
        if (const auto at = known.constFind(asked); at != known.constEnd())
            return *at;
    }
    QStringList found = boundsOf(database, seek);
    const std::lock_guard lock(knownMutex);
    known.insert(asked, found);
    return found;
}

std::vector<KeySeek> partsOf(const QSqlDatabase &database, const KeySeek &seek, int most)
{
    if (most <= 1 || seek.key.isEmpty())
        return {seek};
    const QStringList found = statisticsBounds(database, seek);
    if (found.size() < 2 * most)
        return {seek};
    std::vector<KeySeek> parts;
    QVariant from;
    for (int k = 1; k <= most; ++k) {
        const QVariant to = k < most ? QVariant(found.at(qsizetype(found.size()) * k / most)) : QVariant();
        KeySeek part = seek;
        QStringList tests;
        if (!part.where.sql.isEmpty())
            tests << u"(%1)"_s.arg(part.where.sql);
        if (from.isValid()) {
            tests << u"%1 >= ?"_s.arg(seek.key.first());
            part.where.values << from;
        }
        if (to.isValid()) {
            tests << u"%1 < ?"_s.arg(seek.key.first());
            part.where.values << to;
        }
        part.where.sql = tests.join(u" and "_s);
        parts.push_back(std::move(part));
        from = to;
    }
    return parts;
}

std::unique_ptr<KeyWalker> KeyWalker::start(std::vector<KeySeek> parts, std::function<void()> whenDone)
{
    std::unique_ptr<KeyWalker> walker(new KeyWalker);
    walker->m_parts = std::move(parts);
    walker->m_whenDone = std::move(whenDone);
    const size_t count = walker->m_parts.size();
    walker->m_samples.resize(count);
    walker->m_cancels.resize(count);
    walker->m_left = count;
    try {
        for (size_t part = 0; part < count; ++part)
            walker->m_threads.emplace_back(&KeyWalker::run, walker.get(), part);
    } catch (const std::system_error &) {
        return nullptr; // the threads started stop with it
    }
    return walker;
}

KeyWalker::~KeyWalker()
{
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &cancel : m_cancels) {
            if (cancel)
                cancel();
        }
    }
    g_hold.wake();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void KeyWalker::run(size_t part)
{
    Result<KeySample> sample = Failure{u"The rows' count was not finished."_s};
    const QString name = u"velmora-key-walk-%1-%2"_s.arg(quintptr(this), 0, 16).arg(part);
    {
        // The run's server, as the caller's connections reach it (set before any window opens).
        if (auto opened = m_stop ? Result<>(Failure{QString()}) : openServerConnection(name, server()); !opened) {
            sample = Failure{opened.reason()};
        } else {
            QSqlDatabase database = QSqlDatabase::database(name, false);
            {
                const ServerCancel cancel(database.driver());
                {
                    const std::lock_guard lock(m_mutex);
                    m_cancels[part] = [&cancel] { cancel.cancel(); };
                }
                // One snapshot for the walk and its count.
                QSqlQuery snapshot(database);
                if (!m_stop && snapshot.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s)) {
                    sample = walkOf(database, m_parts[part], part > 0);
                    (void)snapshot.exec(u"COMMIT"_s);
                }
                const std::lock_guard lock(m_mutex);
                m_cancels[part] = {};
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    {
        const std::lock_guard lock(m_mutex);
        m_samples[part] = std::move(sample);
        if (--m_left > 0)
            return; // the last part to end hands the whole over
    }
    Result<KeySample> whole = [&] {
        const std::lock_guard lock(m_mutex);
        return joined();
    }();
    m_sample.give(std::move(whole), g_hold, m_stop);
    if (m_whenDone && !m_stop)
        m_whenDone();
}

Result<KeySample> KeyWalker::joined()
{
    KeySample whole;
    for (auto &part : m_samples) {
        if (!part || !*part)
            return part ? Failure{part->reason()} : Failure{u"The rows' count was not finished."_s};
        for (KeyAnchor &anchor : (*part)->anchors) {
            anchor.place += whole.count;
            whole.anchors.push_back(std::move(anchor));
        }
        whole.count += (*part)->count;
    }
    return whole;
}

void KeyWalker::hold() { g_hold.hold(); }

void KeyWalker::release() { g_hold.release(); }

} // namespace store::reads
