/*
 * Describes the curriculum entry window as data and leaves the work to forms::EntryForm. On
 * opening, the base class builds the controls, checks the table, empties the fields and runs
 * .gridQuery. "Increase" and "Remove" then read the fields into a record, refuse it if a required
 * field is blank, and write by the key of courses::recordKind(). After a successful write the grid
 * is read again and the fields are emptied; a refused one leaves the typed values in place.
 */
#include "courses/Frm_SheZGrean.h"

#include "kinds/CourseKind.h"
#include "courses/CourseFields.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// There is no Text3: the semester is the date picker's. A grid click copies every column but
// the semester, so the picker keeps the date it shows.
const forms::EntryTable &sheZGreanTable()
{
    // EntryForm finds its buttons and grid by name, so Command1 must stay the adding button,
    // Command2 the removing one and Command3 the closing one, whatever their captions say. The
    // combo boxes list no choices here because withChoices() adds those of the record kind. As
    // .removeEnabledAtOpening keeps its default of false, "Remove" is disabled until a grid row is
    // clicked. The date left in the picker does not affect which row is removed, since removal
    // goes by the key and Semester is not part of it.
    static const forms::EntryTable table{
        .className = u"Frm_SheZGrean"_s,
        .caption = u"BasicCurriculum"_s,
        .size = {10380, 7050},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {480, 480, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1200, 480, 2055, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {3720, 480, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4440, 480, 2295, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {7200, 480, 735, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {7920, 480, 2295, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"CourseTitle："_s, .box = {240, 960, 1095, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {1320, 960, 3255, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Textbook："_s, .box = {5880, 960, 1095, 255}},
            {.name = u"Text5"_s, .kind = Kind::TextBox, .box = {6720, 960, 3495, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Renketeachers："_s, .box = {240, 1440, 1095, 255}},
            {.name = u"Text6"_s, .kind = Kind::TextBox, .box = {1320, 1440, 1935, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"ClassTime："_s, .box = {3720, 1560, 735, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {4440, 1440, 2295, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Schoolsites："_s, .box = {7320, 1560, 1095, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {8400, 1440, 1815, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"naturecourses："_s, .box = {240, 1920, 1095, 255}},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1320, 1920, 3255, 330}},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"natureExamination："_s, .box = {5880, 1920, 1095, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {6960, 1920, 3255, 330}},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2400, 10095, 3735}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {5040, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {6840, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8520, 6360, 1215, 495}},
        },
        .kind = &courses::recordKind(),
        .fields = courses::fields(),
        .gridQuery = store::Select{.table = u"Curriculum_Table"_s, .order = u"Professional"_s},
        .gridCopy = {
            {u"Text1"_s, u"Professional"_s},
            {u"Text2"_s, u"Grade"_s},
            {u"Text4"_s, u"CourseTitle"_s},
            {u"Text5"_s, u"Textbook"_s},
            {u"Text6"_s, u"Renketeachers"_s},
            {u"Text7"_s, u"ClassTime"_s},
            {u"Text8"_s, u"Schoolsites"_s},
            {u"Combo1"_s, u"naturecourses"_s},
            {u"Combo2"_s, u"natureExamination"_s},
        },
        .messages = {
            .addRequired = u"BasicCurriculumInformation can not be empty, please fill outComplete！"_s,
            .duplicate = u"Course Already exists，Please Re - Input！"_s,
            .removeRequired = u"Please fill out to RemoveBasicCurriculumInformation！"_s,
        },
        // After either required-field message both combo boxes are emptied; the text boxes keep
        // what was typed.
        .emptiedAfterRequired = {u"Combo1"_s, u"Combo2"_s},
    };
    // EntryForm keeps only a reference to this table and reads it on every click, so the table
    // must outlive the window; a local that is not static would leave that reference dangling.
    return table;
}

} // namespace

// The base constructor already runs the grid query, so the window shows the whole list, or a
// database error, before this body is reached. After a duplicate the focus goes to the first entry
// of courses::fields(), which makes the order of that list matter here.
Frm_SheZGrean::Frm_SheZGrean(QWidget *parent)
    : forms::EntryForm(sheZGreanTable(), parent)
{
}

