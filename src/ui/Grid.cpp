#include "ui/Grid.h"

#include "store/Paging.h"
#include "ui/Messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace ui {

// The rows of the grid's statement, read a page at a time and kept for the last few pages
// used; pages further away are forgotten.
class GridRows : public QAbstractTableModel {
public:
    static constexpr int kPageRows = 128;
    static constexpr int kKeptPages = 4;

    using FailureHandler = std::function<void(const QString &)>;

    GridRows(FailureHandler onFailure, QObject *parent)
        : QAbstractTableModel(parent)
        , m_onFailure(std::move(onFailure))
    {
    }

    store::Result<> show(QSqlDatabase database, const store::Statement &statement)
    {
        beginResetModel();
        m_pages.clear();
        m_query = store::PagedQuery(std::move(database), statement);
        auto opened = m_query.open();
        if (!opened)
            m_query = {};
        endResetModel();
        return opened;
    }

    void clear()
    {
        beginResetModel();
        m_pages.clear();
        m_query = {};
        endResetModel();
    }

    const QStringList &columns() const { return m_query.columns(); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_query.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_query.columns().size());
    }

    // A cell shows its value's start: laying out a mebibyte of text to draw one line of it
    // would hold the window up. value() and a click still give the whole value.
    static constexpr qsizetype kShownCharacters = 500;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const QVariant value = cell(index.row(), index.column());
        if (value.typeId() == QMetaType::QString && value.toString().size() > kShownCharacters)
            return value.toString().left(kShownCharacters);
        return value;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_query.columns().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant cell(int row, int column) const
    {
        if (row < 0 || row >= m_query.rowCount())
            return {};
        return page(row / kPageRows).value(row % kPageRows).value(column);
    }

    // Every row, read a page at a time without keeping them.
    store::Result<QList<QVariantList>> all() const
    {
        QList<QVariantList> rows;
        for (int first = 0; first < m_query.rowCount(); first += kPageRows * 8) {
            auto read = m_query.read(first, kPageRows * 8);
            if (!read)
                return store::Failure{read.reason()};
            rows << *read;
        }
        return rows;
    }

private:
    struct Page {
        int index;
        QList<QVariantList> rows;
        quint64 lastUse;
    };

    const QList<QVariantList> &page(int index) const
    {
        for (Page &kept : m_pages) {
            if (kept.index == index) {
                kept.lastUse = ++m_uses;
                return kept.rows;
            }
        }
        auto read = m_query.read(index * kPageRows, kPageRows);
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

    FailureHandler m_onFailure;
    store::PagedQuery m_query;
    mutable std::vector<Page> m_pages;
    mutable quint64 m_uses = 0;
};

Grid::Grid(QWidget *parent)
    : QTableView(parent)
    , m_rows(new GridRows([this](const QString &reason) { reportReadFailure(reason); }, this))
{
    setModel(m_rows);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    // Every row is as high as the next: the view places a million rows without asking for them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) { clickRow(index.row()); });
    // A click on a row's selector at its left is a click on that row too.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &Grid::clickRow);
    setUpKeyboard();
}

Grid::~Grid()
{
    // The rows go before the connection that reads them.
    m_rows->clear();
}

store::Result<> Grid::run(const store::Statement &statement)
{
    m_rows->clear();
    m_failureShown = false;
    if (!m_connection) {
        m_connection = std::make_unique<store::Connection>(store::Connection::Sharing::Own);
        // A grid reads a page at a time: a small page cache is enough, and counting a long
        // table does not fill a large one.
        if (m_connection->isOpen())
            QSqlQuery(m_connection->database()).exec(u"PRAGMA cache_size = -256"_s);
    }
    if (!m_connection->isOpen())
        return m_connection->opened();
    return m_rows->show(m_connection->database(), statement);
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

int Grid::rowCount() const { return m_rows->rowCount(); }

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
            texts << (cell.isNull() ? QString() : cell.toString());
        rows << texts;
    }
    return rows;
}

int Grid::currentRowIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString Grid::value(int column) const { return value(currentRowIndex(), column); }

QString Grid::value(int row, int column) const
{
    const QVariant cell = m_rows->cell(row, column);
    return cell.isNull() ? QString() : cell.toString();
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
    if (row < 0 || row >= m_rows->rowCount())
        return;
    setCurrentIndex(m_rows->index(row, 0));
    selectRow(row);
    Q_EMIT rowClicked(row);
}

} // namespace ui
