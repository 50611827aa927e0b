/*
 * Takes one snapshot of a window's input controls and derives the required-field test, the key,
 * the insert values and the update values from it. Record::read joins each field's control with
 * its column in the kind and keeps the outcome as flags, so the later methods need neither the
 * window nor the column rules again. Records hold pointers into the caller's field table, which
 * must therefore outlive them. The free functions work in the other direction and fill or empty
 * controls by name. TableCheck gathers the mistakes of a window table into one list instead of
 * stopping at the first.
 */
#include "forms/Fields.h"

#include "store/Blanks.h"
#include "store/DecimalNumber.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"
#include "ui/Window.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace forms {

// The result points into the caller's table, so it is valid only as long as that table. If two
// fields share a column, the first one is returned.
const Field *fieldOf(std::span<const Field> fields, const QString &column)
{
    for (const Field &field : fields) {
        if (field.column == column)
            return &field;
    }
    return nullptr;
}

QString notANumberMessage(const QString &column)
{
    return u"%1 must be a number (for example 75 or 82.5)，Please Re - Input！"_s.arg(column);
}

Record Record::read(const ui::Window &window, std::span<const Field> fields, const store::RecordKind &kind)
{
    Record record;
    for (const Field &field : fields) {
        const QWidget *control = window.control(field.control);
        Value value{&field, ui::textOf(control)};
        // A column the kind does not know gives a null pointer. The field is then neither score
        // nor remarks, and is required only if its own rule says so.
        const store::Column *column = kind.column(field.column);
        value.score = column && column->type == store::ColumnType::Score;
        // The field's own rule wins even when it is false: required = false on a required column
        // makes the box optional, while an unset rule takes the column's.
        value.required = field.required.value_or(column && column->required);
        value.remarks = column && column->remarksBlank;
        // The cast gives null for other controls, which leaves both date flags false, so changes()
        // never holds back their text as an untouched date.
        if (const auto *picker = qobject_cast<const ui::DatePicker *>(control)) {
            value.date = true;
            value.dateChanged = picker->changedByUser();
        }
        record.m_values << value;
    }
    return record;
}

const Record::Value *Record::valueOf(const QString &column) const
{
    for (const Value &value : m_values) {
        if (value.field->column == column)
            return &value;
    }
    return nullptr;
}

bool Record::anyRequiredBlank() const
{
    for (const Value &value : m_values) {
        if (value.required && store::isBlankText(value.text))
            return true;
    }
    return false;
}

const Field *Record::firstNonNumericScore() const
{
    // Values keep the order of the field table, so the message names the earliest faulty box in
    // that order.
    for (const Value &value : m_values) {
        if (value.score && !store::isDecimalNumber(value.text))
            return value.field;
    }
    return nullptr;
}

QVariant Record::valueWritten(const Value &v)
{
    // The score column holds numbers: the typed number itself, read once here, so that the
    // store keeps the nearest double whatever its own reading of text would make of it.
    return v.score ? store::scoreValue(v.text) : QVariant(v.text);
}

QString Record::text(const QString &column) const
{
    const Value *value = valueOf(column);
    return value ? value->text : QString();
}

QStringList Record::key(const store::RecordKind &kind) const
{
    // A key column without a field adds an empty text rather than being skipped, so the list keeps
    // the length and order of kind.key.
    QStringList texts;
    for (const QString &column : kind.key)
        texts << text(column);
    return texts;
}

store::records::ColumnValues Record::newRow() const
{
    // An untouched date picker is written here too, unlike in changes(): a new row has no stored
    // date that could be preserved.
    store::records::ColumnValues row;
    for (const Value &value : m_values) {
        // An empty remarks box is stored as one blank, never as an empty or missing value.
        const bool emptyRemarks = value.remarks && value.text.isEmpty();
        row << store::records::ColumnValue{value.field->column, emptyRemarks ? QVariant(u" "_s) : valueWritten(value)};
    }
    return row;
}

