#pragma once
// The main window: a multiple-document frame whose menus open every task as a modal window.

#include "ui/Window.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QMenu;

class Frm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_Main(QWidget *parent = nullptr);

    // Disables the administrators' commands (shell/MenuCommands.h) for any other account.
    void applyPermissions(bool administrator);

    // Shows the window maximised, also on a display without a window manager to maximise it.
    void showMaximisedOnScreen();

    QAction *command(const QString &name) const;
    QMenu *menu(const QString &name) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void exitSystem();
    void reLogin();

    QHash<QString, QAction *> m_commands;
    QHash<QString, QMenu *> m_menus;
    bool m_reLoggingIn = false;
};
