/*
 * Walks breadth first from the login window, the file creation window and the menu commands
 * through the windows each one leads to.
 */
#include "shell/EveryWindow.h"

#include "shell/Frm_CreateFile.h"
#include "shell/Frm_Login.h"
#include "shell/MenuCommands.h"

#include <QSet>

QList<NamedWindow> everyWindow()
{
    QList<NamedWindow> found;
    QSet<QString> seen;
    QList<ui::WindowFactory> pending{ui::factoryOf<Frm_Login>(), ui::factoryOf<Frm_CreateFile>()};
    const auto commands = windowCommands();
    QStringList names = commands.keys();
    names.sort(); // the same order on every run
    for (const QString &command : names)
        pending << commands.value(command);
    while (!pending.isEmpty()) {
        const ui::WindowFactory factory = pending.takeFirst();
        // Built only to read its name and its successors, then destroyed at the end of this pass.
        const std::unique_ptr<ui::Window> window = factory(nullptr);
        const QString name = window->objectName();
        // Query and edit windows can name each other, so without this test the loop would not end.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        found << NamedWindow{name, factory};
        pending << window->followingWindows();
    }
    return found;
}
