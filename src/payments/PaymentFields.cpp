/*
 * Holds the two lists that tie the payment windows' controls to the columns of Paying_Table, one
 * binding the fields, the other for copying a clicked grid row.
 */
#include "payments/PaymentFields.h"

using namespace Qt::Literals::StringLiterals;

namespace payments {

// Function statics: the window tables that read these are themselves made while the program
// initialises.
const QList<forms::Field> &fields()
{
    static const QList<forms::Field> all{
        {u"Text1"_s, u"Grade"_s},
        {u"Text2"_s, u"Xue"_s},
        {u"Text3"_s, u"tName"_s},
        {u"Text4"_s, u"Professional"_s},
        {u"DTPicker1"_s, u"Semester"_s},
        {u"DTPicker2"_s, u"tDate"_s},
        {u"Text7"_s, u"SemesterCost"_s},
        {u"Text8"_s, u"actualpayment"_s},
        {u"Text9"_s, u"delinquent"_s},
    };
    return all;
}

const QList<forms::GridCopy> &gridCopy()
{
    // Seven of the nine fields: a column added to fields() has to be added here too if a grid
    // click should fill it.
    static const QList<forms::GridCopy> copies{
        {u"Text1"_s, u"Grade"_s},
        {u"Text2"_s, u"Xue"_s},
        {u"Text3"_s, u"tName"_s},
        {u"Text4"_s, u"Professional"_s},
        {u"Text7"_s, u"SemesterCost"_s},
        {u"Text8"_s, u"actualpayment"_s},
        {u"Text9"_s, u"delinquent"_s},
    };
    return copies;
}

} // namespace payments
