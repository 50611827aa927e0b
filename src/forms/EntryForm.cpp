#include "forms/EntryForm.h"

#include "store/KeyedWrites.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace forms {

const QString EntryForm::kAddSuccess = u"AddSuccess!"_s;
const QString EntryForm::kRemoveQuestion = u"You Determined To Remove？"_s;
const QString EntryForm::kRemoveQuestionTitle = u"Tips"_s;
// The program's own sentences, so in half-width marks as the edit windows' no-row texts; the
// full-width ones belong to the texts the office has always seen.
const QString EntryForm::kNothingRemoved = u"Without this record, nothing was Removed."_s;
const QString EntryForm::kSeveralRemoved =
    u"%1 records hold this key, so nothing was Removed. velmora-admin check lists them, to be merged into one."_s;

EntryForm::EntryForm(const EntryTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
    , m_kind(*table.kind)
    , m_controls(withChoices(table.controls, table.fields, *table.kind))
{
    ui::buildControls(this, m_controls);
    TableCheck check(*this, m_kind);
    check.recordWindow(m_table.fields, m_table.gridCopy, m_table.emptiedAfterRequired);
    reportTableProblems(check.problems());

    connect(increaseButton(), &QPushButton::clicked, this, &EntryForm::increase);
    connect(removeButton(), &QPushButton::clicked, this, &EntryForm::remove);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, &EntryForm::close);
    connect(grid(), &ui::Grid::rowClicked, this, &EntryForm::copyRow);

    // Load: empty fields, the grid, the buttons.
    clearAll();
    refreshGrid();
    removeButton()->setEnabled(m_table.removeEnabledAtOpening);
    increaseButton()->setEnabled(true);
}

QPushButton *EntryForm::increaseButton() const { return control<QPushButton>(u"Command1"_s); }
QPushButton *EntryForm::removeButton() const { return control<QPushButton>(u"Command2"_s); }
ui::Grid *EntryForm::grid() const { return control<ui::Grid>(u"DataGrid1"_s); }

void EntryForm::clearAll() { clearFields(this, m_table.fields); }

void EntryForm::refreshGrid()
{
    if (const auto shown = grid()->run(m_table.gridQuery); !shown)
        ui::databaseError(this, shown.reason());
}

void EntryForm::refuseRequired(const QString &message)
{
    ui::inform(this, message);
    clearControls(this, m_table.emptiedAfterRequired);
}

void EntryForm::increase()
{
    const Record record = Record::read(*this, m_table.fields, m_kind);
    if (record.anyRequiredBlank())
        return refuseRequired(m_table.messages.addRequired);

    enum class Outcome { Added, Duplicate, NotANumber, Refused };
    const Field *notANumber = record.firstNonNumericScore();
    const auto [outcome, reason] = [&]() -> std::pair<Outcome, QString> {
        // The connection is closed before any box is shown.
        store::Connection connection;
        // A score is tested after the window's own checks, and nothing is written without it.
        if (notANumber) {
            const auto found = connection.exists(store::records::duplicateTest(m_kind, record.key(m_kind)));
            if (!found)
                return {Outcome::Refused, found.reason()};
            return {*found ? Outcome::Duplicate : Outcome::NotANumber, {}};
        }
        // The test and the insert in one transaction: another copy of the program adding the
        // same key at the same moment either waits and finds this row, or is found here; a
        // unique index's refusal is a duplicate too.
        const auto added = store::records::addKeyed(connection, m_kind, record.key(m_kind), record.newRow());
        if (!added)
            return {Outcome::Refused, added.reason()};
        if (added->outcome == store::records::KeyedWrite::Outcome::KeyTaken)
            return {Outcome::Duplicate, {}};
        return {Outcome::Added, {}};
    }();

    switch (outcome) {
    case Outcome::Duplicate:
        ui::inform(this, m_table.messages.duplicate);
        control(m_table.fields.first().control)->setFocus();
        return;
    case Outcome::NotANumber:
        ui::inform(this, notANumberMessage(notANumber->column));
        control(notANumber->control)->setFocus();
        return;
    case Outcome::Refused:
        // The fields keep what the user typed, so nothing is lost.
        ui::databaseError(this, reason);
        return;
    case Outcome::Added:
        ui::inform(this, kAddSuccess);
        refreshGrid();
        clearAll();
        return;
    }
}

void EntryForm::remove()
{
    const Record record = Record::read(*this, m_table.fields, m_kind);
    if (record.anyRequiredBlank())
        return refuseRequired(m_table.messages.removeRequired);

    if (ui::askYesNo(this, kRemoveQuestion, kRemoveQuestionTitle)) {
        const auto removed = [&] {
            store::Connection connection;
            return store::records::removeKeyed(connection, m_kind, record.key(m_kind));
        }();
        if (!removed) {
            // Nothing was removed; the fields keep the key so the user can try again.
            ui::databaseError(this, removed.reason());
            refreshGrid();
            return;
        }
        switch (removed->outcome) {
        case store::records::KeyedWrite::Outcome::SeveralRows:
            // Nothing was removed; the fields keep the key the rows share.
            ui::inform(this, kSeveralRemoved.arg(removed->rows));
            refreshGrid();
            return;
        case store::records::KeyedWrite::Outcome::NoRow: ui::inform(this, kNothingRemoved); break;
        case store::records::KeyedWrite::Outcome::Written:
        case store::records::KeyedWrite::Outcome::KeyTaken: break;
        }
    }
    refreshGrid();
    clearAll();
}

void EntryForm::copyRow(int row)
{
    copyGridRow(this, grid(), row, m_table.gridCopy);
    removeButton()->setEnabled(true);
    rowChosen();
}

} // namespace forms
