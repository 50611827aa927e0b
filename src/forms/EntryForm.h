#pragma once
// The entry windows: input fields over a grid of the whole table, and the buttons "Increase"
// (Command1), "Remove" (Command2) and "Exit" (Command3). Each window is a table of data read
// by EntryForm; a window that departs from the family says so with a flag here or a small
// override in its own class.

#include "forms/Fields.h"
#include "store/Database.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QPushButton;

namespace ui {
class Grid;
}

namespace forms {

// How the duplicate test compares the key fields with the stored keys.
enum class KeyMatch {
    Trimmed, // both sides without leading and trailing blanks
    AsTyped, // the texts as typed against the values as stored
};

// The entries offered by a combo box, filled in when the window loads.
struct ComboList {
    QString control;
    QStringList items;
};

struct EntryMessages {
    QString addRequired;    // a required field is blank on "Increase"
    QString duplicate;      // a row already holds the key
    QString removeRequired; // a required field is blank on "Remove"
};

struct EntryTable {
    QString className;     // Frm_AddClass, …
    QString caption;
    QSize size;            // client size in twips
    QList<ui::ControlDef> controls; // every control, in tab order, with Command1..3 and DataGrid1
    QString table;         // the one table the window writes
    QList<Field> fields;   // in the order in which they are written and cleared
    QString remarks = {};  // the field stored as " " when it is exactly empty
    QList<ComboList> lists = {};
    QString gridQuery;     // a whole fixed statement
    QStringList key;       // key columns; each is the column of one of the fields
    KeyMatch duplicateTest = KeyMatch::Trimmed;
    QList<GridCopy> gridCopy = {};
    EntryMessages messages;
    bool removeEnabledAtOpening = false;
};

class EntryForm : public ui::Window {
    Q_OBJECT
public:
    EntryForm(const EntryTable &table, QWidget *parent);

    // Shared texts of the family.
    static const QString kAddSuccess;
    static const QString kRemoveQuestion;
    static const QString kRemoveQuestionTitle;
    // Shown after a confirmed removal that found no row with the key.
    static const QString kNothingRemoved;

protected:
    QPushButton *increaseButton() const;
    QPushButton *removeButton() const;
    ui::Grid *grid() const;

    // Called after a grid click has copied its row and enabled "Remove".
    virtual void rowChosen() {}
    // Called after the add-required or the remove-required message (a window that empties
    // some of its fields then overrides it); the fields keep their contents by default.
    virtual void requiredRefused() {}

private:
    void increase();
    void remove();
    void copyRow(int row);
    void refreshGrid();
    void clearAll();

    const Field &fieldOf(const QString &column) const;
    store::Statement duplicateTest() const;
    store::Statement insertStatement() const;
    store::Statement deleteStatement() const;

    const EntryTable &m_table;
};

} // namespace forms
