#pragma once
// The main window's menu tree and the window each command opens: the system's and help's own
// entries, and between them each record kind's menu and statistics command (shell/RecordWindows.h).

#include "ui/Window.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A row whose parent is empty is a top-level menu; a row marked submenu holds items of its
// own; "-" is a separator. A command without a window is in the menu but opens nothing here.
struct MenuEntry {
    QString name;
    QString caption;
    QString parent;
    QString shortcut = {};
    bool submenu = false;
    ui::WindowFactory window = {};
    bool administratorOnly = false; // disabled for any other account
};

// The menu tree in order.
QList<MenuEntry> menuTree();

// Which window each menu command opens.
QHash<QString, ui::WindowFactory> windowCommands();

// The commands that only an administrator may use.
QStringList administratorCommands();
