/*
 * Describes Class_Table as a single constant record kind, built on the first call and shared by
 * reference afterwards, with Grade and Professional together as its key.
 */
#include "kinds/ClassKind.h"
#include "kinds/Sample.h"

using namespace Qt::Literals::StringLiterals;

namespace classes {

const store::RecordKind &recordKind()
{
    static const store::RecordKind kind{
        .table = u"Class_Table"_s,
        .indexStem = u"Class"_s,
        .columns = {
            {.name = u"Grade"_s, .required = true},
            {.name = u"Professional"_s, .required = true},
            {.name = u"PeopleNumber"_s, .required = true},
            {.name = u"Counsellors"_s, .required = true},
            {.name = u"Remarks"_s, .remarksBlank = true},
        },
        .key = {u"Grade"_s, u"Professional"_s},
        .queried = {u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s},
        .sampleRow = [](int i) -> QVariantList {
            using namespace kinds::sample;
            // The appended i keeps the keys distinct even where grade and major repeat. The people
            // number runs from 20 to 49, so i = 31 gives 21.
            return {grade(i), major(i) + u" %1"_s.arg(i), QString::number(20 + i % 30), u"Counsellor "_s + family(i),
                    u" "_s};
        },
    };
    return kind;
}

} // namespace classes
