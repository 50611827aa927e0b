/*
 * Supplies the class statistics window as a table for the CountForm base, which the constructor
 * passes on without adding behaviour. The table pairs four check boxes with four text boxes, gives
 * each pair a column and a test, and points to the report shared with the main window's
 * description of classes.
 */
#include "classes/Frm_CountClass.h"

#include "kinds/ClassKind.h"
#include "classes/ClassWindows.h"

using namespace Qt::Literals::StringLiterals;
using reports::Criterion;
using ui::Kind;

namespace {
using Test = Criterion::Test;

const reports::CountTable &countClassTable()
{
    // Each criterion ties a check box, its input, a test and a column together by name: Check3
    // goes with Text3 and PeopleNumber. Grade and PeopleNumber are tested as numbers, the other
    // two only for not being empty. The result columns are the five that the class report's fields
    // show, so a field added to the report needs its column here too.
    static const reports::CountTable table{
        .className = u"Frm_CountClass"_s,
        .caption = u"Statistics classesAnalysis"_s,
        .size = {7005, 2115},
        .controls = {
            {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"Grade："_s, .box = {360, 240, 975, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1560, 240, 1575, 375}},
            {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"Professional："_s, .box = {3840, 240, 975, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5040, 240, 1575, 375}},
            {.name = u"Check3"_s, .kind = Kind::CheckBox, .caption = u"PeopleNumber："_s, .box = {360, 840, 975, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1560, 840, 1575, 375}},
            {.name = u"Check4"_s, .kind = Kind::CheckBox, .caption = u"Counsellors："_s, .box = {3840, 840, 1335, 375}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {5040, 840, 1575, 375}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u" Statistics Print"_s, .box = {1680, 1440, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4320, 1440, 1215, 495}},
        },
        .kind = &classes::recordKind(),
        .baseColumns = {u"Grade"_s, u"Professional"_s},
        .resultColumns = {u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s},
        .criteria = {
            {u"Check1"_s, u"Text1"_s, Test::Number, u"Grade"_s},
            {u"Check2"_s, u"Text2"_s, Test::NotEmpty, u"Professional"_s},
            {u"Check3"_s, u"Text3"_s, Test::Number, u"PeopleNumber"_s},
            {u"Check4"_s, u"Text4"_s, Test::NotEmpty, u"Counsellors"_s},
        },
        .report = &classes::report(),
    };
    return table;
}
} // namespace

Frm_CountClass::Frm_CountClass(QWidget *parent)
    : CountForm(countClassTable(), parent)
{
}
