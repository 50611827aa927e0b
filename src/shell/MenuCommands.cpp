#include "shell/MenuCommands.h"

#include "accounts/Frm_AddUser.h"
#include "accounts/Frm_DelUser.h"
#include "accounts/Frm_LiulanUser.h"
#include "accounts/Frm_UpdatePass.h"
#include "shell/frm_About.h"
#include "shell/frm_ShuoMing.h"

// One line per window: the menu command's name and the window it opens.

using namespace Qt::Literals::StringLiterals;

QHash<QString, ui::WindowFactory> windowCommands()
{
    return {
        {u"Mun_AddUser"_s, ui::factoryOf<Frm_AddUser>()},
        {u"Mun_Possword"_s, ui::factoryOf<Frm_UpdatePass>()},
        {u"Mun_DelUser"_s, ui::factoryOf<Frm_DelUser>()},
        {u"Mun_LiulanUser"_s, ui::factoryOf<Frm_LiulanUser>()},
        {u"Mun_Czsm"_s, ui::factoryOf<frm_ShuoMing>()},
        {u"Mun_About"_s, ui::factoryOf<frm_About>()},
    };
}
