/*
 * Gathers what the rest of the program needs to show payments: the layout of the printed statement
 * and the menu entries with the factories of their windows. Both are function statics that point
 * at the same recordKind(), and windows() points at report().
 */
#include "payments/PaymentWindows.h"

#include "payments/Frm_AddStruJF.h"
#include "payments/Frm_CountJiaoF.h"
#include "payments/Frm_FindStruJF.h"
#include "kinds/PaymentKind.h"

using namespace Qt::Literals::StringLiterals;

namespace payments {

const reports::ReportLayout &report()
{
    using namespace reports::layout;
    // A heading and its field share a left position, such as 4535 for SemesterCost in both lists,
    // so the values print under their headings; move the two together.
    static const reports::ReportLayout layout{
        u"Dat_JiaoF"_s, u"Payment statements"_s, {9210, 7755}, 8810,
        {570, {title(u"Label1"_s, 3969, 1440, 570, u"缴费"_s)}},
        {360,
         {label(u"Label2"_s, 0, 1305, u"Xue:"_s), label(u"Label3"_s, 1701, 1305, u"tName:"_s),
          label(u"Label5"_s, 3402, 1305, u"Semester:"_s), label(u"Label7"_s, 4535, 1305, u"SemesterCost:"_s),
          label(u"Label8"_s, 6236, 1305, u"actualpayment:"_s), label(u"Label9"_s, 7370, 1305, u"delinquent:"_s)}},
        {345,
         {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1701, u"tName"_s),
          field(u"txtSemester"_s, 3402, u"Semester"_s), field(u"txtSemesterCost"_s, 4535, u"SemesterCost"_s),
          field(u"txtactualpayment"_s, 6236, u"actualpayment"_s),
          field(u"txtdelinquent"_s, 7370, u"delinquent"_s)}},
        emptyFooter(), emptyFooter(), &recordKind()};
    return layout;
}

const reports::KindWindows &windows()
{
    // Calling recordKind() and report() here completes them first, so the pointers are valid
    // however early windows() is called.
    static const reports::KindWindows made{
        .kind = &recordKind(),
        .menu = u"Mun_JiaoF"_s,
        .menuCaption = u"Paying Management(&R)"_s,
        .commands = {
            {u"Mun_AddJiaoF"_s, u"StudentsPay increase(&W)"_s, ui::factoryOf<Frm_AddStruJF>(), true},
            {u"Mun_FindJiaoF"_s, u"StudentsPayment for(&Y)"_s, ui::factoryOf<Frm_FindStruJF>()},
        },
        .statistics = {u"Mun_JiaoFCount"_s, u"Paying statistics Print(&T)"_s, ui::factoryOf<Frm_CountJiaoF>(), true},
        .report = &report(),
    };
    return made;
}

} // namespace payments
