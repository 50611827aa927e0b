#include "forms/EditForm.h"

#include "store/Module1.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace forms {

const QString EditForm::kNoAuthority = u"Sorry，You Without this authority！"_s;
const QString EditForm::kQuestion = u"You Determined To Laws？"_s;
const QString EditForm::kTips = u"Tips"_s;

EditForm::EditForm(const EditTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
{
    ui::buildControls(this, m_table.controls);
    for (const EditList &list : m_table.lists) {
        if (auto *combo = control<QComboBox>(list.control))
            combo->addItems(list.items);
    }
    clearFields(this, m_table.fields);

    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &EditForm::laws);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::reject);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, [this] {
        setNext(m_table.queryWindow);
        reject();
    });
    connect(grid(), &ui::Grid::rowClicked, this, [this](int row) {
        copyGridRow(this, grid(), row, m_table.gridCopy);
        rowClicked(row);
    });
}

ui::Grid *EditForm::grid() const { return control<ui::Grid>(u"DataGrid1"_s); }

void EditForm::showEvent(QShowEvent *event)
{
    ui::Window::showEvent(event);
    // The query's rows are shown once, when the window first appears; the window becoming
    // active again (after a message box, say) keeps what the grid shows by then.
    if (!m_shown) {
        m_shown = true;
        if (!Module1::LastQuery.sql.isEmpty())
            showRows(Module1::LastQuery);
    }
}

void EditForm::showRows(const store::Statement &statement)
{
    if (const auto shown = grid()->run(statement); !shown)
        ui::databaseError(this, shown.reason());
}

const Field &EditForm::fieldOf(const QString &column) const
{
    for (const Field &field : m_table.fields) {
        if (field.column == column)
            return field;
    }
    qFatal("%s: no field for the column %s", qPrintable(m_table.className), qPrintable(column));
}

void EditForm::laws()
{
    if (Module1::AdminFlag != 1) {
        ui::inform(this, kNoAuthority, kTips, ui::Icon::Exclamation);
        return;
    }
    if (anyRequiredBlank(this, m_table.fields)) {
        ui::inform(this, m_table.requiredMessage);
        requiredRefused();
        return;
    }
    if (ui::askYesNo(this, kQuestion, kTips)) {
        // A refused write keeps the fields and the grid as they are, so nothing typed is lost.
        if (!write())
            return;
    }
    showRows({m_table.listQuery, {}});
    clearFields(this, m_table.fields);
}

store::Statement EditForm::updateStatement() const
{
    store::Statement statement;
    QStringList assignments;
    for (const WrittenColumn &written : m_table.written) {
        const QVariant value = ui::valueOf(control(fieldOf(written.column).control));
        if (written.rule == WriteRule::WhenNotEmpty && value.toString().isEmpty())
            continue;
        assignments << u"%1 = ?"_s.arg(written.column);
        statement.values << value;
    }
    QStringList keys;
    for (const QString &column : m_table.key) {
        keys << u"%1 = ?"_s.arg(column);
        statement.values << fieldText(this, fieldOf(column));
    }
    const QString where = keys.join(u" and "_s);
    statement.sql = assignments.isEmpty()
                        ? u"select 1 from %1 where %2"_s.arg(m_table.table, where)
                        : u"update %1 set %2 where %3"_s.arg(m_table.table, assignments.join(u", "_s), where);
    return statement;
}

bool EditForm::write()
{
    const store::Statement statement = updateStatement();
    const store::Result<bool> found = [&]() -> store::Result<bool> {
        // The connection is closed before the user is told anything.
        store::Connection connection;
        if (statement.sql.startsWith(u"select"_s))
            return connection.exists(statement);
        const auto touched = connection.execute(statement);
        if (!touched)
            return store::Failure{touched.reason()};
        return *touched > 0;
    }();
    if (!found) {
        ui::databaseError(this, found.reason());
        return false;
    }
    if (!*found && !m_table.noRowMessage.isEmpty())
        ui::inform(this, m_table.noRowMessage);
    return true;
}

} // namespace forms
