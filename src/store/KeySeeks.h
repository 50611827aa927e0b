#pragma once
// The reads by key of an engine without row ids to read by (a server; store/Paging.h): a select
// over one table, with or without a condition, in the order of its kind's unique key, the
// select's order column first (store::Dialect::seekKey()). The key's index holds that order and
// a row keeps its place in it when another of its columns changes, so a read seeks to a known
// row's key and steps over at most reads::kAnchorEvery rows from there, as the file's reads by
// key do: a walk finds the key of the row at every kAnchorEvery-th place and the count (one
// recursive statement on the server for each part of the key's range, the parts on threads of
// their own at once); pages near the top are read from the top, near the end from the end.

#include "store/Database.h"
#include "store/HandOver.h"
#include "store/RowReads.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace store::reads {

struct KeySeek {
    QString table;
    QStringList key;  // the order read by: the unique key's columns, the order column first
    QString shown;    // the select's columns
    Statement where;  // without "where"; empty for none

    // The select with its rows in the key's order (or the very opposite), COUNT rows from place
    // OFFSET on: from the top, from the row whose key is AT on, or from the end (in reverse).
    Statement top() const;
    Statement from(const QVariantList &at) const;
    Statement fromEnd() const;
    // How many rows there are, at most MOST of them (a short table's count), and all of them.
    Statement countUpTo(qint64 most) const;
    Statement count() const;
    // The server's own estimate of the table's rows (as its statistics last found them).
    Statement estimate() const;
    // The key of the row at every kAnchorEvery-th place (counted from 0), the first one not.
    Statement walk() const;
    // For places estimated before the walk (store/Paging.h): the key of the first row whose
    // first key column is FIRST or after it; how many rows (at most MOST) lie from the row whose
    // key is FROM on (null: from the top) and before the row whose key is TO (of the first MOST
    // rows from there), or from FROM on.
    Statement keyFrom(const QVariant &first) const;
    Statement countBetween(const QVariantList *from, const QVariantList &to, qint64 most) const;
    Statement countFrom(const QVariantList &from, qint64 most) const;

private:
    QString orderBy(bool reverse) const;
    QString selected(const QString &more) const;
};

// SELECT in the order its pages are read in, rows that tie included: where it is read by key,
// the key's order; otherwise its own order, ties in the order the rows were stored in (the row
// id, or a server's row identity).
Select asRead(const QSqlDatabase &database, const Select &select);

// A row's place in the key order and its key.
struct KeyAnchor {
    qint64 place = 0;
    QVariantList key;
};

// A walk along the key: the rows' count and the key of a row at least every kAnchorEvery-th
// place, in order (a walk made in parts has one where each part begins).
struct KeySample {
    qint64 count = 0;
    std::vector<KeyAnchor> anchors;
};

// The walk on DATABASE's connection (the caller's: as it stands, no snapshot of its own).
Result<KeySample> sampleKeys(const QSqlDatabase &database, const KeySeek &seek);

// SEEK in at most MOST parts that follow one another in the key order, split where the
// server's statistics of the first key column divide its rows evenly; SEEK alone where it has
// none. Each part is SEEK with a range of the first key column added to its condition.
std::vector<KeySeek> partsOf(const QSqlDatabase &database, const KeySeek &seek, int most);
// The server's statistics' bounds of SEEK's first key column, in order: they part its rows into
// buckets of about the same count (read once a run for each table); none where it has none.
QStringList statisticsBounds(const QSqlDatabase &database, const KeySeek &seek);

// The walk of PARTS on threads of their own, one each, all at once, each through a server
// connection of its own (to the run's server) in a snapshot of its own, closed when done; the
// parts' samples are joined in order. WHENDONE is called on a thread when the sample is there
// (or the walk failed); the caller takes it on its own, and walks again on its own connection
// after a failure (where it is told).
class KeyWalker {
public:
    static std::unique_ptr<KeyWalker> start(std::vector<KeySeek> parts, std::function<void()> whenDone);
    ~KeyWalker(); // stops the walk on the server and waits for the threads

    // The sample, waiting at most WAITMS for it (-1: until the walk ends); nullopt while the
    // walk goes on or is held.
    std::optional<Result<KeySample>> take(int waitMs) { return m_sample.take(waitMs); }
    bool isHeld() { return m_sample.isHeld(); }

    // For tests (PagedQuery::holdCounting()): every walk waits before it hands its sample over
    // until release(); take() does not wait for a held walk.
    static void hold();
    static void release();

private:
    KeyWalker() = default;
    void run(size_t part);
    // The parts' samples joined, once the last is there (under the mutex).
    Result<KeySample> joined();

    std::vector<KeySeek> m_parts;
    std::function<void()> m_whenDone;

    std::mutex m_mutex;
    // Under the mutex: each part's sample as it comes, how many are left, what stops each
    // part's statement.
    std::vector<std::optional<Result<KeySample>>> m_samples;
    size_t m_left = 0;
    std::vector<std::function<void()>> m_cancels;
    HandOver<Result<KeySample>> m_sample; // the joined sample

    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace store::reads
