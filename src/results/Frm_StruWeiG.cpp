/*
 * Describes the examination irregularities window as data and hands that description to
 * forms::EntryForm, which supplies the behaviour; the class adds none of its own. The parts of the
 * table are joined by name only: a control named in the field pairs or the grid copy pairs has to
 * exist in the control list under the same spelling, and the compiler does not check this. Because
 * the table points at the same record kind as the results windows and queries the same database
 * table, a change to that kind reaches this window too.
 */
#include "results/Frm_StruWeiG.h"

#include "kinds/ResultKind.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// An irregularity is a row of Results_Table with TypeDiscipline and Remarks in place of
// naturecourses and ScoresSubjects, which stay without a value. DTPicker2, beside the first
// "ExaminationTime：", has no column: ExaminationTime holds the text of Text6.
const forms::EntryTable &struWeiGTable()
{
    // Built on the first call and kept until the program ends, so a window can hold a reference to
    // it. The initialisers must follow the order in which EntryTable declares its members; those
    // left out take their defaults. A box is left, top, width, height: DataGrid1 ends at 120 +
    // 10215 = 10335, inside the width of 10380, and the buttons end at 6360 + 495 = 6855, inside
    // the height of 7005. Semester is among the nine field pairs and the nine grid columns but not
    // among the eight gridCopy pairs, so that list does not touch DTPicker1.
    static const forms::EntryTable table{
        .className = u"Frm_StruWeiG"_s,
        .caption = u"StudentsExamination irregularities Management"_s,
        .size = {10380, 7005},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {120, 480, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {840, 480, 2295, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {3720, 480, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4440, 480, 2295, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {7200, 480, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {7920, 480, 2295, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {120, 960, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {840, 960, 2295, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {3720, 960, 735, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {4440, 960, 2295, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {6960, 960, 1095, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {7920, 960, 2295, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {120, 1440, 1095, 255}},
            {.name = u"Text6"_s, .kind = Kind::TextBox, .box = {1080, 1440, 3255, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"TestSite："_s, .box = {5400, 1440, 1095, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {6480, 1440, 3735, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"TypeDiscipline："_s, .box = {120, 1920, 1095, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {1080, 1920, 6015, 375}},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Remarks："_s, .box = {120, 2400, 735, 255}},
            {.name = u"Text9"_s, .kind = Kind::MemoBox, .box = {720, 2400, 9615, 855}, .font = ui::kSong9},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 3360, 10215, 2775}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {5160, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {6960, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8760, 6360, 1215, 495}},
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
            {u"Text8"_s, u"TypeDiscipline"_s},
            {u"Text9"_s, u"Remarks"_s},
        },
        .gridQuery = store::Select{.table = u"Results_Table"_s,
                                   .columns = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Semester"_s,
                                               u"ExaminationTime"_s, u"TestSite"_s, u"TypeDiscipline"_s, u"Remarks"_s},
                                   .order = u"Xue"_s},
        // The same key as the results entry window, compared as typed, against rows of either kind.
        .gridCopy = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"Text6"_s, u"ExaminationTime"_s},
            {u"Text7"_s, u"TestSite"_s},
            {u"Text8"_s, u"TypeDiscipline"_s},
            {u"Text9"_s, u"Remarks"_s},
        },
        .messages = {
            .addRequired = u"StudentsExamination irregularitiesInformation can not be empty, please fill out！"_s,
            .duplicate = u"Students Already exists，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to RemoveResultsInformation！"_s,
        },
        // Remove acts on whatever student number Text1 holds, before any row is clicked.
        .removeEnabledAtOpening = true,
    };
    return table;
}

} // namespace

// The base class is constructed before any member of this class would exist, so the table has to
// come from outside the object; a function-local static serves that and is ready whenever the
// first window is opened. A second window reuses the same table, which is const, so neither can
// alter the other's.
Frm_StruWeiG::Frm_StruWeiG(QWidget *parent)
    : forms::EntryForm(struWeiGTable(), parent)
{
}
