/*
 * Supplies the class entry window as data, and adds one rule of its own about when a class may be
 * added. The table names the controls, ties five boxes to five columns and gives the grid's query
 * and the messages; the EntryForm base receives it and does the general work. The constructor and
 * rowChosen then switch the Increase button off and on around changes to Text1.
 */
#include "classes/Frm_AddClass.h"

#include "kinds/ClassKind.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

const forms::EntryTable &addClassTable()
{
    // Control names are the links between the parts of this table: fields and gridCopy refer to
    // boxes by the names given under controls, so a renamed box must be renamed in all three
    // lists. The two lists hold the same five pairs, so a row copied from the grid lands in the
    // boxes its columns are entered from.
    static const forms::EntryTable table{
        .className = u"Frm_AddClass"_s,
        .caption = u"Increasing class"_s,
        .size = {9270, 6150},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {840, 360, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1680, 360, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {4800, 480, 1470, 210}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {6240, 360, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"PeopleNumber："_s, .box = {360, 960, 1470, 210}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1680, 960, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Counsellors："_s, .box = {4920, 1080, 1365, 210}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {6240, 960, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Remarks："_s, .box = {120, 1560, 735, 255}},
            // The remarks box and the grid have no font of their own: the window's.
            {.name = u"Text5"_s, .kind = Kind::MemoBox, .box = {720, 1560, 8295, 1215}, .font = ui::kSong9},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2880, 9015, 2415}, .font = ui::kSong9},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {4560, 5520, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {6240, 5520, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {7800, 5520, 1215, 495}},
        },
        .kind = &classes::recordKind(),
        .fields = {
            {u"Text1"_s, u"Grade"_s},
            {u"Text2"_s, u"Professional"_s},
            {u"Text3"_s, u"PeopleNumber"_s},
            {u"Text4"_s, u"Counsellors"_s},
            {u"Text5"_s, u"Remarks"_s},
        },
        .gridQuery = store::Select{.table = u"Class_Table"_s, .order = u"Grade"_s},
        .gridCopy = {
            {u"Text1"_s, u"Grade"_s},
            {u"Text2"_s, u"Professional"_s},
            {u"Text3"_s, u"PeopleNumber"_s},
            {u"Text4"_s, u"Counsellors"_s},
            {u"Text5"_s, u"Remarks"_s},
        },
        .messages = {
            .addRequired = u"ClassInformation can not be empty, please fill outComplete！"_s,
            .duplicate = u"Class Already exists，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to RemoveClassInformation！"_s,
        },
    };
    return table;
}

} // namespace

// This window's departure from the family: "Increase" starts disabled, any change of Text1
// (also the window's own, by a grid click or the clearing) enables it, and a grid click
// disables it again once the row is copied.
Frm_AddClass::Frm_AddClass(QWidget *parent)
    : forms::EntryForm(addClassTable(), parent)
{
    // Relies on the base constructor having made the controls already, as the button and Text1 are
    // both looked up here.
    increaseButton()->setEnabled(false);
    // Only Text1 is watched, so editing the other boxes alone does not enable the button. The
    // signal carries a string and setEnabled takes a bool, hence the lambda.
    connect(control<QLineEdit>(u"Text1"_s), &QLineEdit::textChanged, increaseButton(),
            [this] { increaseButton()->setEnabled(true); });
}

// Must come after the row is copied, since copying a different Grade into Text1 enables the
// button. If the row's Grade equals the text already there, no textChanged is sent, and this call
// still disables the button.
void Frm_AddClass::rowChosen() { increaseButton()->setEnabled(false); }
