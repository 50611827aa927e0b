#pragma once
// The entry windows: input fields over a grid of the whole table, and the buttons "Increase"
// (Command1), "Remove" (Command2) and "Exit" (Command3). Each window is a table of data read
// by EntryForm; a window that departs from the family says so with a flag here or a small
// override in its own class.

#include "forms/Fields.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/Query.h"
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

struct EntryMessages {
    QString addRequired;    // a required field is blank on "Increase"
    QString duplicate;      // a row already holds the key
    QString removeRequired; // a required field is blank on "Remove"
};

struct EntryTable {
    QString className;     // the window class's name, also its objectName
    QString caption;
    QSize size;            // client size in twips
    QList<ui::ControlDef> controls; // every control, in tab order, with Command1..3 and DataGrid1
    const store::RecordKind *kind;  // the table the window writes, its key and duplicate rule
    QList<Field> fields;   // in the order in which they are written and cleared
    store::Query gridQuery; // the fixed list of the rows the grid shows
    QList<GridCopy> gridCopy = {};
    EntryMessages messages;
    bool removeEnabledAtOpening = false;
    QStringList emptiedAfterRequired = {}; // controls emptied after a required-field message
};

class EntryForm : public ui::Window {
    Q_OBJECT
public:
    EntryForm(const EntryTable &table, QWidget *parent);

    // The window's table, for the checks that visit every window.
    const EntryTable &table() const { return m_table; }

    // Shared texts of the family.
    static const QString kAddSuccess;
    static const QString kRemoveQuestion;
    static const QString kRemoveQuestionTitle;
    // Shown after a confirmed removal that found no row with the key.
    static const QString kNothingRemoved;
    // Shown instead of removing when the key names more than one row (%1: how many).
    static const QString kSeveralRemoved;

protected:
    QPushButton *increaseButton() const;
    QPushButton *removeButton() const;
    ui::Grid *grid() const;

    // Called after a grid click has copied its row and enabled "Remove".
    virtual void rowChosen() {}

private:
    void increase();
    void remove();
    void refuseRequired(const QString &message);
    void copyRow(int row);
    void refreshGrid();
    void clearAll();

    const EntryTable &m_table;
    const store::RecordKind &m_kind;
    const QList<ui::ControlDef> m_controls; // the table's controls with the kind's combo choices
};

} // namespace forms
