#include "store/Paging.h"

#include "store/Engine.h"
#include "store/Indexes.h"
#include "store/Kinds.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Binds VALUES to STATEMENT's placeholders from FIRST on, as Qt's driver would; SQLite's result
// code. Touches nothing but the statement, so a worker thread may use it.
int bindValues(sqlite3_stmt *statement, const QVariantList &values, int first)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const int index = first + i;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(statement, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(statement, index, value.toDouble()); break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// A prepared SQLite statement, finalised (and its read let go) on every path.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const QString &sql)
        : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            m_failure = Failure{reasonOf(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)))};
    }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    std::optional<Failure> failure() const { return m_failure; }
    sqlite3_stmt *get() const { return m_statement; }

    // Binds VALUES in placeholder order, as Qt's driver would.
    Result<> bind(const QVariantList &values)
    {
        if (const int rc = bindValues(m_statement, values, 1); rc != SQLITE_OK)
            return Failure{reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(m_db)))};
        return {};
    }

    QStringList columnNames() const
    {
        QStringList names;
        for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
            names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
        return names;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    std::optional<Failure> m_failure;
};

// "select <shown> from <table> [where <where>] [order by <order>]"; anything else (a join, a
// grouping, a sub-select, an aggregate, distinct rows) is read by position.
const QRegularExpression kOneTable(
    uR"(^\s*select\s+(?<shown>.+?)\s+from\s+(?<table>[A-Za-z_][A-Za-z0-9_]*)(?:\s+where\s+(?<where>.+?))?)"
    uR"((?:\s+order\s+by\s+(?<order>[A-Za-z0-9_,\s]+?))?\s*;?\s*$)"_s,
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kNotPlain(uR"(\(|\bdistinct\b|\bselect\b)"_s, QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kNotPlainWhere(
    uR"(\b(select|group|having|limit|offset|union|intersect|except|window|order)\b)"_s,
    QRegularExpression::CaseInsensitiveOption);

// Runs SQL with VALUES and reads the first column of every row as an id.
Result<std::vector<qint64>> listIds(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    std::vector<qint64> ids;
    if (sqlite3 *db = sqliteHandleOf(database)) {
        RawStatement statement(db, sql);
        if (auto failed = statement.failure())
            return *failed;
        if (auto bound = statement.bind(values); !bound)
            return Failure{bound.reason()};
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(statement.get(), 0));
        if (rc != SQLITE_DONE)
            return Failure{reasonOf(rc, QString::fromUtf8(sqlite3_errmsg(db)))};
        return ids;
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, {sql, values}); !ran)
        return Failure{ran.reason()};
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return ids;
}

Result<qint64> countOf(const QSqlDatabase &database, const Statement &statement)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    if (!query.next())
        return Failure{query.lastError().isValid() ? reasonOf(query.lastError()) : u"The rows could not be counted."_s};
    return query.value(0).toLongLong();
}

// The column names of STATEMENT, read from it prepared but not run.
Result<QStringList> columnsOf(const QSqlDatabase &database, const Statement &statement)
{
    if (sqlite3 *db = sqliteHandleOf(database)) {
        RawStatement prepared(db, statement.sql);
        if (auto failed = prepared.failure())
            return *failed;
        return prepared.columnNames();
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << canonicalColumn(record.fieldName(i));
    return names;
}

// SQL's parts when it is a plain one-table select that can be read by row id or reordered.
std::optional<QRegularExpressionMatch> plainOneTable(const QString &sql)
{
    auto match = kOneTable.match(sql);
    if (!match.hasMatch() || match.captured(u"shown"_s).contains(kNotPlain) ||
        withoutNarrowings(match.captured(u"where"_s)).contains(kNotPlainWhere))
        return std::nullopt;
    return match;
}

// STATEMENT in an order that holds from one page's read to the next. A server's rows come
// back in no promised order, and rows that tie in the statement's order may change places
// between two reads; its row identity breaks the ties (the order the rows were stored in).
QString positionedSql(const QString &sql)
{
    if (engine() != Engine::PostgreSQL)
        return sql;
    const auto plain = plainOneTable(sql);
    if (!plain)
        return sql;
    const QRegularExpressionMatch &match = *plain;
    QString ordered = u"select %1 from %2"_s.arg(match.captured(u"shown"_s), match.captured(u"table"_s));
    if (const QString where = match.captured(u"where"_s); !where.isEmpty())
        ordered += u" where "_s + where;
    const QString order = match.captured(u"order"_s).trimmed();
    return ordered + u" order by "_s + (order.isEmpty() ? QString() : order + u", "_s) + sql::rowId();
}

// Ids listed when a later listing opens: the first pages' (a page of a report shows some 40 rows).
constexpr qint64 kFirstIds = 256;

// A model index holds an int: a result longer than that is shown to its first 2^31 - 1 rows.
int clampCount(qint64 count) { return int(std::min<qint64>(count, std::numeric_limits<int>::max())); }

} // namespace

