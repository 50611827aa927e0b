/*
 * Gathers what the program needs to offer student files: the printed report's layout and the menu
 * entries that open the windows. Both are built on first use and shared.
 */
#include "students/StudentWindows.h"

#include "students/Frm_AddDangA.h"
#include "students/Frm_CountDangA.h"
#include "students/Frm_FindDangA.h"
#include "kinds/StudentKind.h"

using namespace Qt::Literals::StringLiterals;

namespace students {

const reports::ReportLayout &report()
{
    using namespace reports::layout;
    // Labels and fields pair up by their left position: Label4 and txtProfessional both stand at
    // 3402. Move both together, or a heading no longer stands over its column. The last heading
    // ends at 6803 + 1290 = 8093, inside the 8295 given above.
    static const reports::ReportLayout layout{
        u"Dat_Strudent"_s, u"StudentsFile statements"_s, {10650, 6405}, 8295,
        {630, {title(u"Label5"_s, 3402, 1700, 567, u"Student_records"_s)}},
        {360,
         {label(u"Label1"_s, 0, 1290, u"Xue:"_s), label(u"Label2"_s, 1134, 1290, u"tName:"_s),
          label(u"Label3"_s, 2268, 1305, u"DateBirth:"_s), label(u"Label4"_s, 3402, 1290, u"Professional:"_s),
          label(u"Label10"_s, 4535, 1290, u"HomeAddress:"_s), label(u"Label12"_s, 6803, 1290, u"Tel:"_s)}},
        {270,
         {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1134, u"tName"_s),
          field(u"txtDateBirth"_s, 2268, u"DateBirth"_s), field(u"txtProfessional"_s, 3402, u"Professional"_s),
          field(u"txtHomeAddress"_s, 4535, u"HomeAddress"_s), field(u"txtTel"_s, 6803, u"Tel"_s)}},
        emptyFooter(), emptyFooter(), &recordKind()};
    return layout;
}

const reports::KindWindows &windows()
{
    // The edit window has no command here, since it is opened from the query window. The entries
    // hold factories, so building this list creates no window.
    static const reports::KindWindows made{
        .kind = &recordKind(),
        .menu = u"Mun_DangA"_s,
        .menuCaption = u"File Management(&Q)"_s,
        .commands = {
            {u"Mun_AddDangA"_s, u"File increase(&W)"_s, ui::factoryOf<Frm_AddDangA>(), true},
            {u"Mun_FindDangA"_s, u"File for(&Z)"_s, ui::factoryOf<Frm_FindDangA>()},
        },
        .statistics = {u"Mun_DandACount"_s, u"File Statistics Print(&S)"_s, ui::factoryOf<Frm_CountDangA>(), true},
        .report = &report(),
    };
    return made;
}

} // namespace students
