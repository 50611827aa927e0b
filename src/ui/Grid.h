#pragma once
// A grid over the rows of one statement, headed by the column names in the statement's order.
// It holds its own connection for its window's life and reads rows as they are shown, so a
// table of a hundred thousand rows opens as fast as a small one.

#include "store/Database.h"

#include <QTableView>
#include <memory>

class QSqlQueryModel;

namespace ui {

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Runs STATEMENT and shows its rows; when it was refused the grid is empty.
    store::Result<> run(const store::Statement &statement);

    QStringList columns() const;
    // Rows read so far; allRows() reads the rest first.
    int rowCount() const;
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

private:
    std::unique_ptr<store::Connection> m_connection;
    QSqlQueryModel *m_model = nullptr;
};

} // namespace ui
