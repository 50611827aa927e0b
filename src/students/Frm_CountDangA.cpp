/*
 * Describes the student statistics window as a table of optional conditions and gives it to
 * reports::CountForm, which does the work. Each condition joins a check box, the control holding
 * its value, a test on that value and the column it applies to. The table also points at the
 * printed report's layout, which students::report() builds.
 */
#include "students/Frm_CountDangA.h"

#include "kinds/StudentKind.h"
#include "students/StudentWindows.h"

using namespace Qt::Literals::StringLiterals;
using reports::Criterion;
using ui::Kind;

namespace {
using Test = Criterion::Test;

// Made on the first call and shared afterwards. That call also runs recordKind() and report(), so
// neither of them may come to depend on this table, or its initialisation would be entered a
// second time.
const reports::CountTable &countDangATable()
{
    // The test follows the kind of value: Xue is tested as a number, tName and Professional only
    // for not being empty, and DateBirth with Always, since its value comes from a date picker and
    // not from typed text. The picker is given 13 May 2004 as its date, so ticking Check4 without
    // touching it puts that day in the condition.
    static const reports::CountTable table{
        .className = u"Frm_CountDangA"_s,
        .caption = u"File StatisticsAnalysis"_s,
        .size = {7095, 2145},
        .controls = {
            {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"Xue："_s, .box = {360, 240, 1215, 375}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1320, 240, 1695, 375}},
            {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"tName："_s, .box = {3840, 240, 1095, 375}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4800, 240, 1935, 375}},
            {.name = u"Check3"_s, .kind = Kind::CheckBox, .caption = u"Professional："_s, .box = {360, 840, 1335, 375}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1320, 840, 1695, 375}},
            {.name = u"Check4"_s, .kind = Kind::CheckBox, .caption = u"DateBirth："_s, .box = {3360, 840, 1575, 375}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {4800, 840, 1935, 375}, .date = {2004, 5, 13}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u" Statistics Print"_s, .box = {1680, 1440, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4200, 1440, 1215, 495}},
        },
        .kind = &students::recordKind(),
        .baseColumns = {u"Xue"_s, u"tName"_s},
        .resultColumns = {},
        .criteria = {
            {u"Check1"_s, u"Text1"_s, Test::Number, u"Xue"_s},
            {u"Check2"_s, u"Text2"_s, Test::NotEmpty, u"tName"_s},
            {u"Check3"_s, u"Text3"_s, Test::NotEmpty, u"Professional"_s},
            {u"Check4"_s, u"DTPicker1"_s, Test::Always, u"DateBirth"_s},
        },
        .report = &students::report(),
    };
    return table;
}
} // namespace

Frm_CountDangA::Frm_CountDangA(QWidget *parent)
    : CountForm(countDangATable(), parent)
{
}
