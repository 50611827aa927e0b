/*
 * Describes the whole menu as one flat list, in which an entry names its parent menu. menuTree()
 * joins the fixed entries with those that the record windows supply, and Frm_Main::buildMenus()
 * turns the list into menus and actions. The two functions after it filter the same list, so a
 * command's window and its administrator mark are stated in one place.
 */
#include "shell/MenuCommands.h"

#include "accounts/Frm_AddUser.h"
#include "accounts/Frm_DelUser.h"
#include "accounts/Frm_LiulanUser.h"
#include "accounts/Frm_UpdatePass.h"
#include "shell/Frm_History.h"
#include "shell/RecordWindows.h"
#include "shell/frm_About.h"
#include "shell/frm_ShuoMing.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr bool kAdministrator = true;

MenuEntry commandIn(const QString &menu, const reports::MenuCommand &command)
{
    // The false is the submenu mark: a record window's command is always a leaf.
    return {command.name, command.caption, menu, command.shortcut, false, command.window, command.administratorOnly};
}

} // namespace

QList<MenuEntry> menuTree()
{
    // A menu must come before its entries, because buildMenus() looks the parent up among the
    // menus already made. The caption "-" makes a separator. Mun_UpLogin and Mun_Exit carry no
    // window; the main window connects them by name, so those names must stay.
    QList<MenuEntry> tree{
        {u"Mun_System"_s, u"System Set(&Y)"_s, {}},
        {u"Mun_User"_s, u"Users Management(&U)"_s, u"Mun_System"_s, {}, true},
        {u"Mun_AddUser"_s, u"IncreaseUsers(&A)"_s, u"Mun_User"_s, u"Ctrl+A"_s, false, ui::factoryOf<Frm_AddUser>(),
         kAdministrator},
        {u"Mun_Possword"_s, u"Change Password(&P)"_s, u"Mun_User"_s, u"Ctrl+P"_s, false, ui::factoryOf<Frm_UpdatePass>()},
        {u"Mun_DelUser"_s, u"Delete users(&D)"_s, u"Mun_User"_s, u"Ctrl+D"_s, false, ui::factoryOf<Frm_DelUser>(),
         kAdministrator},
        {u"Mun_LiulanUser"_s, u"Browser users(&L)"_s, u"Mun_User"_s, {}, false, ui::factoryOf<Frm_LiulanUser>(),
         kAdministrator},
        {u"Mun_UpLogin"_s, u"Re -Login(&L)"_s, u"Mun_System"_s, u"Ctrl+L"_s},
        {u"Mun_fen"_s, u"-"_s, u"Mun_System"_s},
        {u"Mun_Exit"_s, u"ExitSystem(&X)"_s, u"Mun_System"_s, u"Ctrl+Q"_s},
        // After the system's own entries: who changed which record, and a record brought back.
        {u"Mun_fenHistory"_s, u"-"_s, u"Mun_System"_s},
        {u"Mun_History"_s, u"Record history(&H)"_s, u"Mun_System"_s, {}, false, ui::factoryOf<Frm_History>(),
         kAdministrator},
    };
    const QList<const reports::KindWindows *> kinds = recordWindows();
    for (const reports::KindWindows *kind : kinds) {
        tree << MenuEntry{kind->menu, kind->menuCaption, {}};
        for (const reports::MenuCommand &command : kind->commands)
            tree << commandIn(kind->menu, command);
    }
    // Each kind's statistics command is gathered in this one menu, apart from the kind's own menu
    // above.
    tree << MenuEntry{u"Mun_Count"_s, u" Print Statistics(&X)"_s, {}};
    for (const reports::KindWindows *kind : kinds)
        tree << commandIn(u"Mun_Count"_s, kind->statistics);
    tree << QList<MenuEntry>{
        {u"Mun_Hlep"_s, u"Help(&H)"_s, {}},
        {u"Mun_Czsm"_s, u"Help"_s, u"Mun_Hlep"_s, {}, false, ui::factoryOf<frm_ShuoMing>()},
        {u"Mun_fenggf"_s, u"-"_s, u"Mun_Hlep"_s},
        {u"Mun_About"_s, u"Regarding(&A)"_s, u"Mun_Hlep"_s, {}, false, ui::factoryOf<frm_About>()},
    };
    return tree;
}

QHash<QString, ui::WindowFactory> windowCommands()
{
    QHash<QString, ui::WindowFactory> windows;
    for (const MenuEntry &entry : menuTree()) {
        // Leaves out menus, separators and the two commands without a window.
        if (entry.window)
            windows.insert(entry.name, entry.window);
    }
    return windows;
}

QStringList administratorCommands()
{
    QStringList names;
    for (const MenuEntry &entry : menuTree()) {
        // applyPermissions() looks these names up among the commands, so the mark belongs on a
        // command, not on a menu.
        if (entry.administratorOnly)
            names << entry.name;
    }
    return names;
}
