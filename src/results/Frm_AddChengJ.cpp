/*
 * Describes the results entry window as one constant table and hands it to forms::EntryForm, which
 * supplies all the behaviour; the class adds only its constructor. The table ties three things
 * together by name: the controls on the window, the columns of Results_Table they are written to,
 * and the query that fills the grid. Control and column names are plain strings, so the compiler
 * does not notice when a rename in one list is missed in another.
 */
#include "results/Frm_AddChengJ.h"

#include "kinds/ResultKind.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// The nine columns this window shows and writes; TypeDiscipline and Remarks stay without a
// value in the rows it adds. DTPicker2, beside the first "ExaminationTime：", has no column:
// ExaminationTime holds the text of Text6, and the picker's date is stored nowhere.
const forms::EntryTable &addChengJTable()
{
    // The fields and the grid query name the same nine columns in the same order, so a column
    // added to one list belongs in the other if the grid is to show what is entered. The grid copy
    // holds eight pairs: those of the fields without DTPicker1. DataGrid1 and the three buttons
    // appear only among the controls, with no entry here giving them a role, so check how
    // EntryForm finds them before renaming one. Boxes read as left, top, width, height: the grid
    // starts at 2400 and is 3735 high, so it ends at 6135, above the buttons at 6360.
    static const forms::EntryTable table{
        .className = u"Frm_AddChengJ"_s,
        .caption = u"ResultsIncrease"_s,
        .size = {10395, 7065},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {240, 480, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {960, 480, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {3600, 480, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4440, 480, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {7080, 480, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {8040, 480, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {240, 960, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {960, 960, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {3480, 960, 735, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {4440, 960, 2175, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {6720, 960, 1785, 210}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {8040, 960, 2175, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {120, 1440, 1095, 255}},
            {.name = u"Text6"_s, .kind = Kind::TextBox, .box = {1200, 1440, 3495, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"TestSite："_s, .box = {5040, 1440, 1095, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {6720, 1440, 3495, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"naturecourses："_s, .box = {120, 1920, 1095, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {1200, 1920, 3495, 360}, .font = ui::kSong12},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"ScoresSubjects："_s, .box = {4920, 1920, 1680, 210}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {6720, 1920, 3495, 375}},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2400, 10095, 3735}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {5280, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {6960, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8640, 6360, 1215, 495}},
        },
        .kind = &results::recordKind(),
        .fields = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"DTPicker1"_s, u"Semester"_s},
            {u"Text6"_s, u"ExaminationTime"_s},
            {u"Text7"_s, u"TestSite"_s},
            // A result needs its nature and score; an irregularity (Frm_StruWeiG) has neither.
            {u"Combo2"_s, u"naturecourses"_s, true},
            {u"Text8"_s, u"ScoresSubjects"_s, true},
        },
        .gridQuery = store::Select{.table = u"Results_Table"_s,
                                   .columns = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Semester"_s,
                                               u"ExaminationTime"_s, u"TestSite"_s, u"naturecourses"_s, u"ScoresSubjects"_s},
                                   .order = u"Xue"_s},
        // The student number is compared as typed: " 1001" and "1001" are two keys.
        // Every text column; the pickers keep the dates they show.
        .gridCopy = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"Text6"_s, u"ExaminationTime"_s},
            {u"Text7"_s, u"TestSite"_s},
            {u"Combo2"_s, u"naturecourses"_s},
            {u"Text8"_s, u"ScoresSubjects"_s},
        },
        .messages = {
            .addRequired = u"ResultsInformation can not be empty, please fill out！"_s,
            .duplicate = u"StudentsResults Already exists，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to Remove Results Information！"_s,
        },
    };
    // The table is built on the first call and lives until the program ends, so the reference
    // stays valid for any window made from it. Windows opened later get the same table, which is
    // why it is const and holds nothing about a particular window.
    return table;
}

} // namespace

// The argument is worked out before the base class exists, so the table has to come from a free
// function and cannot depend on a member of the window. Whatever is to differ between two windows
// of this class must be set after the base is constructed.
Frm_AddChengJ::Frm_AddChengJ(QWidget *parent)
    : forms::EntryForm(addChengJTable(), parent)
{
}
