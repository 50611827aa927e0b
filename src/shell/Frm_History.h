#pragma once
// The record history, for an administrator: the entries newest first, narrowed by kind, key
// text, account and days; the chosen entry's fields before and after side by side, the changed
// ones marked; a removal brought back and a change undone (each a write with an entry of its
// own). Another account is refused the window.

#include "store/History.h"
#include "store/Query.h"
#include "ui/Window.h"

#include <optional>

class QPushButton;
class QTableWidget;

namespace ui {
class Grid;
}

class Frm_History : public ui::Window {
    Q_OBJECT
public:
    explicit Frm_History(QWidget *parent = nullptr);

    // Refused for an account that is not an administrator: it says so and does not open.
    int exec() override;
    void setVisible(bool visible) override;

    // What the window says of its own.
    static const QString kNotAdministrator;
    static const QString kAccountShownOnly;
    static const QString kBroughtBack;
    static const QString kUndone;
    static const QString kRowGone;
    static const QString kSeveralRows;
    static const QString kChangedSince; // %1: the fields that differ, in plain words

    // The entries the filters select, as the grid reads them.
    store::Query entriesQuery() const;

private:
    bool mayOpen() const;
    void find();
    void fillAccounts();
    void choose(int row);
    void showEntry();
    void bringBack();
    void undo();

    ui::Grid *grid() const;
    QTableWidget *fields() const;

    std::optional<store::history::Entry> m_entry; // the chosen one
};
