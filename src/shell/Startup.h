#pragma once

#include "store/Result.h"

#include <QString>

// Finds Information.mdb in FOLDER (the application folder) and shows the sign-in window. When the file
// cannot be used, tells the user which file and how to create it, and returns false; nothing
// is created.
bool startApplication(const QString &folder);

// What the program sets up before its first window, the same for every window it shows and
// for the benchmarks that measure them: the application's names, icon, style and fonts, and
// DATABASEFILE as the run's file. The failure says why the file cannot be used.
store::Result<> prepareApplication(const QString &databaseFile);
