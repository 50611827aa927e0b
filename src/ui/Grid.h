#pragma once
// A grid over the rows of one statement, headed by the column names in the statement's order.
// It knows the statement's real row count, so its scroll bar spans every row; it reads only the
// rows shown (by row id, a page at a time), forgets pages far from view, and lets go of the file
// after every read, so a table of a million rows opens, scrolls and jumps to its end as a small
// one does. It keeps its own connection for its window's life.

#include "store/Database.h"

#include <QTableView>
#include <memory>

namespace ui {

class GridRows;

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Runs STATEMENT and shows its rows; when it was refused the grid is empty.
    store::Result<> run(const store::Statement &statement);

    QStringList columns() const;
    // The number of rows the statement selected.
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

Q_SIGNALS:
    void rowClicked(int row);
    // A read of rows failed after run() succeeded (the rows read as empty); the grid has told
    // the user once.
    void readFailed(const QString &reason);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportReadFailure(const QString &reason);
    // The keyboard (GridKeys.cpp): the arrow keys move the current row, Space or Return
    // chooses it as a click does, Tab leaves the grid.
    void setUpKeyboard();
    bool chooseByKey(const QKeyEvent *event);

    std::unique_ptr<store::Connection> m_connection;
    GridRows *m_rows = nullptr;
    bool m_failureShown = false;
};

} // namespace ui
