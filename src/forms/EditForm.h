#pragma once
// The edit windows: a grid that first shows the rows of Module1::LastQuery, fields into which
// the user types a record's key and its new values, and the buttons "Laws" (Command1, writes
// the values into the row with that key), "Exit" (Command2) and "Back" (Command3, opens the
// query window again). Only an administrator may change records.

#include "forms/Fields.h"
#include "store/Database.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ui {
class Grid;
}

namespace forms {

// When "Laws" writes a column.
enum class WriteRule {
    Always,      // the field's value as typed (a date picker's date)
    WhenNotEmpty // only when the box is not empty; an empty box keeps the stored value
};

struct WrittenColumn {
    QString column; // the column of one of the fields
    WriteRule rule = WriteRule::Always;
};

// The entries offered by a combo box, filled in when the window opens.
struct EditList {
    QString control;
    QStringList items;
};

struct EditTable {
    QString className;
    QString caption;
    QSize size;                      // client size in twips
    QList<ui::ControlDef> controls; // every control in tab order, with DataGrid1 and Command1..3
    QString table;
    QList<Field> fields;             // the input fields, bound to columns; required ones tested trimmed
    QStringList key;                 // key columns, each the column of a field, read as typed; never written
    QList<WrittenColumn> written;    // the columns "Laws" overwrites
    QList<EditList> lists = {};
    QList<GridCopy> gridCopy = {};   // what a click on a grid row copies; mostly nothing
    QString listQuery;               // a whole fixed statement, shown after "Laws"
    QString requiredMessage;
    QString noRowMessage;            // "Laws" confirmed, but no row holds the typed key
    ui::WindowFactory queryWindow;   // opened again by "Back"
};

class EditForm : public ui::Window {
    Q_OBJECT
public:
    EditForm(const EditTable &table, QWidget *parent);

    // The family's shared texts.
    static const QString kNoAuthority;
    static const QString kQuestion;
    static const QString kTips;

    QList<ui::WindowFactory> followingWindows() const override { return {m_table.queryWindow}; }

protected:
    ui::Grid *grid() const;

    // A window that departs from the family overrides these: what follows the required-field
    // message, and what a click on a grid row does after the copy of gridCopy (nothing by
    // default).
    virtual void requiredRefused() {}
    virtual void rowClicked(int row) { Q_UNUSED(row); }

    void showEvent(QShowEvent *event) override;

private:
    void laws();
    // Writes the fields into the row with the typed key; false when the database refused
    // (the user has been told why).
    bool write();
    void showRows(const store::Statement &statement);
    const Field &fieldOf(const QString &column) const;
    store::Statement updateStatement() const;

    const EditTable &m_table;
    bool m_shown = false;
};

} // namespace forms
