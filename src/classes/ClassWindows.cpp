/*
 * Describes how the class records appear in the main window: a menu with an entry and a query
 * command, a statistics command and a printed report. Both descriptions are built on first use and
 * handed out by reference. The report is the same object that the statistics window's table points
 * to, so a change to its layout shows in both places.
 */
#include "classes/ClassWindows.h"

#include "kinds/ClassKind.h"
#include "classes/Frm_AddClass.h"
#include "classes/Frm_CountClass.h"
#include "classes/Frm_FindClass.h"

using namespace Qt::Literals::StringLiterals;

namespace classes {

const reports::ReportLayout &report()
{
    using namespace reports::layout;
    // Each heading and its field share a left position, such as 3402 for PeopleNumber in both
    // lists; move them together or the columns no longer line up.
    static const reports::ReportLayout layout{
        u"Dat_Class"_s, u"Class statements"_s, {8025, 5445}, 7680,
        {615, {title(u"Label6"_s, 3969, 1133, 567, u"Class"_s)}},
        {360,
         {label(u"Label1"_s, 0, 1290, u"Grade:"_s), label(u"Label2"_s, 1701, 1290, u"Professional:"_s),
          label(u"Label3"_s, 3402, 1290, u"PeopleNumber:"_s),
          label(u"Label4"_s, 4535, 1290, u"Counsellors:"_s), label(u"Label5"_s, 6236, 1290, u"Remarks:"_s)}},
        {240,
         {field(u"txtGrade"_s, 0, u"Grade"_s), field(u"txtProfessional"_s, 1701, u"Professional"_s),
          field(u"txtPeopleNumber"_s, 3402, u"PeopleNumber"_s),
          field(u"txtCounsellors"_s, 4535, u"Counsellors"_s), field(u"txtRemarks"_s, 6236, u"Remarks"_s)}},
        emptyFooter(), emptyFooter(), &recordKind()};
    return layout;
}

const reports::KindWindows &windows()
{
    // Keeps the addresses of the record kind and the report, so both must be objects that outlive
    // this one.
    static const reports::KindWindows made{
        .kind = &recordKind(),
        .menu = u"Mun_Class"_s,
        .menuCaption = u"Class Management(&P)"_s,
        .commands = {
            {u"Mun_AddClass"_s, u"Increasing class(&W)"_s, ui::factoryOf<Frm_AddClass>(), true},
            {u"Mun_FindClass"_s, u"Classes for(&Y)"_s, ui::factoryOf<Frm_FindClass>()},
        },
        .statistics = {u"Mun_ClassCount"_s, u"Statistics classes Print(&R)"_s, ui::factoryOf<Frm_CountClass>(), true},
        .report = &report(),
    };
    return made;
}

} // namespace classes
