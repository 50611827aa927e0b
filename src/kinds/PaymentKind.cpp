/*
 * Describes Paying_Table to the store as one static RecordKind: its columns, its key, the columns
 * a query may use and a generator of sample rows. The registry, the payment windows and the report
 * point at this same object rather than at copies.
 */
#include "kinds/PaymentKind.h"
#include "kinds/Sample.h"

using namespace Qt::Literals::StringLiterals;

namespace payments {

// Every column is required. The three amounts are free text: no numeric test, no sum between them.
const store::RecordKind &recordKind()
{
    using store::ColumnType;
    static const store::RecordKind kind{
        .table = u"Paying_Table"_s,
        .indexStem = u"Paying"_s,
        .columns = {
            {.name = u"Grade"_s, .required = true},
            {.name = u"Xue"_s, .required = true},
            {.name = u"tName"_s, .required = true},
            {.name = u"Professional"_s, .required = true},
            {.name = u"Semester"_s, .type = ColumnType::Date, .required = true},
            {.name = u"tDate"_s, .type = ColumnType::Date, .required = true},
            {.name = u"SemesterCost"_s, .required = true},
            {.name = u"actualpayment"_s, .required = true},
            {.name = u"delinquent"_s, .required = true},
        },
        .key = {u"Grade"_s, u"Xue"_s},
        .queried = {u"Grade"_s, u"Xue"_s, u"tName"_s, u"Professional"_s, u"actualpayment"_s, u"delinquent"_s},
        .sampleRow = [](int i) -> QVariantList {
            using namespace kinds::sample;
            // Nine values in the order of the columns above. For i = 7 the amounts are 4800, 4800
            // - 2 * 100 = 4600 and 200, so paid and owing add up to the cost.
            return {grade(i), xue(i), name(i), major(i), semester(i), semester(i), u"4800"_s,
                    QString::number(4800 - (i % 5) * 100), QString::number((i % 5) * 100)};
        },
    };
    return kind;
}

} // namespace payments
