/*
 * Builds the main window: an MDI area, a status bar and a menu made from the kMenus table.
 * buildMenus() goes through the table once, files menus in m_menus and commands in m_commands by
 * name, and connects each command that has a window to the factory windowCommands() gives for it.
 * The login window makes this one, then calls applyPermissions() and showMaximisedOnScreen().
 * closeEvent() ends the program unless reLogin() has set m_reLoggingIn first.
 */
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

namespace {

// The menu tree in order. A row whose parent is empty is a top-level menu; a row marked
// submenu holds items of its own; "-" is a separator.
struct MenuEntry {
    QString name;
    QString caption;
    // The name of a row further up the table, never of one below.
    QString parent;
    QString shortcut = {};
    // Needed just for a menu inside another menu; a row without a parent becomes a menu anyway.
    bool submenu = false;
};

// A parent must stand before its children, because the table is read once from top to bottom and a
// parent not yet made would be looked up as null. The names are also the keys for windowCommands()
// and for kAdministratorCommands, so a name changed here must be changed there too.
const MenuEntry kMenus[] = {
    {u"Mun_System"_s, u"System Set(&Y)"_s, {}},
    {u"Mun_User"_s, u"Users Management(&U)"_s, u"Mun_System"_s, {}, true},
    {u"Mun_AddUser"_s, u"IncreaseUsers(&A)"_s, u"Mun_User"_s, u"Ctrl+A"_s},
    {u"Mun_Possword"_s, u"Change Password(&P)"_s, u"Mun_User"_s, u"Ctrl+P"_s},
    {u"Mun_DelUser"_s, u"Delete users(&D)"_s, u"Mun_User"_s, u"Ctrl+D"_s},
    {u"Mun_LiulanUser"_s, u"Browser users(&L)"_s, u"Mun_User"_s},
    {u"Mun_UpLogin"_s, u"Re -Login(&L)"_s, u"Mun_System"_s, u"Ctrl+L"_s},
    {u"Mun_fen"_s, u"-"_s, u"Mun_System"_s},
    {u"Mun_Exit"_s, u"ExitSystem(&X)"_s, u"Mun_System"_s, u"Ctrl+Q"_s},
    {u"Mun_Class"_s, u"Class Management(&P)"_s, {}},
    {u"Mun_AddClass"_s, u"Increasing class(&W)"_s, u"Mun_Class"_s},
    {u"Mun_FindClass"_s, u"Classes for(&Y)"_s, u"Mun_Class"_s},
    {u"Mun_DangA"_s, u"File Management(&Q)"_s, {}},
    {u"Mun_AddDangA"_s, u"File increase(&W)"_s, u"Mun_DangA"_s},
    {u"Mun_FindDangA"_s, u"File for(&Z)"_s, u"Mun_DangA"_s},
    {u"Mun_Grean"_s, u"Course Management(&S)"_s, {}},
    {u"Mun_ShezGrean"_s, u"Curriculum(&W)"_s, u"Mun_Grean"_s},
    {u"Mun_FindGrean"_s, u"Course for(&X)"_s, u"Mun_Grean"_s},
    {u"Mun_ChengJ"_s, u"Results Management(&T)"_s, {}},
    {u"Mun_AddChengJ"_s, u"ResultsIncrease(&W)"_s, u"Mun_ChengJ"_s},
    {u"Mun_FindChengJ"_s, u"Query results(&Y)"_s, u"Mun_ChengJ"_s},
    {u"Mun_ChengJWeiG"_s, u"StudentsExamination irregularities Management(&Z)"_s, u"Mun_ChengJ"_s},
    {u"Mun_JiaoF"_s, u"Paying Management(&R)"_s, {}},
    {u"Mun_AddJiaoF"_s, u"StudentsPay increase(&W)"_s, u"Mun_JiaoF"_s},
    {u"Mun_FindJiaoF"_s, u"StudentsPayment for(&Y)"_s, u"Mun_JiaoF"_s},
    {u"Mun_Count"_s, u" Print Statistics(&X)"_s, {}},
    {u"Mun_ClassCount"_s, u"Statistics classes Print(&R)"_s, u"Mun_Count"_s},
    {u"Mun_DandACount"_s, u"File Statistics Print(&S)"_s, u"Mun_Count"_s},
    {u"Mun_GreanCount"_s, u"Statistics courses Print(&U)"_s, u"Mun_Count"_s},
    {u"Mun_ChengJCount"_s, u"Statistical results Print(&V)"_s, u"Mun_Count"_s},
    {u"Mun_JiaoFCount"_s, u"Paying statistics Print(&T)"_s, u"Mun_Count"_s},
    {u"Mun_Hlep"_s, u"Help(&H)"_s, {}},
    {u"Mun_Czsm"_s, u"Help"_s, u"Mun_Hlep"_s},
    {u"Mun_fenggf"_s, u"-"_s, u"Mun_Hlep"_s},
    {u"Mun_About"_s, u"Regarding(&A)"_s, u"Mun_Hlep"_s},
};

// The commands that only an administrator may use.
const QString kAdministratorCommands[] = {
    u"Mun_LiulanUser"_s, u"Mun_DelUser"_s,     u"Mun_AddUser"_s,     u"Mun_AddClass"_s,    u"Mun_AddDangA"_s,
    u"Mun_ShezGrean"_s,  u"Mun_AddChengJ"_s,   u"Mun_ChengJWeiG"_s,  u"Mun_AddJiaoF"_s,    u"Mun_ClassCount"_s,
    u"Mun_DandACount"_s, u"Mun_GreanCount"_s,  u"Mun_ChengJCount"_s, u"Mun_JiaoFCount"_s,
};

} // namespace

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
    const QHash<QString, ui::WindowFactory> windows = windowCommands();
    for (const MenuEntry &entry : kMenus) {
        // Mun_System has no parent and goes on the menu bar; Mun_User has one but is marked
        // submenu, so it opens inside Mun_System; Mun_AddUser is neither and becomes a command
        // below.
        if (entry.parent.isEmpty() || entry.submenu) {
            QMenu *menu = entry.parent.isEmpty() ? menuBar()->addMenu(entry.caption)
                                                : m_menus.value(entry.parent)->addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menu->setFont(ui::songFont());
            // The menu and the action that opens it carry the same name, so either can be found by
            // it.
            menu->menuAction()->setObjectName(entry.name);
            m_menus.insert(entry.name, menu);
            continue;
        }
        QMenu *parentMenu = m_menus.value(entry.parent);
        QAction *action = entry.caption == u"-"_s ? parentMenu->addSeparator() : parentMenu->addAction(entry.caption);
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        // Separators are filed too, under their own names.
        m_commands.insert(entry.name, action);
        // A name without a window gives an empty factory, which tests as false, so that command
        // gets no connection here. The lambda keeps its own copy of the factory, because the hash
        // is gone when this method returns.
        if (const ui::WindowFactory factory = windows.value(entry.name))
            connect(action, &QAction::triggered, this, [this, factory] { ui::runChain(factory, this); });
    }
    // These two run methods of this window instead of opening one by factory. They are connected
    // after the loop, since command() finds nothing until the actions are filed.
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
    // Works in both directions, so it can be called again with another value. Commands not in the
    // list, such as Mun_Possword, are left alone. A disabled command ignores its shortcut as well.
    for (const QString &name : kAdministratorCommands)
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
