#pragma once
// A listing of row ids on a thread of its own (store/Paging.h, Listing::OnWorker). It reads
// through a connection of its own that only reads the file, one slice at a time, each a read
// that ends before the next begins, so the write-ahead log can restart between them. It uses
// nothing of Qt's SQL nor of the caller's: a store::SqliteFile of its own, opened by its path,
// which answers with SQLite's own code and words (no store::reasonOf: the damage of the file is
// noted on the caller's thread), and hands what it listed over under its mutex.

#include "store/HandOver.h"
#include "store/RowReads.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

namespace store {

class SqliteFile;

class ListingWorker {
public:
    // Ids listed in one slice of the worker's (some 2 ms of listing).
    static constexpr qint64 kSlice = 8192;

    // Lists the ids SQL selects ("... and rowid > ? order by rowid limit ?" after VALUES) past
    // AFTER, from the file FILE; WHENENDED (when given) is called on the thread once it has
    // listed them all or failed. Null when no thread could be had.
    static std::unique_ptr<ListingWorker> start(QString file, QString sql, QVariantList values, qint64 after,
                                                std::function<void()> whenEnded = {});
    ~ListingWorker(); // asks the thread to stop and waits for it

    // What the thread listed since the last take, and how it went.
    struct Taken {
        std::vector<qint64> ids;
        bool ended = false;        // every id is listed
        bool failed = false;       // it stopped on an error
        bool couldNotOpen = false; // ... its own connection could not open the file
        int code = 0;              // SQLite's result code of the failure
        QString message;
    };
    // Waits until it has listed MORE ids beyond those taken (or ended, failed or is held, or
    // WAITMS went by, when not negative), then takes what it listed.
    Taken take(qint64 more, int waitMs);
    // Asks the thread to stop and waits for it.
    void finish();

    // For tests (PagedQuery::holdListing()): every worker pauses before it lists more than
    // IDS ids until release().
    static void hold(qint64 ids);
    static void release();
    static int held();
    static int running();

private:
    ListingWorker() = default;
    void run();
    // Opens the file FILE for reading only and lists its ids until the end, a failure or stop.
    void listOwnFile();
    // Lists up to MOST ids after AFTER from FILE into SLICE; false when it failed (FILE says why).
    bool listSlice(SqliteFile &file, qint64 most, std::vector<qint64> &slice) const;
    void fail(const SqliteFile &file, bool atOpen);
    // Pauses while hold() holds the workers at OWN ids; how many it may list next.
    qint64 mayList(qint64 own);

    // Set before the thread starts; then only the thread reads them.
    QString m_file;
    QString m_sql;
    QVariantList m_values;
    qint64 m_after = 0; // the last id listed before it started
    std::function<void()> m_whenEnded;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under the mutex: what the thread has listed and the caller not yet taken, and how it went.
    std::vector<qint64> m_listed;
    bool m_ended = false;
    bool m_failed = false;
    bool m_couldNotOpen = false;
    int m_code = 0;
    QString m_message;
    bool m_held = false; // paused by hold()

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A walk along a table's order on threads of its own (store/Paging.h, the reads by key): the
// rows' count and an anchor every reads::kAnchorEvery rows, read as reads::sampleOrder() reads
// them through connections of their own that only read the file. The order is parted in up to
// PARTS pieces of about the same length (reads::partingKeys()), each walked at once on a thread
// of its own in a read of its own, so the walk takes about one part's time. WHENDONE is called on the
// thread when the sample is there (or the walk failed); the caller takes it on its own, and
// walks again on its own connection after a failure (where the file's damage is noted).
class OrderSampler {
public:
    static std::unique_ptr<OrderSampler> start(QString file, reads::KeyOrder order, int parts,
                                               std::function<void()> whenDone);
    ~OrderSampler(); // asks the threads to stop and waits for them

    struct Taken {
        Result<reads::OrderSample> sample = reads::OrderSample{};
    };
    // The sample, waiting at most WAITMS for it (-1: until the walk ends); nullopt while the
    // walk goes on or is held.
    std::optional<Taken> take(int waitMs) { return m_sample.take(waitMs); }
    // Whether the walk is held back (by a test) before handing its sample over.
    bool isHeld() { return m_sample.isHeld(); }
    // The order values of rows spread over the table that the walk was parted by, in the order,
    // once it has read them (none before, nor where it was not parted).
    std::vector<QVariant> spreadKeys();

    // For tests (PagedQuery::holdCounting()): every walk waits before it hands its sample
    // over until release(); take() does not wait for a held walk.
    static void hold();
    static void release();

private:
    OrderSampler() = default;
    void run();

    QString m_file;
    reads::KeyOrder m_order;
    int m_parts = 1;
    std::function<void()> m_whenDone;

    HandOver<Taken> m_sample;
    std::mutex m_mutex;
    std::vector<QVariant> m_spread; // under the mutex

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace store
