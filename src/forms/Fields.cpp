#include "forms/Fields.h"

#include "store/Blanks.h"
#include "ui/Grid.h"

#include <QWidget>

namespace forms {

QString fieldText(const QWidget *window, const Field &field)
{
    return ui::textOf(window->findChild<QWidget *>(field.control));
}

bool anyRequiredBlank(const QWidget *window, std::span<const Field> fields)
{
    for (const Field &field : fields) {
        if (field.required && store::isBlankText(fieldText(window, field)))
            return true;
    }
    return false;
}

void clearFields(QWidget *window, std::span<const Field> fields)
{
    for (const Field &field : fields)
        ui::clear(window->findChild<QWidget *>(field.control));
}

void copyGridRow(QWidget *window, const ui::Grid *grid, int row, std::span<const GridCopy> copies)
{
    const QStringList columns = grid->columns();
    for (const GridCopy &copy : copies) {
        const int column = copy.column.isEmpty() ? copy.position : int(columns.indexOf(copy.column));
        if (QWidget *field = window->findChild<QWidget *>(copy.control); field && column >= 0)
            ui::setTextOf(field, grid->value(row, column));
    }
}

} // namespace forms
