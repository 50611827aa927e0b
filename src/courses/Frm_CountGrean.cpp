/*
 * Supplies the course statistics window as a table for the CountForm base, to which the
 * constructor passes it unchanged. Three check boxes each switch on a criterion over one column,
 * and the report is the one the main window's description of courses uses.
 */
#include "courses/Frm_CountGrean.h"

#include "kinds/CourseKind.h"
#include "courses/CourseWindows.h"

using namespace Qt::Literals::StringLiterals;
using reports::Criterion;
using ui::Kind;

namespace {
using Test = Criterion::Test;

const reports::CountTable &countGreanTable()
{
    // The numbers in the control names do not always agree, so go by the criteria list: Check2
    // belongs to Combo1, and Check4 to Text3. The choices in Combo1 are taken from
    // courses::natures() when this static is first built and are not read again. All three
    // criteria test only that the input is not empty.
    static const reports::CountTable table{
        .className = u"Frm_CountGrean"_s,
        .caption = u"Statistics coursesAnalysis"_s,
        .size = {7230, 2205},
        .controls = {
            {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"Professional："_s, .box = {240, 360, 975, 375}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1200, 360, 2295, 375}},
            {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"naturecourses："_s, .box = {4440, 360, 1575, 375}},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {5760, 360, 1095, 360}, .font = ui::kSong12,
             .items = courses::natures()},
            {.name = u"Check4"_s, .kind = Kind::CheckBox, .caption = u"CourseTitle："_s, .box = {240, 960, 1455, 375}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1680, 960, 2295, 375}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u" Statistics Print"_s, .box = {1920, 1560, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4320, 1560, 1215, 495}},
        },
        .kind = &courses::recordKind(),
        .baseColumns = {u"Professional"_s, u"CourseTitle"_s},
        .resultColumns = {},
        .criteria = {
            {u"Check1"_s, u"Text1"_s, Test::NotEmpty, u"Professional"_s},
            {u"Check2"_s, u"Combo1"_s, Test::NotEmpty, u"naturecourses"_s},
            {u"Check4"_s, u"Text3"_s, Test::NotEmpty, u"CourseTitle"_s},
        },
        .report = &courses::report(),
    };
    return table;
}
} // namespace

Frm_CountGrean::Frm_CountGrean(QWidget *parent)
    : CountForm(countGreanTable(), parent)
{
}
