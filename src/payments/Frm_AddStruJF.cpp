/*
 * Defines the payment entry window as data: one static table names the controls, the record kind,
 * the fields, the grid's query and the messages, and the constructor passes it to
 * forms::EntryForm, which holds the behaviour. Control names are the link between the parts:
 * payments::fields() and payments::gridCopy() refer to Text1, DTPicker1 and the others by name, so
 * those names must exist among the controls here. Both lists are shared with Frm_UpdateStruJF, so
 * a control renamed here has to be renamed there too.
 */
#include "payments/Frm_AddStruJF.h"

#include "kinds/PaymentKind.h"
#include "payments/PaymentFields.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// The .frame value of the controls inside the paying frame; it has the same text as that Frame
// control's own name, and the two must change together.
const QString kFrame1 = u"Frame1"_s;

const forms::EntryTable &addStruJFTable()
{
    // Boxes are left, top, width and height, and those with a .frame count from the frame's
    // corner: Text7 at top 360 stands at 1800 + 360 = 2160 in the window. Were they counted from
    // the window, Text7 would lie over Text1. The designated initialisers must stay in the order
    // in which EntryTable declares its members.
    static const forms::EntryTable table{
        .className = u"Frm_AddStruJF"_s,
        .caption = u"StudentsPay increase"_s,
        .size = {8325, 6900},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {720, 360, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1560, 360, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {4560, 360, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5400, 360, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {720, 840, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1560, 840, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {4560, 840, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {5400, 840, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {720, 1320, 735, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {1560, 1320, 2175, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"tDate："_s, .box = {4560, 1320, 735, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {5400, 1320, 2175, 375}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .caption = u"PayingSituation"_s, .box = {120, 1800, 8055, 1575}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"SemesterCost："_s, .box = {360, 480, 1815, 255}, .frame = kFrame1},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {2040, 360, 3375, 375}, .frame = kFrame1},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {5520, 480, 255, 255}, .frame = kFrame1},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"actualpayment："_s, .box = {360, 1080, 1095, 255}, .frame = kFrame1},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {1440, 960, 2055, 375}, .frame = kFrame1},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {3600, 1080, 255, 255}, .frame = kFrame1},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"delinquent："_s, .box = {4440, 1080, 1095, 255}, .frame = kFrame1},
            {.name = u"Text9"_s, .kind = Kind::TextBox, .box = {5520, 960, 2055, 375}, .frame = kFrame1},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {7680, 1080, 255, 255}, .frame = kFrame1},
            // The grid has no font of its own: the window's.
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 3480, 8055, 2535}, .font = ui::kSong9},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {3480, 6240, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {5160, 6240, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {6840, 6240, 1215, 495}},
        },
        // One record per class and student number (the kind's key), whatever the semester.
        .kind = &payments::recordKind(),
        .fields = payments::fields(),
        .gridQuery = store::Select{.table = u"Paying_Table"_s, .order = u"Grade"_s},
        .gridCopy = payments::gridCopy(),
        .messages = {
            .addRequired = u"PayingInformation can not be empty, please fill outComplete！"_s,
            .duplicate = u"hasPaying，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to RemoveStudentsPayingInformation！"_s,
        },
    };
    return table;
}

} // namespace

// The base class receives a reference to the static table, built when the first window opens and
// kept until the program ends, so windows opened later share it.
Frm_AddStruJF::Frm_AddStruJF(QWidget *parent)
    : forms::EntryForm(addStruJFTable(), parent)
{
}
