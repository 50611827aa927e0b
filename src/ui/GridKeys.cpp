// The grid's keyboard: a row is chosen with the arrow keys and Space or Return, as a click
// chooses it, and Tab goes on to the window's next control instead of walking the cells. The
// keys move over the whole result as a table view's keys move over its rows: Up and Down a
// row, Page Up and Page Down the rows shown in full, Ctrl+Home and Ctrl+End to the first and
// the last row (Home and End alone to the first and last column).

#include "ui/Grid.h"

#include "ui/GridRows.h"

#include <QKeyEvent>
#include <algorithm>

namespace ui {

void Grid::setUpKeyboard() { setTabKeyNavigation(false); }

bool Grid::chooseByKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || m_current < 0)
        return false;
    clickRow(m_current);
    return true;
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The last row's place: read from the end at an estimated one until the count is there,
    // where it can be, else waited for.
    if (action == MoveEnd && (modifiers & Qt::ControlModifier) && !m_rows->estimateEnd())
        settleCount();
    const int rows = m_rows->total();
    const int columns = m_rows->columnCount();
    if (rows == 0 || columns == 0)
        return {};
    if (m_current < 0) {
        // No current cell: any move goes to the first one. Coming into the grid makes it
        // current without scrolling, even while it is out of view.
        if (action == MoveNext || action == MovePrevious) {
            if (!shownIndex(0, 0).isValid())
                m_current = m_currentColumn = 0;
            return shownIndex(0, 0);
        }
        showRow(0, EnsureVisible);
        return shownIndex(0, 0);
    }
    if (isRightToLeft() && (action == MoveLeft || action == MoveRight))
        action = action == MoveLeft ? MoveRight : MoveLeft;
    int row = m_current;
    int column = m_currentColumn;
    const bool control = modifiers & Qt::ControlModifier;
    switch (action) {
    case MoveUp: --row; break;
    case MoveDown: ++row; break;
    case MovePageUp: row -= rowsInView(); break;
    case MovePageDown: row += rowsInView(); break;
    case MoveLeft: --column; break;
    case MoveRight: ++column; break;
    case MoveHome:
        column = 0;
        if (control)
            row = 0;
        break;
    case MoveEnd:
        column = columns - 1;
        if (control)
            row = rows - 1;
        break;
    case MoveNext:
    case MovePrevious: break; // Tab leaves the grid
    }
    row = std::clamp(row, 0, rows - 1);
    column = std::clamp(column, 0, columns - 1);
    if (row != m_current || column != m_currentColumn)
        showRow(row, EnsureVisible);
    return shownIndex(row, column);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    if (chooseByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
