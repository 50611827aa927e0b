#include "forms/Fields.h"

#include <QComboBox>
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
    for (const Field &field : fields) {
        QWidget *control = window->findChild<QWidget *>(field.control);
        // An emptied combo box chooses no entry either, so the arrow keys start again from
        // the first entry of its list.
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(-1);
        ui::clear(control);
    }
}

} // namespace forms
