/*
 * Describes how the course records appear in the main window: a menu with the curriculum and query
 * commands, a statistics command and a printed report. Each description is built once, on first
 * use, and returned by reference. The course statistics window's table points to this same report
 * object.
 */
#include "courses/CourseWindows.h"

#include "kinds/CourseKind.h"
#include "courses/Frm_CountGrean.h"
#include "courses/Frm_FindGrean.h"
#include "courses/Frm_SheZGrean.h"

using namespace Qt::Literals::StringLiterals;

namespace courses {

const reports::ReportLayout &report()
{
    using namespace reports::layout;
    // Headings and fields are matched by position only: ClassTime has 4535 in both lists. A column
    // that is moved or added needs the same left value in each.
    static const reports::ReportLayout layout{
        u"Dat_Grean"_s, u"Course statements"_s, {7980, 5565}, 0,
        {570, {title(u"Label2"_s, 3969, 1440, 567, u"Course"_s)}},
        {360,
         {label(u"Label1"_s, 0, 1290, u"Professional:"_s), label(u"Label3"_s, 1701, 1290, u"Semester:"_s),
          label(u"Label4"_s, 3402, 1290, u"CourseTitle:"_s), label(u"Label7"_s, 4535, 1290, u"ClassTime:"_s),
          label(u"Label9"_s, 5669, 1290, u"naturecourses:"_s)}},
        {270,
         {field(u"txtProfessional"_s, 0, u"Professional"_s), field(u"txtSemester"_s, 1701, u"Semester"_s),
          field(u"txtCourseTitle"_s, 3402, u"CourseTitle"_s), field(u"txtClassTime"_s, 4535, u"ClassTime"_s),
          field(u"txtnaturecourses"_s, 5669, u"naturecourses"_s)}},
        emptyFooter(), emptyFooter(), &recordKind()};
    return layout;
}

const reports::KindWindows &windows()
{
    // Holds pointers to the record kind and the report, so both must live as long as this object
    // does.
    static const reports::KindWindows made{
        .kind = &recordKind(),
        .menu = u"Mun_Grean"_s,
        .menuCaption = u"Course Management(&S)"_s,
        .commands = {
            {u"Mun_ShezGrean"_s, u"Curriculum(&W)"_s, ui::factoryOf<Frm_SheZGrean>(), true},
            {u"Mun_FindGrean"_s, u"Course for(&X)"_s, ui::factoryOf<Frm_FindGrean>()},
        },
        .statistics = {u"Mun_GreanCount"_s, u"Statistics courses Print(&U)"_s, ui::factoryOf<Frm_CountGrean>(), true},
        .report = &report(),
    };
    return made;
}

} // namespace courses
