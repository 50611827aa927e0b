/*
 * Describes the window that changes one student file, as a table for forms::EditForm. One list
 * joins controls to columns and says which may be left blank; another says which columns a save
 * writes, and under what rule. The row is found by Xue and tName together, so these two appear in
 * the first list but not in the second. The way back to the query window is a factory, because
 * that window's table refers to this one as its editor.
 */
#include "students/Frm_UpdateDangA.h"

#include "kinds/StudentKind.h"
#include "students/Frm_FindDangA.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Xue and tName name the file and are never written. Every field the window shows is
// written: the two dates when the user changed their pickers (an untouched picker keeps the
// stored date), the remarks only when the box is not empty, so an empty box keeps the stored
// remarks. A blank field that is not required is written as the empty text.
const forms::EditTable &updateDangATable()
{
    // The written list gives columns, not controls: Grade leads to its entry in fields and from
    // there to Text3. A column added to written therefore needs an entry in fields as well. Of the
    // 14 columns in fields, 12 are written; typing another number into Text1 thus points at
    // another file and does not renumber the present one. The false in an entry lifts the demand
    // for a value: with Tel cleared the save can go on, while with Gender cleared it cannot. The
    // list query gives a table and an order but no condition, so by itself it covers the whole of
    // Student_records.
    static const forms::EditTable table{
        .className = u"Frm_UpdateDangA"_s,
        .caption = u"StudentsFile amended"_s,
        .size = {10365, 7095},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {240, 240, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {960, 240, 2295, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {3720, 240, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4440, 240, 2295, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {7200, 240, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {8040, 240, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {240, 720, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {960, 720, 2295, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Gender："_s, .box = {3720, 720, 735, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4440, 720, 2295, 360}, .font = ui::kSong12},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"DateBirth："_s, .box = {7200, 720, 1095, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {8160, 720, 2055, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"National："_s, .box = {240, 1200, 735, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {960, 1200, 2295, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Origin："_s, .box = {3720, 1200, 735, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {4440, 1200, 2295, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"PoliticalLandscape："_s, .box = {7200, 1200, 1095, 255}},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {8280, 1200, 1935, 360}, .font = ui::kSong12},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"HomeAddress："_s, .box = {240, 1680, 1095, 255}},
            {.name = u"Text9"_s, .kind = Kind::TextBox, .box = {1320, 1680, 8895, 375}},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"PostalCode："_s, .box = {240, 2280, 1095, 255}},
            {.name = u"Text10"_s, .kind = Kind::TextBox, .box = {1320, 2160, 1935, 375}},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Tel："_s, .box = {3720, 2280, 1095, 255}},
            {.name = u"Text11"_s, .kind = Kind::TextBox, .box = {4800, 2160, 1935, 375}},
            {.name = u"Label13"_s, .kind = Kind::Label, .caption = u"AdmissionTime："_s, .box = {7200, 2160, 1095, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {8280, 2160, 1935, 375}},
            {.name = u"Label14"_s, .kind = Kind::Label, .caption = u"Remarks："_s, .box = {240, 2760, 735, 255}},
            {.name = u"Text13"_s, .kind = Kind::MemoBox, .box = {960, 2640, 9255, 855}, .font = ui::kSong9},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 3600, 10095, 2655}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {5400, 6480, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {7080, 6480, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8760, 6480, 1215, 495}},
        },
        .kind = &students::recordKind(),
        .fields = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            // The edit window requires only the key and the gender: an empty box is written empty.
            {u"Text3"_s, u"Grade"_s, false},
            {u"Text4"_s, u"Professional"_s, false},
            {u"Combo2"_s, u"Gender"_s},
            {u"DTPicker1"_s, u"DateBirth"_s},
            {u"Text7"_s, u"National"_s, false},
            {u"Text8"_s, u"Origin"_s, false},
            {u"Combo1"_s, u"PoliticalLandscape"_s, false},
            {u"Text9"_s, u"HomeAddress"_s, false},
            {u"Text10"_s, u"PostalCode"_s, false},
            {u"Text11"_s, u"Tel"_s, false},
            {u"DTPicker2"_s, u"AdmissionTime"_s},
            {u"Text13"_s, u"Remarks"_s},
        },
        .written = {
            {u"Grade"_s}, {u"Professional"_s}, {u"Gender"_s}, {u"DateBirth"_s}, {u"National"_s},
            {u"Origin"_s}, {u"PoliticalLandscape"_s}, {u"HomeAddress"_s}, {u"PostalCode"_s}, {u"Tel"_s},
            {u"AdmissionTime"_s},
            {u"Remarks"_s, forms::WriteRule::WhenNotEmpty},
        },
        .listQuery = store::Select{.table = u"Student_records"_s, .order = u"Xue"_s},
        .requiredMessage = u"Please fill out to LawsStudent_recordsThe content of information！"_s,
        .noRowMessage = u"No student file has this Xue and tName; nothing was changed."_s,
        .queryWindow = ui::factoryOf<Frm_FindDangA>(),
    };
    // The button names do not carry the meanings they have in the entry window: Command2 is Exit
    // and Command3 is Back here, whereas there Command2 is Remove and Command3 is Exit. The right
    // edge is shared by the wide controls, for example 1320 + 8895 for Text9 and 120 + 10095 for
    // the grid, both 10215; a control made wider has to keep within the window's 10365.
    return table;
}

} // namespace

// The table is complete before EditForm's constructor runs, and it is the same object for each
// window of this class. Since it is const, nothing a user does in one edit window can alter the
// description another one reads.
Frm_UpdateDangA::Frm_UpdateDangA(QWidget *parent)
    : forms::EditForm(updateDangATable(), parent)
{
}
