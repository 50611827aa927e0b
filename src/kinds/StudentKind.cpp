/*
 * Describes Student_records to the store as one static RecordKind, built on the first call and
 * shared by reference from then on. The key, the queried columns and the sample row depend on the
 * column list: the first two repeat its names, the last follows its order.
 */
#include "kinds/StudentKind.h"
#include "kinds/Sample.h"

using namespace Qt::Literals::StringLiterals;

namespace students {

// Every text but the remarks is required; a date picker always holds a date.
const store::RecordKind &recordKind()
{
    using store::ColumnType;
    static const store::RecordKind kind{
        .table = u"Student_records"_s,
        .indexStem = u"Student"_s,
        .columns = {
            {.name = u"Xue"_s, .required = true},
            {.name = u"tName"_s, .required = true},
            {.name = u"Grade"_s, .required = true},
            {.name = u"Professional"_s, .required = true},
            {.name = u"Gender"_s, .choices = {u"M"_s, u"F"_s}, .required = true},
            {.name = u"DateBirth"_s, .type = ColumnType::Date},
            {.name = u"National"_s, .required = true},
            {.name = u"Origin"_s, .required = true},
            {.name = u"PoliticalLandscape"_s, .choices = {u"Members"_s, u"Party members"_s, u"Nothing"_s}, .required = true},
            {.name = u"HomeAddress"_s, .required = true},
            {.name = u"PostalCode"_s, .required = true},
            {.name = u"Tel"_s, .required = true},
            {.name = u"AdmissionTime"_s, .type = ColumnType::Date},
            {.name = u"Remarks"_s, .remarksBlank = true},
        },
        .key = {u"Xue"_s, u"tName"_s},
        .queried = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Gender"_s, u"National"_s, u"Origin"_s,
                    u"PoliticalLandscape"_s, u"PostalCode"_s, u"Tel"_s, u"DateBirth"_s, u"AdmissionTime"_s},
        .sampleRow = [](int i) -> QVariantList {
            using namespace kinds::sample;
            // Fourteen values, in the order of the columns. For i = 7: S0000007, Hana Arden,
            // 2007-1, Biology, F, born 1985-01-08, postal code 100007, telephone 555-0007. Birth
            // offsets stop at 4999 days and admission offsets start at 5500, so a sample student
            // is admitted after being born. xue(i) differs from row to row, which keeps the key
            // unique.
            return {xue(i), name(i), grade(i), major(i), i % 2 ? u"F"_s : u"M"_s, day(i % 5000), u"Nowhere"_s,
                    u"Town %1"_s.arg(i % 97), u"Nothing"_s, u"%1 Sample Street"_s.arg(i % 900),
                    u"%1"_s.arg(100000 + i % 900000), u"555-%1"_s.arg(i % 10000, 4, 10, QChar(u'0')),
                    day(5500 + i % 3000), u" "_s};
        },
    };
    return kind;
}

} // namespace students
