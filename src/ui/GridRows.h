#pragma once
// The grid's model: the rows of one statement as a window of the rows on screen. The model's
// rows are the statement's rows first() … first() + rowCount() - 1; the grid moves the window
// as it scrolls, so Qt's views and headers hold a few rows however long the result is. The
// rows are read a page at a time and the last few pages used are kept; pages further away are
// forgotten.

#include "store/Paging.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace ui {

class GridRows : public QAbstractTableModel {
public:
    using FailureHandler = std::function<void(const QString &)>;

    GridRows(FailureHandler onFailure, QObject *parent);

    // Runs QUERY; the window is empty until showWindow(). A long table is counted off this
    // thread: until then total() is an upper bound and the rows from the top read as ever.
    store::Result<> show(QSqlDatabase database, const store::Query &query);
    // Called when total() became the rows' count (after show(), on this thread).
    void whenCounted(std::function<void()> counted) { m_counted = std::move(counted); }
    // Whether total() is the count, and how many rows from the top read before it is.
    bool totalKnown() const { return m_query.counted(); }
    static constexpr int kRowsBeforeCount = store::PagedQuery::kRowsBeforeAnchors;
    // Waits for the count (or counts here); true when total() changed or rows moved to their
    // true places (whenMoved()). whenCounted() is not called for it.
    bool settleTotal() const;

    // Before the count, rows far down are read at once at estimated places (store/Paging.h):
    // estimate() makes rows FIRST … FIRST + COUNT - 1 readable so, where it can. When the count
    // arrives the rows there move to their true places: the window moves with them, and
    // MOVED (called before whenCounted()'s, or before settleTotal() returns) tells the grid.
    bool readsAtOnce(int first, int count) const { return m_query.readsAtOnce(first, count); }
    bool estimate(int first, int count);
    // The same for the last rows (Ctrl+End before the count).
    bool estimateEnd();
    bool placeKnown(int row) const { return !m_query.placeEstimated(row); }
    void whenMoved(std::function<void(const std::vector<store::PagedQuery::Moved> &)> moved) { m_moved = std::move(moved); }
    void clear();

    const QStringList &columns() const { return m_query.columns(); }
    // The number of rows the statement selected.
    int total() const { return m_query.rowCount(); }
    // The statement's row the model's first row stands for.
    int first() const { return m_first; }
    // Makes the model's rows the statement's rows FIRST … FIRST + COUNT - 1.
    void showWindow(int first, int count);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_shown; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_query.columns().size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    // Across: the column names; down: each row's place in the whole result, from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The value at ROW of the statement's rows (not the window's), null when none.
    QVariant cell(int row, int column) const;
    // A cell's value as the grid shows it and a click copies it: a missing value as "", a
    // number in its shortest exact form (store::numberText), anything else as stored.
    static QString textOf(const QVariant &value);
    // Every row, read a page at a time without keeping them.
    store::Result<QList<QVariantList>> all() const;

private:
    static constexpr int kPageRows = 128;
    static constexpr int kKeptPages = 4;

    struct Page {
        int index;
        QList<QVariantList> rows;
        quint64 lastUse;
    };
    const QList<QVariantList> &page(int index) const;
    // The count arrived from its thread (or a read took it): told once, on this thread.
    void takeCount();
    void tellCounted() const;
    // Follows the rows that moved to their true places; true when some did.
    bool followMove() const;

    FailureHandler m_onFailure;
    std::function<void()> m_counted;
    std::function<void(const std::vector<store::PagedQuery::Moved> &)> m_moved;
    mutable bool m_countTold = true;
    store::PagedQuery m_query;
    mutable int m_first = 0;
    int m_shown = 0;
    mutable std::vector<Page> m_pages;
    mutable quint64 m_uses = 0;
};

} // namespace ui
