#include "ui/Grid.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace ui {

Grid::Grid(QWidget *parent)
    : QTableView(parent)
    , m_model(new QSqlQueryModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) { clickRow(index.row()); });
    // A click on a row's selector at its left is a click on that row too.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &Grid::clickRow);
}

Grid::~Grid()
{
    // The rows go before the connection that reads them.
    m_model->clear();
}

store::Result<> Grid::run(const store::Statement &statement)
{
    m_model->clear();
    if (!m_connection)
        m_connection = std::make_unique<store::Connection>();
    if (!m_connection->isOpen())
        return m_connection->opened();
    // Not forward-only: the model moves back and forth over the rows it has read.
    QSqlQuery query(m_connection->database());
    if (auto ran = store::run(query, statement); !ran)
        return ran;
    m_model->setQuery(std::move(query));
    if (m_model->lastError().isValid())
        return store::Failure{store::reasonOf(m_model->lastError())};
    return {};
}

QStringList Grid::columns() const
{
    QStringList names;
    const QSqlRecord record = m_model->record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

int Grid::rowCount() const { return m_model->rowCount(); }

QList<QStringList> Grid::allRows()
{
    while (m_model->canFetchMore())
        m_model->fetchMore();
    QList<QStringList> rows;
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows << rowValues(row);
    return rows;
}

int Grid::currentRowIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString Grid::value(int column) const { return value(currentRowIndex(), column); }

QString Grid::value(int row, int column) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QVariant cell = m_model->record(row).value(column);
    return cell.isNull() ? QString() : cell.toString();
}

QStringList Grid::rowValues(int row) const
{
    QStringList values;
    const int count = m_model->columnCount();
    for (int column = 0; column < count; ++column)
        values << value(row, column);
    return values;
}

void Grid::clickRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, 0));
    selectRow(row);
    Q_EMIT rowClicked(row);
}

} // namespace ui
