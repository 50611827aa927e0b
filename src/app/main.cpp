// Velmora: the school office's records. Starts with the sign-in window.
#include "shell/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// The licence, as --version states it (GNU's customary form, with the SPDX identifier).
constexpr char kLicence[] = "Copyright (C) 2026 The Velmora developers\n"
                            "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// --help and --version are answered without a window system, so they work on any terminal.
bool asksHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "--help", "-?", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// The argument of ARGUMENTS that names the option NAME, as typed ("--bogus", "-x", "--to=a").
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        const QString bare = argument.section(u'=', 0, 0);
        if (bare == u"-"_s + name || bare == u"--"_s + name)
            return argument;
    }
    return name;
}

constexpr int kUsage = 64; // an argument the program does not know, as velmora-admin ends

// Answers --help and --version (and ends there); an argument it does not know is said on
// standard error, naming it, with the usage. Whether the program may go on.
bool parse(const QCoreApplication &app)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCommandLineParser line;
    line.setApplicationDescription(
        u"The school office's records: classes, student files, the curriculum, results and payments.\n"
        "Opens Information.mdb beside the program, or, when installed, ~/.local/share/Velmora/Information.mdb;\n"
        "velmora-admin creates it and does the office chores (see velmora-admin --help)."_s);
    const QCommandLineOption help = line.addHelpOption();
    const QCommandLineOption version = line.addVersionOption();
    // The toolkit's own options (-platform, -style, …) are taken off the arguments before this.
    const bool known = line.parse(app.arguments());
    if (known && line.isSet(help))
        line.showHelp(0);
    if (known && line.isSet(version)) {
        std::printf("velmora %s\n%s", VELMORA_VERSION, kLicence);
        std::exit(0);
    }
    QString unknown;
    if (!known) {
        const QStringList names = line.unknownOptionNames();
        unknown = names.isEmpty() ? line.errorText() : asTyped(app.arguments(), names.first());
    } else if (!line.positionalArguments().isEmpty())
        unknown = line.positionalArguments().first();
    if (known && unknown.isEmpty())
        return true;
    std::fprintf(stderr, "velmora: unknown argument %s\nusage: velmora [--help | --version]\n", qPrintable(unknown));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        return parse(app) ? 0 : kUsage;
    }
    QApplication app(argc, argv);
    if (!parse(app))
        return kUsage;
    if (!startApplication(QCoreApplication::applicationDirPath()))
        return 2;
    return app.exec();
}
