/*
 * Defines the payment statistics window as data for reports::CountForm: check boxes paired with
 * text boxes, the columns to list and the report to print them with. The criteria connect the
 * parts by name, as Check2, Text2 and tName do for the name test.
 */
#include "payments/Frm_CountJiaoF.h"

#include "kinds/PaymentKind.h"
#include "payments/PaymentWindows.h"

using namespace Qt::Literals::StringLiterals;
using reports::Criterion;
using ui::Kind;

namespace {
using Test = Criterion::Test;

const reports::CountTable &countJiaoFTable()
{
    // The six resultColumns are the six that the fields of payments::report() read, so a column
    // dropped here would leave a report field without its value. Semester and SemesterCost are
    // listed but have no criterion. The kind and the report are held by address; both are function
    // statics, finished before this table is and therefore destroyed after it.
    static const reports::CountTable table{
        .className = u"Frm_CountJiaoF"_s,
        .caption = u"Paying statisticsAnalysis"_s,
        .size = {7335, 2325},
        .controls = {
            {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"Xue："_s, .box = {360, 360, 975, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1320, 360, 2055, 375}},
            {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"tName："_s, .box = {3960, 480, 975, 495}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5040, 360, 1935, 375}},
            {.name = u"Check3"_s, .kind = Kind::CheckBox, .caption = u"actualpayment："_s, .box = {360, 960, 1575, 495}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1680, 960, 1695, 375}},
            {.name = u"Check4"_s, .kind = Kind::CheckBox, .caption = u"delinquent："_s, .box = {3960, 960, 1455, 495}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {5280, 960, 1695, 375}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u" Statistics Print"_s, .box = {2040, 1680, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4200, 1680, 1215, 495}},
        },
        .kind = &payments::recordKind(),
        .baseColumns = {u"Xue"_s, u"tName"_s},
        .resultColumns = {u"Xue"_s, u"tName"_s, u"Semester"_s, u"SemesterCost"_s, u"actualpayment"_s, u"delinquent"_s},
        .criteria = {
            {u"Check1"_s, u"Text1"_s, Test::Number, u"Xue"_s},
            {u"Check2"_s, u"Text2"_s, Test::NotEmpty, u"tName"_s},
            {u"Check3"_s, u"Text3"_s, Test::Number, u"actualpayment"_s},
            {u"Check4"_s, u"Text4"_s, Test::Number, u"delinquent"_s},
        },
        .report = &payments::report(),
    };
    return table;
}
} // namespace

Frm_CountJiaoF::Frm_CountJiaoF(QWidget *parent)
    : CountForm(countJiaoFTable(), parent)
{
}
