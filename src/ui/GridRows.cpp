#include "ui/GridRows.h"

#include "store/DecimalNumber.h"

#include <algorithm>

namespace ui {

namespace {

// A cell shows its value's start: laying out a mebibyte of text to draw one line of it would
// hold the window up. value() and a click still give the whole value.
constexpr qsizetype kShownCharacters = 500;

} // namespace

GridRows::GridRows(FailureHandler onFailure, QObject *parent)
    : QAbstractTableModel(parent)
    , m_onFailure(std::move(onFailure))
{
}

store::Result<> GridRows::show(QSqlDatabase database, const store::Query &query)
{
    beginResetModel();
    m_pages.clear();
    m_first = m_shown = 0;
    m_query = store::PagedQuery(std::move(database), query);
    // The thread that counts asks for the count to be taken here, after the events before it.
    m_query.countInBackground([this] { QMetaObject::invokeMethod(this, [this] { takeCount(); }, Qt::QueuedConnection); });
    auto opened = m_query.open();
    m_countTold = m_query.counted();
    if (!opened)
        m_query = {};
    endResetModel();
    return opened;
}

void GridRows::clear()
{
    beginResetModel();
    m_pages.clear();
    m_first = m_shown = 0;
    m_query = {};
    m_countTold = true;
    endResetModel();
}

void GridRows::takeCount()
{
    (void)m_query.takeCount();
    if (followMove()) {
        m_countTold = m_countTold || m_query.counted();
        if (m_counted)
            m_counted();
        return;
    }
    if (m_countTold || !m_query.counted())
        return;
    m_countTold = true;
    if (m_counted)
        m_counted();
}

void GridRows::tellCounted() const
{
    // A read (while the view paints) took the count: told once the paint is over.
    if (!m_countTold && m_query.counted())
        QMetaObject::invokeMethod(const_cast<GridRows *>(this), [this] { const_cast<GridRows *>(this)->takeCount(); },
                                  Qt::QueuedConnection);
}

bool GridRows::settleTotal() const
{
    if (m_query.counted() && !m_query.estimating())
        return false;
    const auto settled = m_query.settleCount();
    m_countTold = true;
    if (!settled && m_onFailure)
        m_onFailure(settled.reason());
    const bool moved = followMove();
    return (settled && *settled) || moved;
}

bool GridRows::estimate(int first, int count)
{
    const auto estimated = m_query.estimate(first, count);
    return estimated && *estimated; // a failure is told by the read that waits instead
}

bool GridRows::estimateEnd()
{
    const auto estimated = m_query.estimateEnd();
    return estimated && *estimated; // a failure is told by the read that waits instead
}

bool GridRows::followMove() const
{
    const auto moved = m_query.takeMoved();
    if (moved.empty())
        return false;
    // The pages read at the estimated places are read again at the true ones.
    m_pages.clear();
    m_first = store::PagedQuery::movedRow(moved, m_first);
    for (const auto &move : moved) {
        if (!move.reason.isEmpty() && m_onFailure)
            m_onFailure(move.reason);
    }
    if (m_moved)
        m_moved(moved);
    auto *self = const_cast<GridRows *>(this);
    if (m_shown > 0 && columnCount() > 0) {
        Q_EMIT self->dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1), {Qt::DisplayRole});
        Q_EMIT self->headerDataChanged(Qt::Vertical, 0, m_shown - 1);
    }
    return true;
}

// Rows are added or removed only at the window's end, whichever way it moves: going from 20 to 23
// inserts 20 to 22. The rows that remain now stand for others, which dataChanged tells the view.
void GridRows::showWindow(int first, int count)
{
    const bool moved = first != m_first;
    m_first = first;
    if (count > m_shown) {
        beginInsertRows({}, m_shown, count - 1);
        m_shown = count;
        endInsertRows();
    } else if (count < m_shown) {
        beginRemoveRows({}, count, m_shown - 1);
        m_shown = count;
        endRemoveRows();
    }
    if (moved && m_shown > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1), {Qt::DisplayRole});
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_shown - 1);
    }
}

QVariant GridRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // Text, not the value: the view would write a number in its own way (75.1235 for
    // 75.123456789, 1e+20), which a query for it would not find.
    const QString text = textOf(cell(m_first + index.row(), index.column()));
    return text.size() > kShownCharacters ? text.left(kShownCharacters) : text;
}

QString GridRows::textOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return store::numberText(value.toDouble());
    default: return value.toString();
    }
}

QVariant GridRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_query.columns().value(section);
    // A row at an estimated place is numbered once its true place is known.
    if (!placeKnown(m_first + section))
        return QString();
    return m_first + section + 1;
}

QVariant GridRows::cell(int row, int column) const
{
    if (row < 0 || row >= m_query.rowCount())
        return {};
    // Row 300 is row 44 of page 2. value() gives a null variant past the end, as on a page whose
    // read failed.
    return page(row / kPageRows).value(row % kPageRows).value(column);
}

store::Result<QList<QVariantList>> GridRows::all() const
{
    QList<QVariantList> rows;
    for (int first = 0; first < m_query.rowCount(); first += kPageRows * 8) {
        auto read = m_query.read(first, kPageRows * 8);
        if (!read)
            return store::Failure{read.reason()};
        rows << *read;
    }
    tellCounted(); // the reads far down waited for the count
    return rows;
}

const QList<QVariantList> &GridRows::page(int index) const
{
    for (Page &kept : m_pages) {
        if (kept.index == index) {
            kept.lastUse = ++m_uses;
            return kept.rows;
        }
    }
    // A page neither at an estimated place nor read at once needs the true places first (the
    // grid's own pages always are: it settles before it shows them).
    if (m_query.estimating() && !m_query.readsAtOnce(index * kPageRows, kPageRows)) {
        if (settleTotal() && m_counted)
            m_counted();
    }
    auto read = m_query.read(index * kPageRows, kPageRows);
    tellCounted(); // a read far down waited for the count
    if (!read && m_onFailure)
        m_onFailure(read.reason()); // the page stays empty until the statement runs again
    if (int(m_pages.size()) >= kKeptPages) {
        auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                       [](const Page &a, const Page &b) { return a.lastUse < b.lastUse; });
        m_pages.erase(oldest);
    }
    m_pages.push_back({index, read ? std::move(*read) : QList<QVariantList>{}, ++m_uses});
    return m_pages.back().rows;
}

} // namespace ui
