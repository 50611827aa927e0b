/*
 * Describes the window that edits an existing result, again purely as data, with forms::EditForm
 * doing the work. The table separates three things that must be kept in step: which control shows
 * which column, which columns are written back, and which columns the list displays. It also names
 * the query window by a factory, which closes a circle, since that query window opens this one.
 * The circle stays in the source file: neither header includes the other.
 */
#include "results/Frm_UpdateChengJ.h"

#include "kinds/ResultKind.h"
#include "results/Frm_FindChengJ.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// The pickers stand the other way round from the entry window's: the one beside "Semester："
// is DTPicker2, and DTPicker1, beside the first "ExaminationTime：", has no column. Xue names
// the result and is never written; TypeDiscipline and Remarks are never written either, so an
// irregularity row that is overwritten keeps them.
const forms::EditTable &updateChengJTable()
{
    // There are nine field pairs but eight written columns; the one left over is Xue, which serves
    // to find the row. A new editable column therefore needs an entry in fields and in written,
    // and one in listQuery if the grid is to show it. Pairs go by control name and not by
    // position, so DTPicker2 feeds Semester wherever its box stands. Right edges line up at 10215,
    // as with Text3 (8040 + 2175) and DataGrid1 (120 + 10095), so a resized control should keep
    // that sum.
    static const forms::EditTable table{
        .className = u"Frm_UpdateChengJ"_s,
        .caption = u"Results Laws"_s,
        .size = {10395, 7095},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Xue："_s, .box = {240, 480, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {960, 480, 2175, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"tName："_s, .box = {3720, 480, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4560, 480, 2175, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {7320, 480, 735, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {8040, 480, 2175, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {240, 960, 735, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {960, 960, 2175, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {3720, 960, 735, 255}},
            {.name = u"DTPicker2"_s, .kind = Kind::DatePicker, .box = {4560, 960, 2175, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {7080, 960, 1095, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {8040, 960, 2175, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"ExaminationTime："_s, .box = {120, 1440, 1095, 255}},
            {.name = u"Text6"_s, .kind = Kind::TextBox, .box = {1200, 1440, 3615, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"TestSite："_s, .box = {5520, 1440, 1095, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {6600, 1440, 3615, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"naturecourses："_s, .box = {120, 1920, 1095, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {1200, 1920, 3615, 360}, .font = ui::kSong12},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"ScoresSubjects："_s, .box = {5520, 1920, 1095, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {6600, 1920, 3615, 375}},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2400, 10095, 3855}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {5520, 6480, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {7200, 6480, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8880, 6480, 1215, 495}},
        },
        .kind = &results::recordKind(),
        .fields = {
            {u"Text1"_s, u"Xue"_s},
            {u"Text2"_s, u"tName"_s},
            {u"Text3"_s, u"Grade"_s},
            {u"Text4"_s, u"Professional"_s},
            {u"DTPicker2"_s, u"Semester"_s},
            {u"Text6"_s, u"ExaminationTime"_s},
            {u"Text7"_s, u"TestSite"_s},
            // A result needs its nature and score; an irregularity (Frm_StruWeiG) has neither.
            {u"Combo2"_s, u"naturecourses"_s, true},
            {u"Text8"_s, u"ScoresSubjects"_s, true},
        },
        .written = {
            {u"tName"_s}, {u"Grade"_s}, {u"Professional"_s}, {u"Semester"_s}, {u"ExaminationTime"_s},
            {u"TestSite"_s}, {u"naturecourses"_s}, {u"ScoresSubjects"_s},
        },
        .listQuery = store::Select{.table = u"Results_Table"_s,
                                   .columns = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Semester"_s,
                                               u"ExaminationTime"_s, u"TestSite"_s, u"naturecourses"_s, u"ScoresSubjects"_s},
                                   .order = u"Xue"_s},
        .requiredMessage = u"Please fill in Complete To LawsResultsThe content of information！"_s,
        .noRowMessage = u"No result has this Xue; nothing was changed."_s,
        .queryWindow = ui::factoryOf<Frm_FindChengJ>(),
    };
    // A factory is stored in queryWindow instead of a window, so building this table creates no
    // window. That matters because the query window opens this one: building it here would lead
    // back into this function while its static is still being initialised.
    return table;
}

} // namespace

// Only the table and the parent pass to the base class. The table is a static that outlives each
// window, so no copy of it has to be made here for the window's lifetime.
Frm_UpdateChengJ::Frm_UpdateChengJ(QWidget *parent)
    : forms::EditForm(updateChengJTable(), parent)
{
}
