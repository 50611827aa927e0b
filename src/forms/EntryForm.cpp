#include "forms/EntryForm.h"

#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace forms {

const QString EntryForm::kAddSuccess = u"AddSuccess!"_s;
const QString EntryForm::kRemoveQuestion = u"You Determined To Remove？"_s;
const QString EntryForm::kRemoveQuestionTitle = u"Tips"_s;
const QString EntryForm::kNothingRemoved = u"Without this record, nothing was Removed！"_s;

EntryForm::EntryForm(const EntryTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
{
    ui::buildControls(this, m_table.controls);
    for (const QString &column : m_table.key)
        fieldOf(column); // every key column must be one of the fields

    connect(increaseButton(), &QPushButton::clicked, this, &EntryForm::increase);
    connect(removeButton(), &QPushButton::clicked, this, &EntryForm::remove);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, &EntryForm::close);
    connect(grid(), &ui::Grid::rowClicked, this, &EntryForm::copyRow);

    // Load: the lists, empty fields, the grid, the buttons.
    for (const ComboList &list : m_table.lists) {
        if (auto *combo = control<QComboBox>(list.control))
            combo->addItems(list.items);
    }
    clearAll();
    refreshGrid();
    removeButton()->setEnabled(m_table.removeEnabledAtOpening);
    increaseButton()->setEnabled(true);
}

QPushButton *EntryForm::increaseButton() const { return control<QPushButton>(u"Command1"_s); }
QPushButton *EntryForm::removeButton() const { return control<QPushButton>(u"Command2"_s); }
ui::Grid *EntryForm::grid() const { return control<ui::Grid>(u"DataGrid1"_s); }

const Field &EntryForm::fieldOf(const QString &column) const
{
    for (const Field &field : m_table.fields) {
        if (field.column == column)
            return field;
    }
    qFatal("%s: key column %s is none of its fields", qPrintable(m_table.className), qPrintable(column));
}

void EntryForm::clearAll() { clearFields(this, m_table.fields); }

void EntryForm::refreshGrid()
{
    if (const auto shown = grid()->run({m_table.gridQuery, {}}); !shown)
        ui::databaseError(this, shown.reason());
}

store::Statement EntryForm::duplicateTest() const
{
    const bool trimmed = m_table.duplicateTest == KeyMatch::Trimmed;
    QStringList conditions;
    QVariantList values;
    for (const QString &column : m_table.key) {
        const QString text = fieldText(this, fieldOf(column));
        // The trimmed form matches the expression indexes on the key columns.
        conditions << (trimmed ? store::trimmedSql(column) + u" COLLATE NOCASE = ?"_s : column + u" = ?"_s);
        values << (trimmed ? store::trimBlanks(text) : text);
    }
    return {u"select 1 from %1 where %2 limit 1"_s.arg(m_table.table, conditions.join(u" and "_s)), values};
}

store::Statement EntryForm::insertStatement() const
{
    QStringList columns;
    QStringList placeholders;
    QVariantList values;
    for (const Field &field : m_table.fields) {
        QVariant value = ui::valueOf(control(field.control));
        // An empty remarks box is stored as one blank, never as an empty or missing value.
        if (field.control == m_table.remarks && value.toString().isEmpty())
            value = u" "_s;
        columns << field.column;
        placeholders << u"?"_s;
        values << value;
    }
    return {u"insert into %1 (%2) values (%3)"_s.arg(m_table.table, columns.join(u", "_s),
                                                      placeholders.join(u", "_s)),
            values};
}

store::Statement EntryForm::deleteStatement() const
{
    QStringList conditions;
    QVariantList values;
    for (const QString &column : m_table.key) {
        conditions << u"%1 = ?"_s.arg(column);
        values << fieldText(this, fieldOf(column));
    }
    return {u"delete from %1 where %2"_s.arg(m_table.table, conditions.join(u" and "_s)), values};
}

void EntryForm::increase()
{
    if (anyRequiredBlank(this, m_table.fields)) {
        ui::inform(this, m_table.messages.addRequired);
        requiredRefused();
        return;
    }

    enum class Outcome { Added, Duplicate, Refused };
    Outcome outcome = Outcome::Refused;
    QString reason;
    {
        // The connection is closed before any box is shown.
        store::Connection connection;
        const auto found = connection.exists(duplicateTest());
        if (!found) {
            reason = found.reason();
        } else if (*found) {
            outcome = Outcome::Duplicate;
        } else if (const auto added = connection.execute(insertStatement()); !added) {
            reason = added.reason();
        } else {
            outcome = Outcome::Added;
        }
    }

    switch (outcome) {
    case Outcome::Duplicate:
        ui::inform(this, m_table.messages.duplicate);
        control(m_table.fields.first().control)->setFocus();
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
    if (anyRequiredBlank(this, m_table.fields)) {
        ui::inform(this, m_table.messages.removeRequired);
        requiredRefused();
        return;
    }

    if (ui::askYesNo(this, kRemoveQuestion, kRemoveQuestionTitle)) {
        const store::Result<int> removed = [this] {
            store::Connection connection;
            return connection.execute(deleteStatement());
        }();
        if (!removed) {
            // Nothing was removed; the fields keep the key so the user can try again.
            ui::databaseError(this, removed.reason());
            refreshGrid();
            return;
        }
        if (*removed == 0)
            ui::inform(this, kNothingRemoved);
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
