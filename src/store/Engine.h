#pragma once
// Which database engine holds the office's records. With no setting the program uses the file
// Information.mdb beside it (SQLite); a setting in the group "Database" points it at a PostgreSQL
// server instead, so that several office seats share one set of records. useFile() and
// useServer() choose the dialect (store/Dialect.h) that owns everything the two engines do
// differently; the statement pieces below forward to it.

#include <QString>
#include <optional>

class QSettings;

namespace store {

// A PostgreSQL server as the settings name it. The password is never a setting: libpq finds it
// in the user's password file (~/.pgpass) or service file, or the program asks for it.
struct ServerSettings {
    QString host;        // a host name, or the folder of a Unix socket; empty: libpq's default
    int port = 0;        // 0: libpq's default (5432)
    QString name;        // the database
    QString user;
    QString service;     // a libpq service file's entry; names the rest when given
    QString password;    // only what a prompt gave, for this run; never written anywhere
    QString schema = {}; // a schema of its own (tests); empty: the database's default
    // USER and PASSWORD are an office account's, typed at the sign-in window: never taken from
    // libpq's password file.
    bool officeAccount = false;
};

// The server the settings group "Database" names (engine=postgresql, host, port, name, user),
// or nullopt when the settings choose the file. Per-user settings win over machine-wide ones.
// Each of libpq's variables set for the run (PGHOST, PGPORT, PGDATABASE, PGUSER) wins over its
// key; what neither names is libpq's default (the local server's socket, port 5432, the login
// name as the user), or the service entry's when the group names one. The database is
// "velmora" when nothing names one.
std::optional<ServerSettings> serverFromSettings(QSettings &settings);
std::optional<ServerSettings> serverFromSettings();
// What to tell about a group "Database" that names a server (host=, port=, name=, user= or
// service=) but not engine=postgresql, so that the file is used; empty when there is nothing
// to tell. Most likely a mistake, so it is said, though the run goes on with the file.
QString settingsWithoutEngine(QSettings &settings);
QString settingsWithoutEngine();

// Every connection opened from now on goes to SERVER (or, after useFile(), to the file that
// setDatabasePath() names).
void useServer(const ServerSettings &server);
void useFile();
const ServerSettings &server();
// Names where a connection opened now would go; it changes whenever that changes.
QString connectionTarget();
// Where the records are, for a message: the file's path or "database D on server H".
QString whereTheRecordsAre();

// The pieces of statements that differ between the engines: forwards to dialect().
namespace sql {

// COLUMN without the blanks around it (the blanks of store/Blanks.h), as the database takes
// them off: the expression the trimmed-key indexes hold.
QString trimmed(const QString &column);
// "EXPR = ?", letter case ignored as every equality of the program ignores it.
QString caseBlindEquals(const QString &expr);
// "EXPR = ?", letter case compared too.
QString exactEquals(const QString &expr);
// Whether COLUMN's text contains the bound value, letter case ignored; never true for a column
// that holds no value or the empty text.
QString contains(const QString &column);
// A date range over a column that holds yyyy-MM-dd text: COLUMN on or after the first bound
// date and on or before the second.
QString dateRange(const QString &column);
// A free-text column read as a day: yyyy-mm-dd, optionally followed by a time, counts as that
// day; any other text is no day (null), so it never lies in a range.
QString dayOf(const QString &column);
// The name of a row's own identity, stable while the row is neither changed nor removed.
QString rowId();

} // namespace sql
} // namespace store
