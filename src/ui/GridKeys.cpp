// The grid's keyboard: a row is chosen with the arrow keys and Space or Return, as a click
// chooses it, and Tab goes on to the window's next control instead of walking the cells.

#include "ui/Grid.h"

#include <QKeyEvent>

namespace ui {

void Grid::setUpKeyboard() { setTabKeyNavigation(false); }

bool Grid::chooseByKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !currentIndex().isValid())
        return false;
    clickRow(currentIndex().row());
    return true;
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    if (chooseByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
