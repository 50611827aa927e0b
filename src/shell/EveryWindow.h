#pragma once
// Every dialog window of the program, found from the menu commands and the windows each of
// them may open next (the edit windows that only a query window opens). Checks that must hold
// for every window, present and to come, run over this list.

#include "ui/Window.h"

#include <QList>
#include <QString>

struct NamedWindow {
    QString className;
    ui::WindowFactory factory;
};

// The login window first, the first start's window that creates the file, then every window
// reachable from the main window's menu, each once.
QList<NamedWindow> everyWindow();
