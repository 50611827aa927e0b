// Starts the application as main() does, in the folder given, and quits once the sign-in
// window has been shown: the measured side of the start-up benchmark.
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2 || !startApplication(QString::fromLocal8Bit(argv[1])))
        return 2;
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
