#pragma once
// The edit windows: a grid that first shows the rows of Module1::LastQuery, fields into which
// the user types a record's key and its new values, and the buttons "Laws" (Command1, writes
// the values into the row with that key), "Exit" (Command2) and "Back" (Command3, opens the
// query window again). Only an administrator may change records.

#include "forms/Fields.h"
#include "store/Kinds.h"
#include "store/Query.h"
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

struct EditTable {
    QString className;
    QString caption;
    QSize size;                      // client size in twips
    QList<ui::ControlDef> controls;  // every control in tab order, with DataGrid1 and Command1..3
    const store::RecordKind *kind;   // its table and key: key fields read as typed, never written
    QList<Field> fields;             // the input fields, bound to columns; required ones tested trimmed
    QList<WrittenColumn> written;    // the columns "Laws" overwrites
    QList<GridCopy> gridCopy = {};   // what a click on a grid row copies; mostly nothing
    store::Query listQuery;          // the fixed list of the whole table, shown after "Laws"
    QString requiredMessage;
    QString noRowMessage;            // "Laws" confirmed, but no row holds the typed key
    ui::WindowFactory queryWindow;   // opened again by "Back"
    QStringList emptiedAfterRequired = {}; // controls emptied after the required-field message
};

class EditForm : public ui::Window {
    Q_OBJECT
public:
    EditForm(const EditTable &table, QWidget *parent);

    // The window's table, for the checks that visit every window.
    const EditTable &table() const { return m_table; }

    // The family's shared texts.
    static const QString kNoAuthority;
    static const QString kQuestion;
    static const QString kTips;
    // Shown instead of "Laws" writing when the key names more than one row (%1: how many).
    static const QString kSeveralChanged;

    QList<ui::WindowFactory> followingWindows() const override { return {m_table.queryWindow}; }

protected:
    ui::Grid *grid() const;

    // What a click on a grid row does after the copy of gridCopy (nothing by default).
    virtual void rowClicked(int row) { Q_UNUSED(row); }

    void showEvent(QShowEvent *event) override;

private:
    void laws();
    // Writes the record into the row with its key; false when nothing was written because the
    // database refused or the key names several rows (the user has been told why).
    bool write(const Record &record);
    void showRows(const store::Query &query);

    const EditTable &m_table;
    const store::RecordKind &m_kind;
    const QList<ui::ControlDef> m_controls; // the table's controls with the kind's combo choices
    bool m_shown = false;
};

} // namespace forms
