#pragma once
// What every window of the application shares: its icon, its fonts, its settings' home.

#include <QIcon>

namespace ui {

// Call once after the QApplication exists.
void initialiseApplication();
QIcon applicationIcon();

} // namespace ui
