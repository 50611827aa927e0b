// The baseline of the start-up benchmark: a bare Qt program that shows one dialog and quits.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    QLabel label(QStringLiteral("Login"), &dialog);
    dialog.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
