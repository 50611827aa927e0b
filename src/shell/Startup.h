#pragma once

#include "store/Result.h"

#include <QString>

// Finds Information.mdb in FOLDER (the application folder), takes the program's lock on it and
// shows the sign-in window. When there is no file yet, names the command that creates it and
// offers to create it there and then (Frm_CreateFile), as that command would; declined or
// cancelled, returns false with nothing created. When the file cannot be used, tells the user
// the cause (not readable, folder not writable, disk full, in use by another program,
// damaged, not a Velmora file) with the advice that fits it, and returns false; nothing is
// created. A file that can only be read is said at once, and the program runs for looking
// records up.
bool startApplication(const QString &folder);

// What the program sets up before its first window, the same for every window it shows and
// for the benchmarks that measure them: the application's names, icon, style and fonts, and
// DATABASEFILE as the run's file, locked as the program locks it. The failure says why the
// file cannot be used.
store::Result<> prepareApplication(const QString &databaseFile);