// A listing of row ids on a thread of its own. It reads through a connection of its own that
// only reads the file, one slice at a time, each a read that ends before the next begins, so
// the write-ahead log can restart between them. It uses nothing of Qt's SQL nor of the caller's
// (no store::reasonOf either: the damage of the file is noted on the caller's thread), and
// hands what it listed over under its mutex.
struct PagedQuery::Worker {
    // Set before the thread starts; then only the thread reads them.
    QByteArray file;
    QByteArray sql; // "... and rowid > ? order by rowid limit ?" after the statement's values
    QVariantList values;
    qint64 after = 0; // the last id listed before it started

    std::mutex mutex;
    std::condition_variable changed;
    // Under the mutex: what the thread has listed and the caller not yet taken, and how it went.
    std::vector<qint64> listed;
    bool ended = false;  // every id is listed
    bool failed = false; // it stopped on an error
    bool couldNotOpen = false;
    int code = SQLITE_OK;
    std::string message;
    bool held = false; // paused by holdListing()

    std::atomic<bool> stop{false};
    std::thread thread;

    ~Worker() { finish(); }
    void run();
    // Asks the thread to stop and waits for it.
    void finish();

private:
    // Lists up to MOST ids after AFTER into SLICE; SQLite's result code (SQLITE_DONE: listed).
    int listSlice(sqlite3 *db, qint64 most, std::vector<qint64> &slice) const;
    void fail(int rc, const char *text, bool atOpen);
    // Pauses while holdListing() holds the workers at OWN ids; how many it may list next.
    qint64 mayList(qint64 own);
};

namespace {
// holdListing(): the workers pause before listing more than this many ids (-1: not held).
std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
qint64 g_holdAt = -1;
int g_held = 0;
std::atomic<int> g_running{0};

constexpr qint64 kWorkerSlice = PagedQuery::kListSlice;
// The most the preview's listMore() waits for the worker between two events, in milliseconds.
constexpr int kTakeWaitMs = 5;
} // namespace

void PagedQuery::Worker::fail(int rc, const char *text, bool atOpen)
{
    {
        const std::lock_guard lock(mutex);
        failed = true;
        couldNotOpen = atOpen;
        code = rc;
        message = text ? text : sqlite3_errstr(rc);
    }
    changed.notify_all();
}

qint64 PagedQuery::Worker::mayList(qint64 own)
{
    std::unique_lock hold(g_holdMutex);
    if (g_holdAt >= 0 && own >= g_holdAt && !stop) {
        const auto setHeld = [this](bool now) {
            {
                const std::lock_guard lock(mutex);
                held = now;
            }
            changed.notify_all();
        };
        setHeld(true);
        ++g_held;
        g_holdChanged.wait(hold, [&] { return stop || g_holdAt < 0 || own < g_holdAt; });
        --g_held;
        setHeld(false);
    }
    return g_holdAt >= 0 ? std::min(kWorkerSlice, g_holdAt - own) : kWorkerSlice;
}

int PagedQuery::Worker::listSlice(sqlite3 *db, qint64 most, std::vector<qint64> &slice) const
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = bindValues(statement, values, 1);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(statement, int(values.size()) + 1, after);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(statement, int(values.size()) + 2, most);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            slice.push_back(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement); // the read ends here
    return rc;
}

void PagedQuery::Worker::run()
{
    sqlite3 *db = nullptr;
    if (const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr); rc != SQLITE_OK) {
        fail(rc, db ? sqlite3_errmsg(db) : nullptr, true);
        sqlite3_close(db);
        --g_running;
        return;
    }
    sqlite3_busy_timeout(db, Connection::kBusyWaitMs);
    // The listing passes over each page once: a small cache keeps the tree's upper pages, and
    // the memory the listing takes stays that of its ids.
    sqlite3_exec(db, "PRAGMA cache_size=64", nullptr, nullptr, nullptr);
    qint64 own = 0;
    std::vector<qint64> slice;
    slice.reserve(size_t(kWorkerSlice));
    while (!stop) {
        const qint64 most = mayList(own);
        if (stop)
            break;
        slice.clear();
        if (const int rc = listSlice(db, most, slice); rc != SQLITE_DONE) {
            // SQLite opens the file at the first read: a file its own connection cannot open
            // is listed on the caller's connection instead.
            fail(rc, sqlite3_errmsg(db), own == 0 && (rc & 0xff) == SQLITE_CANTOPEN);
            break;
        }
        own += qint64(slice.size());
        if (!slice.empty())
            after = slice.back();
        const bool end = qint64(slice.size()) < most;
        {
            const std::lock_guard lock(mutex);
            listed.insert(listed.end(), slice.begin(), slice.end());
            ended = end;
        }
        changed.notify_all();
        if (end)
            break;
    }
    sqlite3_close(db);
    --g_running;
}