store::records::ColumnValues Record::changes(std::span<const WrittenColumn> written) const
{
    store::records::ColumnValues assignments;
    // The assignments follow the order of the written list, not of the fields. A listed column
    // without a field is left out, and the result can be empty.
    for (const WrittenColumn &column : written) {
        const Value *value = valueOf(column.column);
        if (!value)
            continue;
        // A picker the user has not touched shows its opening date, not the stored one; one set
        // in this window shows the user's date, written with every change until it closes.
        if (value->date && !value->dateChanged)
            continue;
        // Only an exactly empty text keeps the stored value. A box holding a single blank passes
        // this test and overwrites it.
        if (column.rule == WriteRule::WhenNotEmpty && value->text.isEmpty())
            continue;
        assignments << store::records::ColumnValue{column.column, valueWritten(*value)};
    }
    return assignments;
}

void clearFields(QWidget *window, std::span<const Field> fields)
{
    // findChild searches all descendants, so boxes inside frames are found as well.
    for (const Field &field : fields)
        ui::clear(window->findChild<QWidget *>(field.control));
}

void clearControls(QWidget *window, const QStringList &controls)
{
    for (const QString &name : controls)
        ui::clear(window->findChild<QWidget *>(name));
}

void copyGridRow(QWidget *window, const ui::Grid *grid, int row, std::span<const GridCopy> copies)
{
    const QStringList columns = grid->columns();
    for (const GridCopy &copy : copies) {
        // A column name takes precedence over a position. A name the grid lacks gives -1, as does
        // an unset position, and the test below then leaves the control untouched.
        const int column = copy.column.isEmpty() ? copy.position : int(columns.indexOf(copy.column));
        if (QWidget *field = window->findChild<QWidget *>(copy.control); field && column >= 0)
            ui::setTextOf(field, grid->value(row, column));
    }
}

QList<ui::ControlDef> withChoices(QList<ui::ControlDef> controls, std::span<const Field> fields,
                                  const store::RecordKind &kind)
{
    // The list was passed by value, so the caller's definitions stay unchanged. If several fields
    // bind the same combo box to known columns, the choices of the last one remain.
    for (ui::ControlDef &def : controls) {
        if (def.kind != ui::Kind::ComboBox || !def.items.isEmpty())
            continue;
        for (const Field &field : fields) {
            const store::Column *column = kind.column(field.column);
            if (field.control == def.name && column)
                def.items = column->choices;
        }
    }
    return controls;
}

// Both arguments are kept as references and must outlive the check.
TableCheck::TableCheck(const ui::Window &window, const store::RecordKind &kind)
    : m_window(window)
    , m_kind(kind)
{
}

void TableCheck::control(const QString &name, const char *role)
{
    if (!m_window.control(name))
        m_problems << u"%1 names the control %2, which the window does not have"_s.arg(QLatin1StringView(role), name);
}

void TableCheck::column(const QString &name, const char *role)
{
    if (!m_kind.hasColumn(name))
        m_problems << u"%1 names the column %2, which %3 does not have"_s.arg(QLatin1StringView(role), name, m_kind.table);
}

void TableCheck::fields(std::span<const Field> fields)
{
    for (const Field &field : fields) {
        control(field.control, "a field");
        column(field.column, "a field");
    }
}

void TableCheck::keyAmongFields(std::span<const Field> fields)
{
    for (const QString &key : m_kind.key) {
        if (!fieldOf(fields, key))
            m_problems << u"the key column %1 is none of the fields"_s.arg(key);
    }
}

void TableCheck::gridCopies(std::span<const GridCopy> copies)
{
    for (const GridCopy &copy : copies) {
        control(copy.control, "a grid copy");
        // A position is tested only for being negative, since the number of columns in the grid is
        // not known here.
        if (!copy.column.isEmpty())
            column(copy.column, "a grid copy");
        else if (copy.position < 0)
            m_problems << u"the grid copy into %1 names neither a column nor a position"_s.arg(copy.control);
    }
}

void TableCheck::recordWindow(std::span<const Field> fields, std::span<const GridCopy> copies,
                              const QStringList &emptied)
{
    controls({u"Command1"_s, u"Command2"_s, u"Command3"_s, u"DataGrid1"_s}, "the family");
    // The parameter hides the method of the same name, hence the explicit this.
    this->fields(fields);
    keyAmongFields(fields);
    gridCopies(copies);
    controls(emptied, "the list of controls emptied after a required-field message");
}

void TableCheck::controls(const QStringList &names, const char *role)
{
    for (const QString &name : names)
        control(name, role);
}

} // namespace forms
