// The grid's window of rows: Qt's view and its row header hold only the rows that fit on screen
// (GridRows), while the grid's scroll bar spans the whole result, one step a row. Moving the bar
// moves the window; the view's own vertical position stays at the window's top, except at the
// end of the result, where the last row sits at the bottom as in a view scrolled to its end.

#include "ui/Grid.h"

#include "ui/GridRows.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace ui {

int Grid::rowsInView() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return rowHeight > 0 ? std::max(1, viewport()->height() / rowHeight) : 1;
}

void Grid::updateGeometries()
{
    if (m_fitting)
        return;
    QScrollBar *bar = verticalScrollBar();
    {
        // The view lays out its headers and fits the bar to the window's rows: the bar is put
        // back quietly, then fitted to the whole result.
        const QSignalBlocker quiet(bar);
        const int minimum = bar->minimum();
        const int maximum = bar->maximum();
        const int value = bar->value();
        QTableView::updateGeometries();
        bar->setRange(minimum, maximum);
        bar->setValue(value);
    }
    fitScrollBar();
}

void Grid::fitScrollBar()
{
    const QScopedValueRollback fitting(m_fitting, true);
    QScrollBar *bar = verticalScrollBar();
    const int inView = rowsInView();
    bar->setRange(0, std::max(0, m_rows->total() - inView));
    bar->setPageStep(inView);
    bar->setSingleStep(1);
    showFrom(bar->value());
}

void Grid::scrollContentsBy(int dx, int dy)
{
    if (dx)
        QTableView::scrollContentsBy(dx, 0);
    if (dy)
        showFrom(verticalScrollBar()->value());
}

void Grid::showFrom(int value)
{
    const int total = m_rows->total();
    const int inView = rowsInView();
    const int shown = std::min(total, inView + 1);
    const int end = std::max(0, total - inView);
    value = std::clamp(value, 0, end);
    // Rows further down than those read from the top are read at an estimated place until the
    // count is there; where they cannot be, they wait for it: their places need it.
    const int top = std::max(0, std::min(value, total - shown));
    if (!m_rows->readsAtOnce(top, shown) && !m_rows->estimate(top, shown) && m_rows->settleTotal()) {
        countArrived(); // shows the rows again, from the bar fitted to the count
        return;
    }
    {
        const QScopedValueRollback moving(m_moving, true);
        m_rows->showWindow(std::min(value, total - shown), shown);
    }
    const bool atEnd = end > 0 && value == end;
    const int lastAtBottom = shown * verticalHeader()->defaultSectionSize() - viewport()->height();
    verticalHeader()->setOffset(atEnd ? std::max(0, lastAtBottom) : 0);
    restoreChoice();
    viewport()->update();
}

void Grid::showRow(int row, ScrollHint hint)
{
    const int inView = rowsInView();
    QScrollBar *bar = verticalScrollBar();
    int top = bar->value(); // the top row shown in full
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + inView)
            top = row - inView + 1;
        break;
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - inView + 1; break;
    case PositionAtCenter: top = row - inView / 2; break;
    }
    bar->setValue(top); // moves the window through scrollContentsBy
}

void Grid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Putting the current row back on a moved window never scrolls.
    if (m_moving || !index.isValid())
        return;
    const int row = m_rows->first() + index.row();
    showRow(row, hint);
    // Across, the view scrolls as it does; the row is in view by now, and the view may not
    // move the window.
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    const int value = bar->value();
    QTableView::scrollTo(shownIndex(row, index.column()), EnsureVisible);
    bar->setValue(value);
}

QModelIndex Grid::shownIndex(int row, int column) const
{
    const int shown = row - m_rows->first();
    if (row < 0 || shown < 0 || shown >= m_rows->rowCount())
        return {};
    return m_rows->index(shown, column);
}

void Grid::restoreChoice()
{
    const QScopedValueRollback moving(m_moving, true);
    QItemSelectionModel *choice = selectionModel();
    if (!choice)
        return; // the grid is still being made
    const QModelIndex current = shownIndex(m_current, m_currentColumn);
    if (choice->currentIndex() != current)
        choice->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QModelIndex selected = shownIndex(m_selected, 0);
    if (selected.isValid())
        choice->select(selected, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else if (choice->hasSelection())
        choice->clearSelection();
}

} // namespace ui