void PagedQuery::Worker::finish()
{
    stop = true;
    {
        const std::lock_guard hold(g_holdMutex);
        g_holdChanged.notify_all();
    }
    if (thread.joinable())
        thread.join();
}

void PagedQuery::holdListing(qint64 ids)
{
    const std::lock_guard hold(g_holdMutex);
    g_holdAt = std::max<qint64>(ids, 0);
    g_holdChanged.notify_all();
}

void PagedQuery::releaseListing()
{
    const std::lock_guard hold(g_holdMutex);
    g_holdAt = -1;
    g_holdChanged.notify_all();
}

int PagedQuery::heldWorkers()
{
    const std::lock_guard hold(g_holdMutex);
    return g_held;
}

int PagedQuery::runningWorkers() { return g_running; }

PagedQuery::PagedQuery() = default;
PagedQuery::PagedQuery(QSqlDatabase database, Statement statement, Listing listing)
    : m_database(std::move(database))
    , m_statement(std::move(statement))
    , m_listWhen(listing)
{
}
PagedQuery::~PagedQuery() = default;
PagedQuery::PagedQuery(PagedQuery &&) noexcept = default;
PagedQuery &PagedQuery::operator=(PagedQuery &&) noexcept = default;

Result<> PagedQuery::open()
{
    m_worker.reset();
    m_workerFailure.reset();
    m_columns.clear();
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_listedAll = true;
    m_count = 0;
    auto columns = columnsOf(m_database, m_statement);
    if (!columns)
        return Failure{columns.reason()};

    // A server has no row ids to read by: it reads every statement by position.
    const auto plain = engine() == Engine::SQLite ? plainOneTable(m_statement.sql) : std::nullopt;
    if (!plain) {
        m_columns = *columns;
        return openByPosition();
    }
    const QRegularExpressionMatch &match = *plain;
    m_table = match.captured(u"table"_s);
    m_shown = match.captured(u"shown"_s);
    m_where = match.captured(u"where"_s);
    // Rows that tie in the statement's order keep the order they were stored in, whatever plan
    // the database chooses, so every read and both engines show them alike.
    m_order = match.captured(u"order"_s).trimmed();
    m_order = m_order.isEmpty() ? u"rowid"_s : m_order + u", rowid"_s;

    if (m_where.isEmpty()) {
        // The whole table: its count, and ids by position along the order (an index serves both).
        const auto count = countOf(m_database, {u"select count(*) from %1"_s.arg(m_table), {}});
        if (!count) {
            // A view or a table without row ids: read it by position instead.
            m_columns = *columns;
            return openByPosition();
        }
        m_mode = Mode::WholeTable;
        m_count = clampCount(*count);
    } else if (m_listWhen != Listing::AtOpen && match.captured(u"order"_s).trimmed().isEmpty()) {
        // The ids of the first pages now (which also proves the table has row ids); the rest
        // on the worker while the rows are counted as the database counts them.
        m_mode = Mode::ListedIds;
        m_listedAll = false;
        const auto first = listAfter(kFirstIds);
        if (first && !m_listedAll && m_listWhen == Listing::OnWorker)
            startWorker();
        const auto count = !first || m_listedAll ? Result<qint64>(qint64(m_count)) :
            countOf(m_database, {u"select count(*) from %1 where %2"_s.arg(m_table, m_where), m_statement.values});
        if (!first || !count) {
            // A view or a table without row ids: read it by position instead.
            m_worker.reset();
            m_ids.clear();
            m_listedAll = true;
            m_columns = *columns;
            return openByPosition();
        }
        if (!m_listedAll) {
            m_count = clampCount(*count);
            m_ids.reserve(size_t(m_count) + size_t(kFirstIds));
        }
    } else {
        auto ids = listIds(m_database, u"select rowid from %1 where %2 order by %3"_s.arg(m_table, m_where, m_order),
                           m_statement.values);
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

Result<> PagedQuery::openByPosition()
{
    m_mode = Mode::ByPosition;
    m_positioned = positionedSql(m_statement.sql);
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
    sqlite3 *db = sqliteHandleOf(m_database);
    const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!file || !*file || m_ids.empty())
        return; // a database in memory: listed here, a slice at a time
    auto worker = std::make_unique<Worker>();
    worker->file = file;
    worker->sql = u"select rowid from %1 where (%2) and rowid > ? order by rowid limit ?"_s.arg(m_table, m_where).toUtf8();
    worker->values = m_statement.values;
    worker->after = m_ids.back();
    ++g_running;
    try {
        worker->thread = std::thread(&Worker::run, worker.get());
    } catch (const std::system_error &) {
        --g_running;
        return; // no thread to be had: listed here
    }
    m_worker = std::move(worker);
}

void PagedQuery::takeListed(qint64 more, int waitMs) const
{
    Worker &worker = *m_worker;
    std::vector<qint64> listed;
    bool ended = false, failed = false, couldNotOpen = false;
    int code = SQLITE_OK;
    QString message;
    {
        std::unique_lock lock(worker.mutex);
        const auto ready = [&] {
            return qint64(worker.listed.size()) >= more || worker.ended || worker.failed || worker.held;
        };
        if (waitMs < 0)
            worker.changed.wait(lock, ready);
        else if (waitMs > 0)
            worker.changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
        listed.swap(worker.listed);
        ended = worker.ended;
        failed = worker.failed;
        couldNotOpen = worker.couldNotOpen;
        code = worker.code;
        message = QString::fromStdString(worker.message);
    }
    m_ids.insert(m_ids.end(), listed.begin(), listed.end());
    if (ended) {
        endWorker();
        m_listedAll = true;
        m_ids.shrink_to_fit();
        m_count = clampCount(qint64(m_ids.size()));
    } else if (failed) {
        // Said by the next listMore(), here on the caller's thread (where damage is noted).
        // A file the worker could not open is listed here instead, with nothing to say.
        if (!couldNotOpen)
            m_workerFailure = Failure{reasonOf(code, message)};
        endWorker();
    }
}

void PagedQuery::endWorker() const
{
    if (!m_worker)
        return;
    m_worker->finish();
    m_worker.reset();
}

void PagedQuery::stopListing() { stopWorker(); }

void PagedQuery::stopWorker() const
{
    if (!m_worker)
        return;
    m_worker->finish();
    takeListed(0, 0); // what it listed before it stopped
    endWorker();
}

Result<> PagedQuery::listMore(int most)
{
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
    QString sql = u"select rowid from %1 where (%2)"_s.arg(m_table, m_where);
    QVariantList values = m_statement.values;
    if (!m_ids.empty()) {
        sql += u" and rowid > ?"_s;
        values << QVariant::fromValue(m_ids.back());
    }
    values << QVariant::fromValue(most);
    auto ids = listIds(m_database, sql + u" order by rowid limit ?"_s, values);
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
            if (fromEnd < ahead) {
                QVariantList values = m_statement.values;
                values << count << QVariant::fromValue(qint64(m_count) - end);
                auto ids = listIds(m_database,
                                   u"select rowid from %1 where (%2) order by rowid desc limit ? offset ?"_s.arg(m_table, m_where),
                                   values);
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
    return listIds(m_database, u"select rowid from %1 order by %2 limit ? offset ?"_s.arg(m_table, m_order),
                   {count, first});
}

Result<QList<QVariantList>> PagedQuery::rowsWithIds(const std::vector<qint64> &ids) const
{
    QList<QVariantList> rows;
    if (ids.empty())
        return rows;
    QStringList marks(qsizetype(ids.size()), u"?"_s);
    QVariantList values;
    values.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        values << id;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const Statement statement{
        u"select rowid, %1 from %2 where rowid in (%3)"_s.arg(m_shown, m_table, marks.join(u", "_s)), values};
    if (auto ran = run(query, statement); !ran)
        return Failure{ran.reason()};
    const int width = int(m_columns.size());
    QHash<qint64, QVariantList> byId;
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i + 1);
        byId.insert(query.value(0).toLongLong(), std::move(row));
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    query.finish();
    for (const qint64 id : ids)
        rows << byId.value(id, QVariantList(width));
    return rows;
}

Result<QList<QVariantList>> PagedQuery::read(int first, int count) const
{
    first = std::max(first, 0);
    count = std::min(count, m_count - first);
    if (count <= 0)
        return QList<QVariantList>{};
    if (m_mode != Mode::ByPosition) {
        auto ids = idsAt(first, count);
        if (!ids)
            return Failure{ids.reason()};
        return rowsWithIds(*ids);
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    QVariantList values = m_statement.values;
    values << count << first;
    if (auto ran = run(query, {u"select * from (%1) as paged limit ? offset ?"_s.arg(m_positioned), values}); !ran)
        return Failure{ran.reason()};
    QList<QVariantList> rows;
    const int width = int(m_columns.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << query.value(i);
        rows << row;
    }
    if (query.lastError().isValid())
        return Failure{reasonOf(query.lastError())};
    return rows;
}

} // namespace store
