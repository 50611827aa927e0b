#include "forms/Fields.h"

#include <QWidget>

namespace forms {

QString fieldText(const QWidget *window, const Field &field)
{
    return ui::textOf(window->findChild<QWidget *>(field.control));
}

bool anyRequiredBlank(const QWidget *window, std::span<const Field> fields)
{
    for (const Field &field : fields) {
        if (field.required && fieldText(window, field).trimmed().isEmpty())
            return true;
    }
    return false;
}

void clearFields(QWidget *window, std::span<const Field> fields)
{
    for (const Field &field : fields)
        ui::clear(window->findChild<QWidget *>(field.control));
}

} // namespace forms
