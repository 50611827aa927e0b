#include "forms/EditForm.h"

#include "store/Module1.h"
#include "store/KeyedWrites.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace forms {

const QString EditForm::kNoAuthority = u"Sorry，You Without this authority！"_s;
const QString EditForm::kQuestion = u"You Determined To Laws？"_s;
const QString EditForm::kTips = u"Tips"_s;
const QString EditForm::kSeveralChanged =
    u"%1 records hold this key, so nothing was changed. velmora-admin check lists them, to be merged into one."_s;

EditForm::EditForm(const EditTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
    , m_kind(*table.kind)
    , m_controls(withChoices(table.controls, table.fields, *table.kind))
{
    ui::buildControls(this, m_controls);
    TableCheck check(*this, m_kind);
    check.recordWindow(m_table.fields, m_table.gridCopy, m_table.emptiedAfterRequired);
    for (const WrittenColumn &written : m_table.written) {
        if (!fieldOf(m_table.fields, written.column))
            check.problem(u"the written column %1 is none of the fields"_s.arg(written.column));
        if (m_kind.key.contains(written.column))
            check.problem(u"the key column %1 is among the written columns"_s.arg(written.column));
    }
    reportTableProblems(check.problems());
    clearFields(this, m_table.fields);

    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &EditForm::laws);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::reject);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, [this] {
        // The next window is set before reject() ends the dialog, so the choice is in place by
        // then. Command2 rejects without setting one.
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
        if (!Module1::LastQuery.isEmpty())
            showRows(Module1::LastQuery);
    }
}

void EditForm::showRows(const store::Query &query)
{
    if (const auto shown = grid()->run(query); !shown)
        ui::databaseError(this, shown.reason());
}

void EditForm::laws()
{
    if (Module1::AdminFlag != 1) {
        ui::inform(this, kNoAuthority, kTips, ui::Icon::Exclamation);
        return;
    }
    const Record record = Record::read(*this, m_table.fields, m_kind);
    if (record.anyRequiredBlank()) {
        ui::inform(this, m_table.requiredMessage);
        clearControls(this, m_table.emptiedAfterRequired);
        return;
    }
    // A score must be a number before anything is asked or written.
    if (const Field *notANumber = record.firstNonNumericScore()) {
        ui::inform(this, notANumberMessage(notANumber->column));
        control(notANumber->control)->setFocus();
        return;
    }
    if (ui::askYesNo(this, kQuestion, kTips)) {
        // A refused write keeps the fields and the grid as they are, so nothing typed is lost.
        if (!write(record))
            return;
    }
    showRows(m_table.listQuery);
    clearFields(this, m_table.fields);
}

bool EditForm::write(const Record &record)
{
    using Outcome = store::records::KeyedWrite::Outcome;
    const auto written = [&] {
        // The connection is closed before the user is told anything.
        store::Connection connection;
        return store::records::changeKeyed(connection, m_kind, record.changes(m_table.written), record.key(m_kind));
    }();
    if (!written) {
        ui::databaseError(this, written.reason());
        return false;
    }
    if (written->outcome == Outcome::SeveralRows) {
        // Nothing was changed; the fields keep the key the rows share.
        ui::inform(this, kSeveralChanged.arg(written->rows));
        return false;
    }
    if (written->outcome == Outcome::NoRow && !m_table.noRowMessage.isEmpty())
        ui::inform(this, m_table.noRowMessage);
    return true;
}

} // namespace forms
