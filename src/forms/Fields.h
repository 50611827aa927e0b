#pragma once
// What the three form families share: fields bound to columns, the record a window's fields
// hold at one moment, copying a grid row into them, and the check of a window table's names.

#include "store/Kinds.h"
#include "store/RecordStatements.h"
#include "ui/Controls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class QWidget;

namespace ui {
class Grid;
class Window;
} // namespace ui

namespace forms {

// An input control bound to one column.
struct Field {
    QString control;       // Text1, Combo2, DTPicker1, …
    QString column;        // the column it reads or writes
    // Whether it must not be blank: as its column's rule says, unless the window departs from
    // it (a window's own exception, written next to its table).
    std::optional<bool> required = std::nullopt;
};

// The field bound to COLUMN; nullptr when none is.
const Field *fieldOf(std::span<const Field> fields, const QString &column);

// A grid column copied into a field when the user clicks a row: by the column's name, or,
// where a query lists a column twice, by its position (0 = first column).
struct GridCopy {
    QString control;
    QString column = {};
    int position = -1;
};

// When an edit window writes a column.
enum class WriteRule {
    Always,      // the field's value as typed; a date picker's date once the user set it in this window
    WhenNotEmpty // only when the box is not empty; an empty box keeps the stored value
};

struct WrittenColumn {
    QString column; // the column of one of the fields
    WriteRule rule = WriteRule::Always;
};

// What a window says when a score box holds no number, naming the box's column.
QString notANumberMessage(const QString &column);

// The contents of a window's fields, read once; the required test, the duplicate test and the
// write all work from the same record. KIND gives each field's column type.
class Record {
public:
    static Record read(const ui::Window &window, std::span<const Field> fields, const store::RecordKind &kind);

    // Whether a required field is blank.
    bool anyRequiredBlank() const;
    // The first field bound to a score column whose text is no decimal number (an empty
    // score field too); nullptr when there is none.
    const Field *firstNonNumericScore() const;
    // A field's text as typed (a date picker's date as yyyy-MM-dd); empty for an unbound column.
    QString text(const QString &column) const;
    // The texts of the kind's key columns, as typed, in the key's order.
    QStringList key(const store::RecordKind &kind) const;
    // Every field's value for a new row: texts as typed, dates as dates, a score as the number
    // typed, an exactly empty field of a remarks column as one blank.
    store::records::ColumnValues newRow() const;
    // The values an edit writes: WRITTEN's columns, less a date the user has not set since the
    // window opened and an empty box whose rule keeps the stored value.
    store::records::ColumnValues changes(std::span<const WrittenColumn> written) const;

private:
    struct Value {
        const Field *field;
        QString text;
        bool date = false;        // from a date picker
        bool dateChanged = false; // the user set that picker since the window opened
        bool score = false;       // bound to a score column
        bool required = false;    // the field's rule, or its column's
        bool remarks = false;     // an exactly empty text is stored as one blank
    };
    // The value written for V: a score as the number typed (store::scoreValue), otherwise the text.
    static QVariant valueWritten(const Value &v);
    const Value *valueOf(const QString &column) const;

    QList<Value> m_values;
};

// Copies the columns of the grid's ROW into the fields that COPIES name (a column that holds
// no value gives an empty field); every other control keeps what it shows.
void copyGridRow(QWidget *window, const ui::Grid *grid, int row, std::span<const GridCopy> copies);

// Empties the text boxes and combo boxes (no entry of a list stays chosen); date pickers keep
// the dates they show, and a date the user set is written again by the next change.
void clearFields(QWidget *window, std::span<const Field> fields);
void clearControls(QWidget *window, const QStringList &controls);

// CONTROLS with every combo box that a field binds to a column with fixed choices offering
// those choices, unless its own table row lists entries of its own.
QList<ui::ControlDef> withChoices(QList<ui::ControlDef> controls, std::span<const Field> fields,
                                  const store::RecordKind &kind);

// Collects what is wrong with a window table: names of controls that the window lacks, columns
// that its kind lacks, key columns that no field holds.
class TableCheck {
public:
    TableCheck(const ui::Window &window, const store::RecordKind &kind);

    void control(const QString &name, const char *role);
    void column(const QString &name, const char *role);
    void fields(std::span<const Field> fields);
    void keyAmongFields(std::span<const Field> fields);
    void gridCopies(std::span<const GridCopy> copies);
    void controls(const QStringList &names, const char *role);
    void problem(const QString &text) { m_problems << text; }

    // What entry and edit windows share: their three buttons and grid, their fields bound to
    // the kind's columns with the key among them, their grid copies, the controls they empty.
    void recordWindow(std::span<const Field> fields, std::span<const GridCopy> copies, const QStringList &emptied);

    QStringList problems() const { return m_problems; }

private:
    const ui::Window &m_window;
    const store::RecordKind &m_kind;
    QStringList m_problems;
};

} // namespace forms
