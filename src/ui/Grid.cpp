#include "ui/Grid.h"

#include "ui/GridRows.h"
#include "ui/Messages.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionHeader>

using namespace Qt::Literals::StringLiterals;

namespace ui {

// The row selectors at the grid's left, numbered by each row's place in the whole result and
// as wide as its largest number, so the grid does not widen as it scrolls down.
class RowSelectors : public QHeaderView {
public:
    explicit RowSelectors(QWidget *parent)
        : QHeaderView(Qt::Vertical, parent)
    {
        // As a table view's own row header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    void setLargestNumber(int number) { m_largest = QString::number(number); }

protected:
    QSize sectionSizeFromContents(int section) const override
    {
        QStyleOptionHeader largest;
        initStyleOption(&largest);
        largest.section = section;
        largest.text = m_largest;
        QFont bold = font(); // measured as a highlighted section draws it
        bold.setBold(true);
        largest.fontMetrics = QFontMetrics(bold);
        return QHeaderView::sectionSizeFromContents(section).expandedTo(
            style()->sizeFromContents(QStyle::CT_HeaderSection, &largest, QSize(), this));
    }

private:
    QString m_largest;
};

Grid::Grid(QWidget *parent)
    : QTableView(parent)
    , m_rows(new GridRows([this](const QString &reason) { reportReadFailure(reason); }, this))
    , m_selectors(new RowSelectors(this))
{
    m_rows->whenCounted([this] { countArrived(); });
    m_rows->whenMoved([this](const std::vector<store::PagedQuery::Moved> &moves) { placesMoved(moves); });
    setVerticalHeader(m_selectors);
    setModel(m_rows);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    // Every row is as high as the next: the view places a million rows without asking for them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    followChoice();
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex &index) { clickRow(m_rows->first() + index.row()); });
    // A click on a row's selector at its left is a click on that row too.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { clickRow(m_rows->first() + section); });
    setUpKeyboard();
}

Grid::~Grid()
{
    // The rows go before the connection that reads them.
    m_rows->clear();
}

store::Result<> Grid::run(const store::Query &query)
{
    m_rows->clear();
    m_current = m_selected = -1;
    m_currentColumn = 0;
    m_failureShown = false;
    // A new result is shown from its top, as a view shows a model that was reset.
    verticalScrollBar()->setValue(0);
    if (!m_connection) {
        m_connection = std::make_unique<store::Connection>(store::Connection::Sharing::Own);
        // A grid reads a page at a time: a small page cache is enough, and counting a long
        // table does not fill a large one.
        m_connection->keepSmallPageCache();
    } else {
        // One that could not be opened, or a server's that was lost, is opened again.
        m_connection->reopen();
    }
    auto shown = m_connection->isOpen() ? m_rows->show(m_connection->database(), query)
                                        : m_connection->opened();
    m_selectors->setLargestNumber(m_rows->total());
    fitScrollBar();
    tellCurrentRow();
    return shown;
}

void Grid::tellCurrentRow()
{
    // Until a long table is counted its row is told without the total, which is not known yet.
    // A row at an estimated place is told by its values alone until its place is known.
    const QString place = !m_rows->placeKnown(m_current) ? QString()
        : m_rows->totalKnown()                            ? u"Row %1 of %2"_s.arg(m_current + 1).arg(m_rows->total())
                                                          : u"Row %1"_s.arg(m_current + 1);
    const QString values = m_current < 0 ? QString() : rowValues(m_current).join(u", "_s);
    const QString told = m_current < 0 ? QString() : place.isEmpty() ? values : u"%1: %2"_s.arg(place, values);
    setAccessibleDescription(told); // tells a screen reader when it changes
}

void Grid::countArrived()
{
    const int total = m_rows->total();
    m_current = std::min(m_current, total - 1);
    if (m_selected >= total)
        m_selected = -1;
    m_selectors->setLargestNumber(total);
    updateGeometries(); // the row selectors' width, then the bar
    tellCurrentRow();   // the row's place is now told out of the true count
}

void Grid::placesMoved(const std::vector<store::PagedQuery::Moved> &moves)
{
    const auto moved = [&](int row) { return row < 0 ? row : store::PagedQuery::movedRow(moves, row); };
    m_current = moved(m_current);
    m_selected = moved(m_selected);
    // The top row shown moves too: the bar spans the count first, quietly (countArrived()
    // shows the rows from there).
    QScrollBar *bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    const int value = moved(bar->value());
    bar->setRange(0, std::max(0, m_rows->total() - rowsInView()));
    bar->setValue(value);
}

void Grid::settleCount()
{
    if (m_rows->settleTotal())
        countArrived();
}

void Grid::reportReadFailure(const QString &reason)
{
    Q_EMIT readFailed(reason);
    if (m_failureShown)
        return;
    m_failureShown = true;
    // Told after the paint or the key press that asked for the rows has finished.
    QMetaObject::invokeMethod(this, [this, reason] { databaseError(window(), reason); }, Qt::QueuedConnection);
}

QStringList Grid::columns() const { return m_rows->columns(); }

int Grid::rowCount() const
{
    const_cast<Grid *>(this)->settleCount();
    return m_rows->total();
}

QList<QStringList> Grid::allRows()
{
    QList<QStringList> rows;
    const auto all = m_rows->all();
    if (!all) {
        reportReadFailure(all.reason());
        return rows;
    }
    for (const QVariantList &row : *all) {
        QStringList texts;
        for (const QVariant &cell : row)
            texts << GridRows::textOf(cell);
        rows << texts;
    }
    return rows;
}

int Grid::currentRowIndex() const { return m_current; }

QString Grid::value(int column) const { return value(currentRowIndex(), column); }

QString Grid::value(int row, int column) const
{
    return GridRows::textOf(m_rows->cell(row, column));
}

QStringList Grid::rowValues(int row) const
{
    QStringList values;
    const int count = m_rows->columnCount();
    for (int column = 0; column < count; ++column)
        values << value(row, column);
    return values;
}

void Grid::clickRow(int row)
{
    if (row < 0 || row >= m_rows->total())
        return;
    // Brought into view when the click moves the current cell, as the view scrolls to it.
    const bool moves = row != m_current || m_currentColumn != 0;
    m_current = m_selected = row;
    m_currentColumn = 0;
    if (moves)
        showRow(row, EnsureVisible);
    restoreChoice();
    if (moves)
        scrollTo(shownIndex(row, 0), EnsureVisible); // across, to the row's first cell
    tellCurrentRow();
    Q_EMIT rowClicked(row);
}

int Grid::shownRowAt(int y) const
{
    const int shown = rowAt(y);
    return shown < 0 ? -1 : m_rows->first() + shown;
}

void Grid::followChoice()
{
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_moving)
            return;
        m_current = current.isValid() ? m_rows->first() + current.row() : -1;
        if (current.isValid())
            m_currentColumn = current.column();
        tellCurrentRow();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_moving)
            return;
        const QModelIndexList rows = selectionModel()->selectedRows();
        m_selected = rows.isEmpty() ? -1 : m_rows->first() + rows.first().row();
    });
}

} // namespace ui
