#pragma once
// A window's controls as a table: each row names a control, its kind, caption, place and font,
// and buildControls() makes the widgets. Every widget carries its control name as objectName,
// and the table order is the tab order.

#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

class QWidget;

namespace ui {

enum class Kind {
    Label,
    TextBox,      // one line
    PasswordBox,  // one line, every character shown as "*"
    MemoBox,      // several lines (remarks)
    ComboBox,     // always editable; its text may be any text
    Button,
    CheckBox,
    OptionButton, // option buttons with the same parent are one group: they exclude each other,
                  // are one Tab stop, and the arrow keys move inside the group
    Frame,
    DatePicker,
    ListBox,
    Grid,
};

struct ControlDef {
    QString name;
    Kind kind = Kind::Label;
    QString caption;
    Twips box;
    FontStyle font = kSong105;
    QStringList items;      // list entries of a combo box or list box, in order
    QString frame;          // the frame it stands in (positions are then relative to it)
    QDate date = {2004, 5, 11}; // opening date of a date picker
};

// Makes the controls of SPECS on WINDOW (frames before the controls they hold).
void buildControls(QWidget *window, std::span<const ControlDef> controls);

// The text a control holds as the user sees it: a box's text, a combo box's text, a date
// picker's date as yyyy-MM-dd, a label's caption.
QString textOf(const QWidget *control);
// Sets that text; for a combo box, its edit text (in the list or not).
void setTextOf(QWidget *control, const QString &text);
// Empties a text box or combo box (a password box zeroes its characters first); a date picker
// keeps its date, and whether the user changed it.
void clear(QWidget *control);
// The value a control gives a column: its text, or a date picker's date as yyyy-MM-dd.
QVariant valueOf(const QWidget *control);

} // namespace ui
