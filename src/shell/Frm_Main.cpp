#include "shell/Frm_Main.h"

#include "shell/Frm_Login.h"
#include "shell/MenuCommands.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/StatusBar.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

Frm_Main::Frm_Main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"Frm_Main"_s);
    // The title, then who made it.
    setWindowTitle(u"Velmora — made by the Velmora developers"_s);
    setWindowIcon(ui::applicationIcon());
    // The size is in twips, 1440 to the inch: on a 96 dpi screen 15 twips make a pixel, which
    // gives about 703 by 555.
    resize(ui::toPixels(QSize(10545, 8325)));
    auto *workspace = new QMdiArea(this);
    workspace->setObjectName(u"MDIForm"_s);
    workspace->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(workspace);
    setStatusBar(new ui::StatusBar(u"Velmora "_s, 7350, 1440, 1440, this));
    buildMenus();
}

void Frm_Main::buildMenus()
{
    menuBar()->setFont(ui::songFont());
    for (const MenuEntry &entry : menuTree()) {
        if (entry.parent.isEmpty() || entry.submenu) {
            QMenu *menu = entry.parent.isEmpty() ? menuBar()->addMenu(entry.caption)
                                                : m_menus.value(entry.parent)->addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menu->setFont(ui::songFont());
            menu->menuAction()->setObjectName(entry.name);
            m_menus.insert(entry.name, menu);
            continue;
        }
        QMenu *parentMenu = m_menus.value(entry.parent);
        QAction *action = entry.caption == u"-"_s ? parentMenu->addSeparator() : parentMenu->addAction(entry.caption);
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        m_commands.insert(entry.name, action);
        if (const ui::WindowFactory factory = entry.window)
            connect(action, &QAction::triggered, this, [this, factory] { ui::runChain(factory, this); });
    }
    connect(command(u"Mun_Exit"_s), &QAction::triggered, this, &Frm_Main::exitSystem);
    connect(command(u"Mun_UpLogin"_s), &QAction::triggered, this, &Frm_Main::reLogin);
    // Hidden: it is not in the menu, and a hidden command's shortcut is inert.
    command(u"Mun_UpLogin"_s)->setVisible(false);
}

// An unknown name gives null. The callers in this class use the result unchecked, so the names
// they pass must be in kMenus.
QAction *Frm_Main::command(const QString &name) const { return m_commands.value(name); }
QMenu *Frm_Main::menu(const QString &name) const { return m_menus.value(name); }

void Frm_Main::applyPermissions(bool administrator)
{
    for (const QString &name : administratorCommands())
        command(name)->setEnabled(administrator);
}

void Frm_Main::showMaximisedOnScreen()
{
    showMaximized();
    activateWindow(); // where no window manager hands out the keyboard, take it
    // Maximising is the window manager's work; where none runs, the window would keep its
    // design size, so it then takes the screen's free area itself.
    QTimer::singleShot(500, this, [this] {
        const QScreen *screen = this->screen();
        // Counts as not maximised when narrower than nine tenths of the free width: on a screen
        // 1920 wide the limit is 1728, so a window still about 703 wide is enlarged. The half
        // second before this gives a window manager time to act, and the timer is dropped if the
        // window is destroyed first.
        if (screen && isMaximized() && frameGeometry().width() < screen->availableGeometry().width() * 9 / 10)
            setGeometry(screen->availableGeometry());
    });
}

void Frm_Main::exitSystem()
{
    if (ui::askYesNo(this, u"Determined To ExitSystem？"_s, u"Tips！"_s))
        close();
}

void Frm_Main::reLogin()
{
    if (!ui::askYesNo(this, u"Re -Login，All forms will be closed！WhetherRe -Login？"_s, u"Re -Login"_s,
                      ui::Icon::Question, ui::Answer::No))
        return;
    // Must be set before close(), which runs closeEvent() at once; otherwise the program would
    // quit. The login window is made without a parent, so it is not deleted along with this one,
    // and it is shown first so that a window is always open.
    m_reLoggingIn = true;
    auto *login = new Frm_Login;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    close();
}

// The close button of the title bar comes straight here, without the question exitSystem() asks.
void Frm_Main::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the main window ends the application at once, unless it makes way for a new login.
    if (!m_reLoggingIn)
        QCoreApplication::quit();
}
