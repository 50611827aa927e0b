// Velmora: the school office's records. Starts with the sign-in window.
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!startApplication(QCoreApplication::applicationDirPath()))
        return 2;
    return app.exec();
}
