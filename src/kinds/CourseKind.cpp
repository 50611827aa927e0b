#include "kinds/CourseKind.h"
#include "kinds/Sample.h"

using namespace Qt::Literals::StringLiterals;

namespace courses {

// A function, not a namespace-scope list: window tables of other files read the kinds while
// the program initialises, possibly before this file's own constants.
QStringList natures() { return {u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}; }

// Every text is required; the semester picker always holds a date.
const store::RecordKind &recordKind()
{
    static const store::RecordKind kind{
        .table = u"Curriculum_Table"_s,
        .indexStem = u"Curriculum"_s,
        .columns = {
            {.name = u"Professional"_s, .required = true},
            {.name = u"Grade"_s, .required = true},
            {.name = u"Semester"_s, .type = store::ColumnType::Date},
            {.name = u"CourseTitle"_s, .required = true},
            {.name = u"Textbook"_s, .required = true},
            {.name = u"Renketeachers"_s, .required = true},
            {.name = u"ClassTime"_s, .required = true},
            {.name = u"Schoolsites"_s, .required = true},
            {.name = u"naturecourses"_s, .choices = natures(), .required = true},
            {.name = u"natureExamination"_s, .choices = {u"Examination"_s, u"Trace"_s}, .required = true},
        },
        .key = {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s},
        .queried = {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s, u"Textbook"_s, u"Renketeachers"_s, u"naturecourses"_s,
                    u"natureExamination"_s, u"Semester"_s},
        .sampleRow = [](int i) -> QVariantList {
            using namespace kinds::sample;
            return {major(i), grade(i), semester(i), u"Course %1"_s.arg(i), u"Textbook %1"_s.arg(i % 300),
                    u"Teacher "_s + family(i / 3), u"%1"_s.arg(32 + i % 40), u"Room %1"_s.arg(i % 120),
                    courseNature(i), i % 2 ? u"Examination"_s : u"Trace"_s};
        },
    };
    return kind;
}

} // namespace courses
