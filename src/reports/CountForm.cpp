/*
 * Runs a statistics window entirely from its CountTable: the table supplies the controls, the
 * criteria and the report. Construction builds the controls, checks the table's names against them
 * and wires the buttons; a print then reads the controls into a select and hands it to Dat_Main,
 * which shows the report. The form keeps a reference to the table, not a copy, so the table must
 * outlive the window.
 */
#include "reports/CountForm.h"

#include "reports/Dat_Main.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace reports {

bool readsAsNumber(const QString &text)
{
    // Digits may be missing on one side of the point but not on both: "5." and ".5" match, "." and
    // "1e3" do not.
    static const QRegularExpression number(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    return number.match(text.trimmed()).hasMatch();
}

// Collects every problem instead of stopping at the first. It looks controls up in the window, so
// they must have been built before.
QStringList CountForm::tableProblemsOf(const CountTable &table) const
{
    QStringList problems;
    const auto column = [&](const QString &name, const QString &role = u"the window"_s) {
        if (!table.kind->hasColumn(name))
            problems << u"%1 names the column %2, which %3 does not have"_s.arg(role, name, table.kind->table);
    };
    const auto controlNamed = [&](const QString &name) {
        if (!control(name))
            problems << u"the control %1 is not in the window"_s.arg(name);
    };
    for (const QString &name : table.baseColumns + table.resultColumns)
        column(name);
    for (const Criterion &criterion : table.criteria) {
        column(criterion.column);
        controlNamed(criterion.check);
        if (!criterion.value.isEmpty())
            controlNamed(criterion.value);
    }
    // The report is filled from this window's select, so its fields must be columns of the same
    // kind.
    for (const QString &name : table.report->fieldColumns())
        column(name, u"the report"_s);
    return problems;
}

CountForm::CountForm(const CountTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
{
    // Comes first because the name check, the clearing and the connections below all find controls
    // by name.
    ui::buildControls(this, table.controls);
    reportTableProblems(tableProblemsOf(table));
    // Load: every box starts empty, no criterion checked; a date picker shows its stored date.
    for (const ui::ControlDef &def : table.controls) {
        if (def.kind == ui::Kind::TextBox || def.kind == ui::Kind::ComboBox)
            ui::clear(control(def.name));
    }
    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &CountForm::statisticsPrint);
    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this, &QDialog::reject);
}

// Starts with a has-value test for each base column, then adds one test per criterion that is
// checked and passes. A checked Number criterion holding "abc" adds nothing, so the select runs
// without that restriction.
store::Select CountForm::statement() const
{
    store::Filter where;
    for (const QString &column : m_table.baseColumns)
        where.tests << store::Test::hasValue(column);
    for (const Criterion &criterion : m_table.criteria) {
        const auto *check = control<QCheckBox>(criterion.check);
        if (!check || !check->isChecked())
            continue;
        // A criterion without a value control gets an invalid QVariant, whose text is empty, so it
        // can pass only as Always.
        const QVariant value = criterion.value.isEmpty() ? QVariant() : ui::valueOf(control(criterion.value));
        const QString text = value.toString();
        const bool passes = criterion.test == Criterion::Test::Always ||
                            (criterion.test == Criterion::Test::Number && readsAsNumber(text)) ||
                            (criterion.test == Criterion::Test::NotEmpty && !text.isEmpty());
        if (!passes)
            continue; // left out without a word
        // The limit is fixed here; whatever was typed plays no part in this condition.
        if (criterion.condition == Criterion::Condition::BelowSixty)
            where.tests << store::Test::below(criterion.column, 60);
        else
            where.tests << store::Test::equals(criterion.column, text); // exactly as typed
    }
    return {.table = m_table.kind->table, .columns = m_table.resultColumns, .where = where};
}

void CountForm::statisticsPrint()
{
    Dat_Main &source = Dat_Main::instance();
    // The preview is modal, so the boxes below are emptied only after the user has closed it. The
    // statement is built before that, while they still hold their values.
    if (const auto shown = source.showReport(*m_table.report, statement(), this); !shown) {
        ui::databaseError(this, shown.reason());
        return; // the typed criteria stay for another try
    }
    // Check boxes are not touched and stay as the user left them.
    for (const ui::ControlDef &def : m_table.controls) {
        if (def.kind == ui::Kind::TextBox || def.kind == ui::Kind::ComboBox)
            ui::clear(control(def.name));
    }
}

} // namespace reports
