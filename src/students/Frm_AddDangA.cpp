/*
 * Describes the student entry window as one constant table and hands it to forms::EntryForm; the
 * class adds no behaviour of its own. The table ties controls on the window to columns of
 * Student_records by name. Typed values go from control to column through one list, and a row of
 * the grid comes back into the controls through a second, shorter one. The names are plain strings
 * that the compiler cannot match up, so a control renamed in one list has to be renamed in the
 * others too.
 */
#include "students/Frm_AddDangA.h"

#include "kinds/StudentKind.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Builds the table on the first call and returns the same object on later ones, so two windows of
// this class read one shared description. It is a free function because the base constructor needs
// the table before any part of Frm_AddDangA itself exists.
const forms::EntryTable &addDangATable()
{
    // A box is left, top, width and height: Text9 starts at 1320 and is 8775 wide, so it ends at
    // 10095, the same right edge as Text12 (1080 + 9015) and the grid (120 + 9975). A new column
    // belongs in fields, and in gridCopy as well unless a chosen row must leave its control alone.
    // Control names hold for this window only: DTPicker2 is DateBirth here but AdmissionTime in
    // Frm_UpdateDangA, and Remarks is Text12 here but Text13 there, so pairs cannot be copied
    // between the two tables unchanged.
    static const forms::EntryTable table{
        .className = u"Frm_AddDangA"_s,
        .caption = u"StudentsFile increase"_s,
        .size = {10260, 7080},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {360, 240, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1080, 240, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {3840, 240, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4560, 240, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {7320, 240, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {7920, 240, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {360, 720, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {1080, 720, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Gender："_s, .box = {3840, 720, 735, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4560, 720, 2175, 360}, .font = ui::kSong12},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"DateBirth："_s, .box = {7200, 720, 1095, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {8160, 720, 1935, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"National："_s, .box = {360, 1200, 735, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {1080, 1200, 2175, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Origin："_s, .box = {3840, 1200, 735, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {4560, 1200, 2175, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"PoliticalLandscape："_s, .box = {7200, 1200, 1095, 255}},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {8160, 1200, 1935, 330}},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"HomeAddress："_s, .box = {240, 1680, 1095, 255}},
            {.name = u"Text9"_s, .kind = Kind::TextBox, .box = {1320, 1680, 8775, 375}},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"PostalCode："_s, .box = {240, 2280, 1095, 255}},
            {.name = u"Text10"_s, .kind = Kind::TextBox, .box = {1320, 2160, 1935, 375}},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Tel："_s, .box = {3720, 2280, 1095, 255}},
            {.name = u"Text11"_s, .kind = Kind::TextBox, .box = {4800, 2160, 1935, 375}},
            {.name = u"Label13"_s, .kind = Kind::Label, .caption = u"AdmissionTime："_s, .box = {7200, 2280, 1095, 255}},
            {.name = u"DTPicker3"_s, .kind = Kind::DatePicker, .box = {8280, 2160, 1815, 375}},
            {.name = u"Label14"_s, .kind = Kind::Label, .caption = u"Remarks："_s, .box = {360, 2760, 735, 255}},
            // The remarks box and the grid have no font of their own: the window's.
            {.name = u"Text12"_s, .kind = Kind::MemoBox, .box = {1080, 2640, 9015, 855}, .font = ui::kSong9},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 3600, 9975, 2535}, .font = ui::kSong9},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {4920, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {6720, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8520, 6360, 1215, 495}},
        },
        .kind = &students::recordKind(),
        .fields = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"Combo2"_s, u"Gender"_s},
            {u"DTPicker2"_s, u"DateBirth"_s},
            {u"Text7"_s, u"National"_s},
            {u"Text8"_s, u"Origin"_s},
            {u"Combo1"_s, u"PoliticalLandscape"_s},
            {u"Text9"_s, u"HomeAddress"_s},
            {u"Text10"_s, u"PostalCode"_s},
            {u"Text11"_s, u"Tel"_s},
            {u"DTPicker3"_s, u"AdmissionTime"_s},
            {u"Text12"_s, u"Remarks"_s},
        },
        // The window's statement ends in a blank after its order.
        .gridQuery = store::Select{.table = u"Student_records"_s, .order = u"Xue "_s},
        // Every column but the two dates: the pickers keep the dates they show.
        .gridCopy = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"Combo2"_s, u"Gender"_s},
            {u"Text7"_s, u"National"_s},
            {u"Text8"_s, u"Origin"_s},
            {u"Combo1"_s, u"PoliticalLandscape"_s},
            {u"Text9"_s, u"HomeAddress"_s},
            {u"Text10"_s, u"PostalCode"_s},
            {u"Text11"_s, u"Tel"_s},
            {u"Text12"_s, u"Remarks"_s},
        },
        .messages = {
            .addRequired = u"Student_recordsInformation can not be empty, please fill out！"_s,
            .duplicate = u"Student_records Already exists，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to RemoveStudent_recordsInformation！"_s,
        },
    };
    // The reference outlives the call because the table is static; with an ordinary local variable
    // the form would be left with a dangling one.
    return table;
}

} // namespace

// The argument is evaluated before EntryForm's constructor starts, so the base finds the table
// complete, with its record kind already obtained from students::recordKind().
Frm_AddDangA::Frm_AddDangA(QWidget *parent)
    : forms::EntryForm(addDangATable(), parent)
{
}
