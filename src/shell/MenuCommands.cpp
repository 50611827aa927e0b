#include "shell/MenuCommands.h"

// One line per window: the menu command's name and the window it opens.

using namespace Qt::Literals::StringLiterals;

QHash<QString, ui::WindowFactory> windowCommands()
{
    return {
    };
}
