#pragma once
// The about box: the application's title and version, and a button that starts the
// machine's system-information program.

#include "ui/Window.h"

#include <QStringList>
#include <functional>

class frm_About : public ui::Window {
    Q_OBJECT
public:
    explicit frm_About(QWidget *parent = nullptr);

    // Looked for in this order on the search path when the machine-wide settings name no
    // program (the README lists them too).
    static const QStringList kSystemInformationPrograms;

    // Where those programs are looked for; empty (the default) means the PATH.
    void setSearchPath(const QStringList &directories) { m_searchPath = directories; }
    // How a program is started: without a shell, no arguments; false when it could not be.
    using Starter = std::function<bool(const QString &program)>;
    void setStarter(Starter start) { m_start = std::move(start); }

    // The program "SystemInformation" starts, or empty when there is none.
    QString systemInformationProgram() const;

private:
    void showSystemInformation();

    QStringList m_searchPath;
    Starter m_start;
};
