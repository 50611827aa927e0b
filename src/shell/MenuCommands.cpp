/*
 * Pairs the names of menu commands with factories for the window classes they open, and hands the
 * pairs back as one hash. The includes bring in the window classes so that they can serve as
 * template arguments of ui::factoryOf; a new window needs its header here and an entry in the
 * table. Nothing is kept between calls, so the caller owns the hash it gets.
 */
#include "shell/MenuCommands.h"

#include "accounts/Frm_AddUser.h"
#include "accounts/Frm_DelUser.h"
#include "accounts/Frm_LiulanUser.h"
#include "accounts/Frm_UpdatePass.h"
#include "shell/frm_About.h"
#include "shell/frm_ShuoMing.h"
#include "classes/Frm_FindClass.h"
#include "students/Frm_FindDangA.h"
#include "classes/Frm_AddClass.h"
#include "students/Frm_AddDangA.h"
#include "reports/Frm_CountChengJ.h"
#include "reports/Frm_CountClass.h"
#include "reports/Frm_CountDangA.h"
#include "reports/Frm_CountGrean.h"
#include "reports/Frm_CountJiaoF.h"
#include "courses/Frm_SheZGrean.h"
#include "courses/Frm_FindGrean.h"
#include "payments/Frm_AddStruJF.h"
#include "payments/Frm_FindStruJF.h"
#include "results/Frm_AddChengJ.h"
#include "results/Frm_FindChengJ.h"
#include "results/Frm_StruWeiG.h"

// One line per window: the menu command's name and the window it opens.

using namespace Qt::Literals::StringLiterals;

QHash<QString, ui::WindowFactory> windowCommands()
{
    // Lookup is by exact, case-sensitive name, so a key has to keep its spelling: Mun_Possword
    // finds Frm_UpdatePass, Mun_Password finds nothing. The key need not resemble the class
    // either, as Mun_AddJiaoF opens Frm_AddStruJF. Were a key entered twice, the later line would
    // silently replace the earlier one.
    return {
        {u"Mun_AddUser"_s, ui::factoryOf<Frm_AddUser>()},
        {u"Mun_Possword"_s, ui::factoryOf<Frm_UpdatePass>()},
        {u"Mun_DelUser"_s, ui::factoryOf<Frm_DelUser>()},
        {u"Mun_LiulanUser"_s, ui::factoryOf<Frm_LiulanUser>()},
        {u"Mun_Czsm"_s, ui::factoryOf<frm_ShuoMing>()},
        {u"Mun_About"_s, ui::factoryOf<frm_About>()},
        {u"Mun_FindClass"_s, ui::factoryOf<Frm_FindClass>()},
        {u"Mun_FindDangA"_s, ui::factoryOf<Frm_FindDangA>()},
        {u"Mun_AddClass"_s, ui::factoryOf<Frm_AddClass>()},
        {u"Mun_AddDangA"_s, ui::factoryOf<Frm_AddDangA>()},
        {u"Mun_ClassCount"_s, ui::factoryOf<Frm_CountClass>()},
        {u"Mun_DandACount"_s, ui::factoryOf<Frm_CountDangA>()},
        {u"Mun_GreanCount"_s, ui::factoryOf<Frm_CountGrean>()},
        {u"Mun_ChengJCount"_s, ui::factoryOf<Frm_CountChengJ>()},
        {u"Mun_JiaoFCount"_s, ui::factoryOf<Frm_CountJiaoF>()},
        {u"Mun_ShezGrean"_s, ui::factoryOf<Frm_SheZGrean>()},
        {u"Mun_FindGrean"_s, ui::factoryOf<Frm_FindGrean>()},
        {u"Mun_AddJiaoF"_s, ui::factoryOf<Frm_AddStruJF>()},
        {u"Mun_FindJiaoF"_s, ui::factoryOf<Frm_FindStruJF>()},
        {u"Mun_AddChengJ"_s, ui::factoryOf<Frm_AddChengJ>()},
        {u"Mun_FindChengJ"_s, ui::factoryOf<Frm_FindChengJ>()},
        {u"Mun_ChengJWeiG"_s, ui::factoryOf<Frm_StruWeiG>()},
    };
}
