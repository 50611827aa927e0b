// velmora-admin: delivers the database file and does the office chores that need no window.
// Run "velmora-admin --help" for the commands. FILE defaults to the program's own database
// file. Passwords are never taken from the command line and never printed.

#include "Commands.h"
#include "ServerCommands.h"
#include "ServerTarget.h"
#include "store/FileConnection.h"
#include "store/History.h"
#include "store/Kinds.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The licence, as --version states it (GNU's customary form, with the SPDX identifier).
constexpr char kLicence[] = "Copyright (C) 2026 The Velmora developers\n"
                            "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// tellOutcome() gives 0 or 1, so this third status lets a script tell a mistyped command line from
// a command that failed.
constexpr int kUsage = 64; // a command line that names no known command or misses an argument

// One command of velmora-admin: how it is called and described, and what runs it.
struct AdminCommand {
    QString name;
    QString arguments; // the synopsis after the name
    QString summary;
    // runCommand() looks for the names "server" and "username" in here, so an entry's options also
    // decide which of its checks apply.
    QList<QCommandLineOption> options;
    QList<std::pair<QString, QString>> positional; // name, description (for --help)
    // These two count positional arguments only, options left out. The upper one includes the
    // optional FILE, which the --server check in runCommand() depends on.
    int minArguments;
    int maxArguments;
    std::function<int(const QCommandLineParser &)> run;
};

// The tables export takes, as its help names them: the record kinds' tables, then the accounts'.
QString exportedTables()
{
    // Built from the schema's kinds, so the help follows them. Tables A, B and C, with C the
    // accounts', read "A, B or C."
    QStringList tables;
    for (const store::RecordKind *kind : store::kinds::records())
        tables << kind->table;
    return tables.join(u", "_s) + u" or "_s + store::kinds::accounts().table + u"."_s;
}

// The one table of commands, which dispatch, usage and help all read, so an entry added here
// appears in each. The values of an entry follow the field order of AdminCommand. The list is
// built anew on each call and returned by value.
QList<AdminCommand> commands()
{
    const auto file = std::pair{u"FILE"_s, u"The database file (default: the program's own Information.mdb)."_s};
    const QCommandLineOption server{u"server"_s, u"Work on the PostgreSQL server the settings name (group Database), "
                                                 "instead of a file."_s};
    // As psql and pg_dump name it; init's --user is the administrator account's name.
    const QCommandLineOption username{{u"U"_s, u"username"_s},
                                      u"The server's user to sign in as, over PGUSER and user= of the settings."_s,
                                      u"NAME"_s};
    // An entry offering --server needs a maxArguments one above what it takes on the server:
    // backup has 2, as --server leaves only DEST. Entries with username but no server, such as
    // grant-seat, take --username alone.
    return {
        {u"init"_s, u"[--user NAME] [--server | FILE]"_s, u"Creates the database file with the six tables and one administrator."_s,
         {{u"user"_s, u"The administrator's user name (default admin)."_s, u"NAME"_s, u"admin"_s}, server, username},
         {file}, 0, 1, runInit},
        {u"reset-password"_s, u"NAME [FILE]"_s, u"Gives the account NAME a new password."_s, {},
         {{u"NAME"_s, u"The account; an exactly typed name wins over one differing in letter case."_s}, file}, 1, 2,
         runResetPassword},
        {u"sample"_s, u"--rows N [--server | FILE]"_s, u"Adds N fictitious rows to every table, for trying out."_s,
         {{u"rows"_s, u"How many rows each table gets."_s, u"N"_s}, server, username}, {file}, 0, 1, runSample},
        {u"backup"_s, u"[--server | FILE] DEST"_s, u"A verified copy of the database, safe while the program runs."_s, {server, username},
         {file, {u"DEST"_s, u"A new file, or a folder to put a dated copy in."_s}}, 1, 2, runBackup},
        {u"restore"_s, u"SRC [--server | FILE]"_s, u"Puts a sound copy in the place of the database, keeping the old one."_s, {server, username},
         {{u"SRC"_s, u"The copy to restore (made by backup)."_s}, file}, 1, 2, runRestore},
        {u"check"_s, u"[--server | FILE]"_s, u"Checks the file; exit status 0 only when all is well."_s, {server, username}, {file}, 0, 1, runCheck},
        {u"upgrade"_s, u"[--server | FILE]"_s, u"Adds what a database made by an older init lacks: indexes, the schema version."_s,
         {server, username}, {file}, 0, 1,
         [](const QCommandLineParser &line) { return line.isSet(u"server"_s) ? runUpgradeOnServer(line) : runUpgrade(line); }},
        {u"export"_s, u"TABLE [--to CSV] [--raw] [FILE]"_s, u"Writes a table as CSV (standard output unless --to); a value that is no UTF-8 text is "
         "named and nothing is written."_s,
         {{u"to"_s, u"A new CSV file to write."_s, u"CSV"_s},
          {u"raw"_s, u"Write every text as stored. Without it, a text that begins with =, +, -, @, a tab or a "
                     "carriage return (and is no number such as -50) gets a ' before it, so that a spreadsheet "
                     "shows it as text instead of running it as a formula; import takes the ' off again."_s}},
         {{u"TABLE"_s, exportedTables()}, file},
         1, 2, runExport},
        {u"import"_s, u"TABLE CSV [--skip-bad] [--raw] [FILE]"_s,
         u"Adds the rows of a CSV file (UTF-8) to a table, all or none: each bad row is named with its line, "
         "and a write the database refuses (a full disk, a file in use, damage) stops the import."_s,
         {{u"skip-bad"_s, u"Write the good rows and list the bad ones."_s},
          {u"raw"_s, u"Take every cell as it is. Without it, a ' before =, +, -, @, a tab or a carriage return "
                     "(as export writes it) is taken off."_s}},
         {{u"TABLE"_s, u"The table to add to."_s}, {u"CSV"_s, u"The CSV file, with a header row."_s}, file}, 2, 3,
         runImport},
        {u"history"_s, u"[--kind TABLE] [--since DATE] [--to CSV] [--prune] [--server | FILE]"_s,
         u"Lists the record history's entries as CSV, newest first; --prune removes those older than the settings "
         "keep."_s,
         {{u"kind"_s, u"Only the entries of this table."_s, u"TABLE"_s},
          {u"since"_s, u"Only the entries from this day on (YYYY-MM-DD, UTC)."_s, u"DATE"_s},
          {u"to"_s, u"A new CSV file to write (a text that begins with =, +, -, @ gets a ' before it, as export "
                    "writes it)."_s, u"CSV"_s},
          {u"prune"_s, u"Remove the entries older than keepYears=N of the group [History] in Velmora.conf; each "
                       "present row keeps its newest entry."_s},
          server},
         {file}, 0, 1, runHistory},
        {u"move-to-server"_s, u"FILE"_s, u"Copies an office's file into the server's empty database, verified. A file holding values that are "
         "no UTF-8 text is refused before anything is written."_s, {username},
         {{u"FILE"_s, u"The database file to move."_s}}, 1, 1, runMoveToServer},
        {u"grant-seat"_s, u"ROLE [--print]"_s, u"Lets the server's role ROLE read and write the six tables, nothing else."_s,
         {{u"print"_s, u"Print the statements instead of running them."_s}, username},
         {{u"ROLE"_s, u"An existing role the program signs in to the server as."_s}}, 1, 1, runGrantSeat},
    };
}

