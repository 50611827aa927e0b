/*
 * Defines the payment edit window as data for forms::EditForm: controls, bound fields, the columns
 * to write, the grid copy, the list query and the messages. A click on a grid row fills the text
 * boxes through payments::gridCopy(); the key columns Grade and Xue then say which record to
 * change, and the columns in .written say what is stored. The field and copy lists are the ones
 * Frm_AddStruJF uses, so Text1 to Text4, Text7 to Text9 and both pickers must keep the same names
 * in both windows.
 */
#include "payments/Frm_UpdateStruJF.h"

#include "kinds/PaymentKind.h"
#include "payments/Frm_FindStruJF.h"
#include "payments/PaymentFields.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Ties the amount boxes and their labels to the Frame control, whose name must be this same text.
const QString kFrame1 = u"Frame1"_s;

// Grade and Xue, the payment key, name the record and are never written; every other field is,
// a picker's date only when the user changed that picker (a grid click does not set the
// pickers, so a correction of an amount keeps the stored dates).
const forms::EditTable &updateStruJFTable()
{
    // The .written list is the nine fields less the two key columns. Take the record 2007-1,
    // S0000007 with 4600 paid and 200 owing: typing 4800 into Text8 changes the amount paid, and
    // delinquent stays 200 until Text9 is changed as well, because no sum ties the amounts. A
    // different Xue in Text2 points at another record instead of renumbering this one;
    // .noRowMessage is for a key that no record has. A further column needs an entry both in
    // payments::fields() and in .written to be editable here.
    static const forms::EditTable table{
        .className = u"Frm_UpdateStruJF"_s,
        .caption = u"StudentsPaying Laws"_s,
        .size = {8370, 6975},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {600, 360, 855, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1560, 360, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {4560, 360, 855, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5520, 360, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {600, 840, 855, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1560, 840, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {4560, 840, 855, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {5520, 840, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {600, 1320, 855, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {1560, 1320, 2175, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"tDate："_s, .box = {4560, 1320, 855, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {5520, 1320, 2175, 375}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .caption = u"PayingSituation"_s, .box = {120, 1800, 8055, 1575}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"SemesterCost："_s, .box = {360, 480, 1695, 255}, .frame = kFrame1},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {2040, 360, 3615, 375}, .frame = kFrame1},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {5760, 480, 375, 255}, .frame = kFrame1},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"actualpayment："_s, .box = {480, 960, 1215, 255}, .frame = kFrame1},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {1560, 960, 1695, 375}, .frame = kFrame1},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {3360, 1080, 375, 255}, .frame = kFrame1},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"delinquent："_s, .box = {4200, 1080, 1095, 255}, .frame = kFrame1},
            {.name = u"Text9"_s, .kind = Kind::TextBox, .box = {5160, 960, 2175, 375}, .frame = kFrame1},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Yuan"_s, .box = {7440, 1080, 255, 255}, .frame = kFrame1},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 3480, 8055, 2655}, .font = ui::kSong9},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {3720, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {5280, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {6840, 6360, 1215, 495}},
        },
        .kind = &payments::recordKind(),
        .fields = payments::fields(),
        .written = {
            {u"tName"_s}, {u"Professional"_s}, {u"Semester"_s}, {u"tDate"_s},
            {u"SemesterCost"_s}, {u"actualpayment"_s}, {u"delinquent"_s},
        },
        // This window's departure from the family: a grid click copies the row, as in the entry
        // window; the pickers keep their dates.
        .gridCopy = payments::gridCopy(),
        .listQuery = store::Select{.table = u"Paying_Table"_s},
        // The message names the student-file table; it is the window's own text.
        .requiredMessage = u"Please fill out to LawsStudent_recordsThe content of information！"_s,
        .noRowMessage = u"No payment record has this Grade and Xue; nothing was changed."_s,
        .queryWindow = ui::factoryOf<Frm_FindStruJF>(),
    };
    return table;
}

} // namespace

// Windows of this class share this one constant table; what belongs to a single window has to be
// kept elsewhere.
Frm_UpdateStruJF::Frm_UpdateStruJF(QWidget *parent)
    : forms::EditForm(updateStruJFTable(), parent)
{
}
