#pragma once
// What the three form families share: fields bound to columns, and reading them off a window.

#include "ui/Controls.h"

#include <QString>
#include <QVariantList>
#include <span>

class QWidget;

namespace forms {

// An input control bound to one column.
struct Field {
    QString control;       // Text1, Combo2, DTPicker1, …
    QString column;        // the column it reads or writes
    bool required = false; // must not be blank after trimming
};

// Whether any required field is blank after trimming leading and trailing blanks.
bool anyRequiredBlank(const QWidget *window, std::span<const Field> fields);
// Empties the text boxes and combo boxes (no entry of a list stays chosen); date pickers keep
// their dates.
void clearFields(QWidget *window, std::span<const Field> fields);
// The text of one field's control as typed (a date picker's date as yyyy-MM-dd).
QString fieldText(const QWidget *window, const Field &field);

} // namespace forms