QString overview()
{
    // main() prints this below the outer parser's own help, which knows nothing of the single
    // commands.
    QString text = u"Commands:\n"_s;
    for (const AdminCommand &command : commands())
        text += u"  velmora-admin %1 %2\n      %3\n"_s.arg(command.name, command.arguments, command.summary);
    text += u"\nFILE defaults to Information.mdb beside the program, or, for an installed program,\n"
            "~/.local/share/Velmora/Information.mdb. --server works on a PostgreSQL server; each part of\n"
            "where it goes is taken from the first that gives it: the command line (--username), libpq's\n"
            "variables PGHOST, PGPORT, PGDATABASE, PGUSER, the group Database of\n"
            "~/.config/Velmora/Velmora.conf or /etc/xdg/Velmora/Velmora.conf (host=, port=, name=, user=),\n"
            "libpq's default. The password comes from ~/.pgpass, a service file or the terminal.\n"
            "\"velmora-admin COMMAND --help\" tells more.\n"_s;
    return text;
}

// Writes to standard error, so output piped to a file or program stays free of it, and returns
// kUsage so that a caller can end with "return usage(...)". An empty problem leaves just the list
// of calls.
int usage(const QString &problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "velmora-admin: %s\n", qPrintable(problem));
    std::fprintf(stderr, "usage:\n");
    for (const AdminCommand &command : commands())
        std::fprintf(stderr, "  velmora-admin %s %s\n", qPrintable(command.name), qPrintable(command.arguments));
    return kUsage;
}

