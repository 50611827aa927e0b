#pragma once
// What the main window shows of a record kind: its own menu of commands, its command in the
// statistics menu, its report. Each kind's folder fills one (classes/ClassWindows.cpp, …); the
// shell lists them, one line per kind (shell/RecordWindows.cpp).

#include "reports/ReportLayout.h"
#include "store/Kinds.h"
#include "ui/Window.h"

#include <QList>
#include <QString>

namespace reports {

// A menu command: the action's name and caption (with its access key), the window it opens.
struct MenuCommand {
    QString name;    // Mun_AddClass, …: the action's objectName
    QString caption;
    ui::WindowFactory window;
    bool administratorOnly = false; // disabled for any other account
    QString shortcut = {};
};

struct KindWindows {
    const store::RecordKind *kind;
    QString menu;        // the kind's top-level menu: its objectName
    QString menuCaption;
    QList<MenuCommand> commands; // in the kind's menu, in order
    MenuCommand statistics;      // in the statistics menu
    const ReportLayout *report;  // the statistics window's report
};

} // namespace reports
