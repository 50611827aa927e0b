#pragma once

#include <QString>

// Finds Information.mdb in FOLDER (the application folder) and shows the sign-in window. When the file
// cannot be used, tells the user which file and how to create it, and returns false; nothing
// is created.
bool startApplication(const QString &folder);