// Parses what follows the command's name with a parser of its own, then answers --help, checks the
// number of arguments and the use of --server and --username, and only then runs the command. A
// refused line ends in usage() before the command has done anything.
int runCommand(const AdminCommand &command, const QStringList &arguments)
{
    QCommandLineParser line;
    line.setApplicationDescription(command.summary);
    const QCommandLineOption help = line.addHelpOption();
    line.addOptions(command.options);
    for (const auto &[name, description] : command.positional)
        line.addPositionalArgument(name, description);
    // The parser takes the first entry for the program's name and skips it, so the two words go in
    // as one string. parse() reports an error by returning false, where process() would print it
    // and exit by itself.
    if (!line.parse(QStringList{u"velmora-admin "_s + command.name} + arguments))
        return usage(line.errorText());
    // Answered before the count is checked: "import --help" has no positional argument, though
    // import needs two.
    if (line.isSet(help)) {
        // The parser names the program only; the first line names the command too.
        QString text = line.helpText();
        // The cut starts at the first line break and keeps it, so the new line needs none of its
        // own.
        text = u"Usage: velmora-admin %1 %2"_s.arg(command.name, command.arguments) + text.mid(text.indexOf(u'\n'));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    const qsizetype count = line.positionalArguments().size();
    if (count < command.minArguments || count > command.maxArguments)
        return usage(u"%1 takes %2"_s.arg(command.name, command.arguments));
    // With --server the database is the settings' one: the optional FILE (always the last
    // argument) is refused rather than taken for a second target.
    const bool onServer = std::any_of(command.options.begin(), command.options.end(), [&](const QCommandLineOption &option) {
        // Only the command's own options are asked for, because isSet() warns about an option the
        // parser was not given.
        return option.names().contains(u"server"_s) && line.isSet(option);
    });
    // Goes by number, not by place: "backup --server DEST" has one argument of at most two and
    // passes, "backup --server FILE DEST" has two and is refused.
    if (onServer && count == command.maxArguments)
        return usage(u"--server works on the server the settings name, not on a file"_s);
    const bool namesUser = std::any_of(command.options.begin(), command.options.end(), [&](const QCommandLineOption &option) {
        return option.names().contains(u"username"_s) && line.isSet(option);
    });
    if (namesUser) {
        // What counts first is whether the command offers --server at all: move-to-server and
        // grant-seat do not, so they accept --username alone.
        const bool takesServer = std::any_of(command.options.begin(), command.options.end(),
                                             [](const QCommandLineOption &option) { return option.names().contains(u"server"_s); });
        if (takesServer && !onServer)
            return usage(u"--username names the server's user: it goes with --server"_s);
        // Has to come before command.run(), so that the command works with this user.
        setServerUser(line.value(u"username"_s));
    }
    // A misspelt option is never taken for a file's name.
    for (const QString &argument : line.positionalArguments()) {
        // Words after a bare "--" count as positional, so "check -- --sever" gets here and is
        // refused; a single "-" is let through.
        if (argument.startsWith(u"-"_s) && argument != u"-"_s)
            return usage(u"unknown option %1"_s.arg(argument));
    }
    return command.run(line);
}

} // namespace

// Parsing is done twice: the first parser knows only --help and --version and finds the command's
// name, the second, in runCommand(), takes the rest with that command's options. The store's two
// settings are made before a command runs, so they hold for all its work.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"velmora-admin"_s);
    // VELMORA_VERSION has to be a string literal: QStringLiteral() takes nothing else, and
    // --version prints the same macro through %s.
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Each step opens the file afresh: commands replace, restore and rewrite whole files.
    store::setFileConnectionsKept(false);
    // What it writes, its record history names as velmora-admin run by this system user.
    store::history::setRunAccount(store::history::toolAccount());

    QCommandLineParser line;
    line.setApplicationDescription(u"Velmora's office chores: the database file, its accounts, copies and tables."_s);
    const QCommandLineOption help = line.addHelpOption();
    const QCommandLineOption version = line.addVersionOption();
    line.addPositionalArgument(u"command"_s, u"One of the commands below, with its own arguments."_s);
    // Leaves everything after the command's name unparsed. Without it, "backup --server DEST"
    // would fail here, since this parser knows no --server.
    line.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!line.parse(app.arguments()))
        return usage(line.errorText());
    // parse() acts on neither --version nor --help, so both are answered by hand, on standard
    // output and with status 0.
    if (line.isSet(version)) {
        std::fprintf(stdout, "velmora-admin %s\n%s", VELMORA_VERSION, kLicence);
        return 0;
    }
    QStringList arguments = line.positionalArguments();
    // The word help does the same as --help, and whatever follows it is ignored: "help backup"
    // gives the general text.
    if (line.isSet(help) || (!arguments.isEmpty() && arguments.first() == u"help"_s)) {
        std::fputs(qPrintable(line.helpText() + u"\n"_s + overview()), stdout);
        return 0;
    }
    if (arguments.isEmpty())
        return usage({});
    // Takes the name off, so that runCommand() gets only the command's own arguments.
    const QString name = arguments.takeFirst();
    // The list lives until the loop ends, so the reference stays valid while the command runs.
    // Names match exactly, letter case included.
    for (const AdminCommand &command : commands()) {
        if (command.name == name)
            return runCommand(command, arguments);
    }
    return usage(u"unknown command %1"_s.arg(name));
}
