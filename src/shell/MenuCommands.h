#pragma once
// Which window each menu command opens. A command missing here is in the menu but opens nothing.

#include "ui/Window.h"

#include <QHash>
#include <QString>

QHash<QString, ui::WindowFactory> windowCommands();
