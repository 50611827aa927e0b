#include "kinds/ResultKind.h"
#include "kinds/CourseKind.h"
#include "kinds/Sample.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

// Required: what the results and the irregularities windows both require. The results window
// requires the nature and the score besides; the irregularities window has neither.
const store::RecordKind &recordKind()
{
    using store::ColumnType;
    static const store::RecordKind kind{
        .table = u"Results_Table"_s,
        .indexStem = u"Results"_s,
        .columns = {
            {.name = u"Xue"_s, .required = true},
            {.name = u"tName"_s, .required = true},
            {.name = u"Grade"_s, .required = true},
            {.name = u"Professional"_s, .required = true},
            {.name = u"Semester"_s, .type = ColumnType::Date},
            {.name = u"ExaminationTime"_s, .required = true},
            {.name = u"TestSite"_s, .required = true},
            {.name = u"naturecourses"_s, .choices = courses::natures()},
            {.name = u"ScoresSubjects"_s, .type = ColumnType::Score},
            {.name = u"TypeDiscipline"_s},
            {.name = u"Remarks"_s, .remarksBlank = true},
        },
        .key = {u"Xue"_s},
        .queried = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"ExaminationTime"_s, u"TestSite"_s,
                    u"naturecourses"_s, u"ScoresSubjects"_s, u"Semester"_s},
        .containsOffered = false, // its query window compares by equality alone
        .duplicateTest = store::KeyMatch::AsTyped,
        .sampleRow = [](int i) -> QVariantList {
            using namespace kinds::sample;
            return {xue(i), name(i), grade(i), major(i), semester(i), u"%1"_s.arg(2000 + i % 11), u"Hall %1"_s.arg(i % 20),
                    courseNature(i), 30 + i % 71, QVariant(), QVariant()};
        },
    };
    return kind;
}

} // namespace results
