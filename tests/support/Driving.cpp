/*
 * Finds controls by name in a window and works them directly, so a press is the button's own
 * click() and not a mouse event. A missing control or button is recorded as a test failure, while
 * a missing grid only reads as no rows.
 */
#include "support/Driving.h"

#include <QApplication>

namespace testing {

void type(ui::Window &window, const Typed &boxes)
{
    for (const auto &[name, text] : boxes) {
        QWidget *control = window.control(name);
        if (!control)
            QTest::qFail(qPrintable(QStringLiteral("no control %1 to type into").arg(name)), __FILE__, __LINE__);
        ui::setTextOf(control, text);
    }
}

void type(ui::Window &window, const QStringList &namesAndTexts)
{
    Typed boxes;
    // Takes whole pairs only: five entries give two pairs and the fifth is left out.
    for (qsizetype i = 0; i + 1 < namesAndTexts.size(); i += 2)
        boxes.append({namesAndTexts.at(i), namesAndTexts.at(i + 1)});
    type(window, boxes);
}

void click(ui::Window &window, const QString &button)
{
    auto *control = window.control<QAbstractButton>(button);
    if (!control) {
        // qFail records the failure and comes back, so the return below is what keeps a null
        // button from being clicked.
        QTest::qFail(qPrintable(QStringLiteral("no button %1 to click").arg(button)), __FILE__, __LINE__);
        return;
    }
    control->click();
}

QString textOf(const ui::Window &window, const QString &control) { return ui::textOf(window.control(control)); }

QList<QStringList> gridRows(ui::Window &window)
{
    auto *grid = window.control<ui::Grid>(QStringLiteral("DataGrid1"));
    return grid ? grid->allRows() : QList<QStringList>();
}

void deleteTopLevelWindows(const char *className)
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Subclasses of the named class match too, and so do hidden windows.
        if (widget->inherits(className))
            windows << widget;
    }
    qDeleteAll(windows);
}

} // namespace testing
