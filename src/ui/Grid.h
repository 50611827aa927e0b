#pragma once
// A grid over the rows of one statement, headed by the column names in the statement's order.
// It knows the statement's real row count, so its scroll bar spans every row (a long table's
// count is taken off the window's thread: its first rows show at once, the bar spans the table's
// row ids until the count arrives, and a move further down than the first rows waits for it); it reads only the
// rows shown (by row id, a page at a time), forgets pages far from view, and lets go of the file
// after every read, so a table of a million rows opens, scrolls and jumps to its end as a small
// one does. The view itself holds only the rows that fit on screen: its model is a window of
// the result that moves as the grid scrolls (GridRows.h), while rows, the current row and the
// selected row are always counted in the whole result; so is the current row a screen reader
// is told of.

#include "store/Database.h"
#include "store/Paging.h"
#include "store/Query.h"

#include <QTableView>
#include <memory>

namespace ui {

class GridRows;
class RowSelectors;

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Runs QUERY and shows its rows; when it was refused the grid is empty.
    store::Result<> run(const store::Query &query);

    QStringList columns() const;
    // The number of rows the statement selected (waiting for a long table's count, which is
    // otherwise taken off the window's thread while the first rows show).
    int rowCount() const;
    // Every row, read a page at a time (for small grids and checks).
    QList<QStringList> allRows();

    // The current row (-1 when none) and its values as text; a missing value reads as "".
    int currentRowIndex() const;
    QString value(int column) const;
    QString value(int row, int column) const;
    QStringList rowValues(int row) const;

    // Makes ROW current as a click on it does, and tells the window.
    void clickRow(int row);

    // The row drawn at height Y of the grid's viewport, -1 for none.
    int shownRowAt(int y) const;

Q_SIGNALS:
    void rowClicked(int row);
    // A read of rows failed after run() succeeded (the rows read as empty); the grid has told
    // the user once.
    void readFailed(const QString &reason);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    // The window of rows (GridScrolling.cpp). The scroll bar's value is the top row shown in
    // full; the model holds the rows that fit and one partly shown below them, or at the end
    // of the result its last rows with the last one at the bottom, as a view scrolled to its
    // end shows them.
    int rowsInView() const;
    void fitScrollBar();
    // The count of a long table arrived: the scroll bar spans it, the rows shown, the current
    // and the selected row stay where they are (a row past the end is no longer chosen).
    void countArrived();
    // Rows read at estimated places moved to their true ones (before the count arrives): the
    // current and the selected row and the top row shown move with them, so the same records
    // stay where the user sees them.
    void placesMoved(const std::vector<store::PagedQuery::Moved> &moves);
    // Waits for the count before a move that depends on it.
    void settleCount();
    void showFrom(int value);
    void showRow(int row, ScrollHint hint);
    // The model's index of ROW, invalid when the row is not in the window.
    QModelIndex shownIndex(int row, int column) const;
    // The current and the selected row: followed as the view changes them (a click, a key),
    // put back on the window after it moved.
    void followChoice();
    void restoreChoice();

    // The grid's description tells a screen reader the current row: "Row 3 of 120: <its values>",
    // its place in the whole result (the view's own rows are the window's).
    void tellCurrentRow();

    void reportReadFailure(const QString &reason);
    // The keyboard (GridKeys.cpp): the arrow keys move the current row, Space or Return
    // chooses it as a click does, Tab leaves the grid.
    void setUpKeyboard();
    bool chooseByKey(const QKeyEvent *event);

    std::unique_ptr<store::Connection> m_connection;
    GridRows *m_rows = nullptr;
    RowSelectors *m_selectors = nullptr;
    int m_current = -1; // the current row, -1 for none
    int m_currentColumn = 0;
    int m_selected = -1; // the selected row, -1 for none
    bool m_moving = false; // the window is moving: the selection's changes are the grid's own
    bool m_fitting = false; // the scroll bar is being fitted to the viewport
    bool m_failureShown = false;
};

} // namespace ui
