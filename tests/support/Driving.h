#pragma once
// Driving a window as a person does: typing into its controls by name, pressing its buttons,
// reading what its boxes and grid show.

#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <utility>

namespace testing {

using Typed = QList<std::pair<QString, QString>>; // control name → text

// Types each text into the control of its name (a combo box's edit text, a box's text).
void type(ui::Window &window, const Typed &boxes);
// The same, from a flat list of names and texts: {"Text1", "2004", "Text2", "Maths", …}.
void type(ui::Window &window, const QStringList &namesAndTexts);
// Clicks the button of that name (Command1, Option2, …).
void click(ui::Window &window, const QString &button);
QString textOf(const ui::Window &window, const QString &control);
// Every row the window's DataGrid1 shows, each value as text.
QList<QStringList> gridRows(ui::Window &window);

// The shown top-level window of class W, or null when none is shown.
template <class W>
W *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<W *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Deletes every top-level window of that class (a main window a sign-in opened, say).
void deleteTopLevelWindows(const char *className);

// A window of class W, shown and exposed, with the driving functions at hand.
template <class W>
struct Driver {
    W window;
    Driver()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void type(const Typed &boxes) { testing::type(window, boxes); }
    void click(const QString &button) { testing::click(window, button); }
    QString text(const QString &control) const { return testing::textOf(window, control); }
    QList<QStringList> gridRows() { return testing::gridRows(window); }
};

} // namespace testing
