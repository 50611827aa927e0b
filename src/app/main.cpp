// Velmora: the school office's records. Starts with the sign-in window.
#include "shell/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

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

void parse(const QCoreApplication &app)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCommandLineParser line;
    line.setApplicationDescription(
        u"The school office's records: classes, student files, the curriculum, results and payments.\n"
        "Opens Information.mdb beside the program, or, when installed, ~/.local/share/Velmora/Information.mdb;\n"
        "velmora-admin creates it and does the office chores (see velmora-admin --help)."_s);
    line.addHelpOption();
    line.addVersionOption();
    line.process(app); // --help and --version print and end here; an unknown option ends with a message
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        parse(app);
        return 0;
    }
    QApplication app(argc, argv);
    parse(app);
    if (!startApplication(QCoreApplication::applicationDirPath()))
        return 2;
    return app.exec();
}
