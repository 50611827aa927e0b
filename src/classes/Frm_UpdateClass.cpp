/*
 * Supplies the class edit window as a table for the EditForm base; the constructor only passes it
 * on. The table separates what is shown from what is changed: five boxes are bound to columns, but
 * only three of those columns are listed as written. It also names the class query window, which
 * in turn names this one as its edit window.
 */
#include "classes/Frm_UpdateClass.h"

#include "kinds/ClassKind.h"
#include "classes/Frm_FindClass.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Grade and Professional name the class and are never written; the remarks are written only
// when the box is not empty, so an empty box keeps the stored remarks.
const forms::EditTable &updateClassTable()
{
    // A column must be in both fields and written to be changed here: fields ties it to a box,
    // written lets it be stored. For a class stored with 40 people and the remark "moved",
    // entering 42 and emptying the remarks box writes 42 and leaves "moved" in place, so this
    // window can replace remarks but not erase them. Command3 is listed before Command2, which
    // follows their places from left to right, 6240 and then 7920.
    static const forms::EditTable table{
        .className = u"Frm_UpdateClass"_s,
        .caption = u"Classes Laws"_s,
        .size = {9360, 6270},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {840, 360, 735, 375}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1560, 360, 2295, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {4800, 360, 855, 375}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5520, 360, 2295, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"PeopleNumber："_s, .box = {840, 960, 735, 375}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1560, 960, 2295, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Counsellors："_s, .box = {4920, 960, 975, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {5760, 960, 2055, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Remarks："_s, .box = {120, 1560, 735, 375}},
            {.name = u"Text5"_s, .kind = Kind::MemoBox, .box = {720, 1440, 8535, 1215}, .font = ui::kSong9},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2760, 9135, 2655}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {4560, 5640, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {6240, 5640, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {7920, 5640, 1215, 495}},
        },
        .kind = &classes::recordKind(),
        .fields = {
            {u"Text1"_s, u"Grade"_s},
            {u"Text2"_s, u"Professional"_s},
            {u"Text3"_s, u"PeopleNumber"_s},
            {u"Text4"_s, u"Counsellors"_s},
            {u"Text5"_s, u"Remarks"_s},
        },
        .written = {
            {u"PeopleNumber"_s},
            {u"Counsellors"_s},
            {u"Remarks"_s, forms::WriteRule::WhenNotEmpty},
        },
        .listQuery = store::Select{.table = u"Class_Table"_s, .order = u"Grade"_s},
        .requiredMessage = u"Please fill out to LawsClassThe content of information！"_s,
        .noRowMessage = u"No class has this Grade and Professional; nothing was changed."_s,
        .queryWindow = ui::factoryOf<Frm_FindClass>(),
    };
    return table;
}

} // namespace

Frm_UpdateClass::Frm_UpdateClass(QWidget *parent)
    : forms::EditForm(updateClassTable(), parent)
{
}
