#pragma once
// Where the database file lives. A program in a folder of its own keeps Information.mdb
// beside itself when it may write there or the file is already there. An installed program
// (in a system folder such as /usr/bin, beside the share/ folder that holds its launcher), or
// one in a folder it cannot write without a file in it, keeps it in the user's data folder,
// $XDG_DATA_HOME/Velmora (normally ~/.local/share/Velmora).

#include <QString>

namespace store {

// The database file for a program whose executable lies in PROGRAM_FOLDER.
QString defaultDatabaseFile(const QString &programFolder);

// The launcher whose presence tells an installed program in PROGRAM_FOLDER
// (<prefix>/share/applications/<id>.desktop for a program in <prefix>/bin).
QString launcherOf(const QString &programFolder);

} // namespace store
