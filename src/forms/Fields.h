#pragma once
// What the three form families share: fields bound to columns, reading them off a window, and
// copying a grid row into them.

#include "ui/Controls.h"

#include <QString>
#include <QVariantList>
#include <span>

class QWidget;

namespace ui {
class Grid;
}

namespace forms {

// An input control bound to one column.
struct Field {
    QString control;       // Text1, Combo2, DTPicker1, …
    QString column;        // the column it reads or writes
    bool required = false; // must not be blank after trimming
};

// A grid column copied into a field when the user clicks a row: by the column's name, or,
// where a query lists a column twice, by its position (0 = first column).
struct GridCopy {
    QString control;
    QString column = {};
    int position = -1;
};

// Copies the columns of the grid's ROW into the fields that COPIES name (a column that holds
// no value gives an empty field); every other control keeps what it shows.
void copyGridRow(QWidget *window, const ui::Grid *grid, int row, std::span<const GridCopy> copies);

// Whether any required field is blank after trimming leading and trailing blanks.
bool anyRequiredBlank(const QWidget *window, std::span<const Field> fields);
// Empties the text boxes and combo boxes (no entry of a list stays chosen); date pickers keep
// their dates.
void clearFields(QWidget *window, std::span<const Field> fields);
// The text of one field's control as typed (a date picker's date as yyyy-MM-dd).
QString fieldText(const QWidget *window, const Field &field);

} // namespace forms
