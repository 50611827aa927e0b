/*
 * Describes the course edit window as data for forms::EditForm, which shows the rows of the last
 * query and writes changed values by key. "Laws" first requires Module1::AdminFlag to be 1, then
 * filled required fields, then a yes to its question. Afterwards .listQuery replaces the query's
 * rows with the whole table and the fields are emptied, even if the answer was no. This window and
 * Frm_FindGrean open each other through factories, so only the source files include the other's
 * header and the headers stay free of a cycle.
 */
#include "courses/Frm_UpdateGrean.h"

#include "kinds/CourseKind.h"
#include "courses/CourseFields.h"
#include "courses/Frm_FindGrean.h"

using namespace Qt::Literals::StringLiterals;

using ui::Kind;

namespace {

// Professional, Grade and CourseTitle name the course and are never written; every other
// column is. The fields are not filled from the grid: the user types the course.
const forms::EditTable &updateGreanTable()
{
    // The button numbers differ from the entry window: here Command2 exits and Command3 goes back.
    // Command3 is listed before Command2 because the list gives the tab order, which so follows
    // the buttons from left to right at 5520, 7200 and 8880. EditForm reports a table problem if a
    // column in .written is missing from .fields or belongs to the key. .noRowMessage must not be
    // empty, or a key that matches no row would pass without a word.
    static const forms::EditTable table{
        .className = u"Frm_UpdateGrean"_s,
        .caption = u"Laws courses"_s,
        .size = {10395, 7080},
        .controls = {
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Professional："_s, .box = {240, 480, 735, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {960, 480, 2295, 375}},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Grade："_s, .box = {3720, 480, 735, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {4440, 480, 2295, 375}},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Semester："_s, .box = {7200, 480, 735, 255}},
            {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {7920, 360, 2295, 375}},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"CourseTitle："_s, .box = {240, 960, 1095, 255}},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {1320, 960, 3255, 375}},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Textbook："_s, .box = {5880, 1080, 1095, 255}},
            {.name = u"Text5"_s, .kind = Kind::TextBox, .box = {6600, 960, 3615, 375}},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Renketeachers："_s, .box = {240, 1440, 1095, 255}},
            {.name = u"Text6"_s, .kind = Kind::TextBox, .box = {1320, 1440, 1935, 375}},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"ClassTime："_s, .box = {3720, 1440, 1095, 255}},
            {.name = u"Text7"_s, .kind = Kind::TextBox, .box = {4440, 1440, 2295, 375}},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Schoolsites："_s, .box = {7200, 1440, 1095, 255}},
            {.name = u"Text8"_s, .kind = Kind::TextBox, .box = {8280, 1440, 1935, 375}},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"naturecourses："_s, .box = {240, 1920, 1095, 255}},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1320, 1920, 3255, 330}},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"natureExamination："_s, .box = {5880, 1920, 1095, 255}},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {6960, 1920, 3255, 330}},
            {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 2400, 10095, 3735}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Laws"_s, .box = {5520, 6360, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Back"_s, .box = {7200, 6360, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8880, 6360, 1215, 495}},
        },
        .kind = &courses::recordKind(),
        .fields = courses::fields(),
        .written = {
            {u"Semester"_s}, {u"Textbook"_s}, {u"Renketeachers"_s}, {u"ClassTime"_s}, {u"Schoolsites"_s},
            {u"naturecourses"_s}, {u"natureExamination"_s},
        },
        .listQuery = store::Select{.table = u"Curriculum_Table"_s, .order = u"Professional"_s},
        .requiredMessage = u"Please fill out to LawsCourseThe content of information！"_s,
        .noRowMessage = u"No course has this Professional, Grade and CourseTitle; nothing was changed."_s,
        .queryWindow = ui::factoryOf<Frm_FindGrean>(),
        // After the required-field message both combo boxes are emptied; the text boxes and the
        // picker keep what they show.
        .emptiedAfterRequired = {u"Combo1"_s, u"Combo2"_s},
    };
    // Shared by all windows of this class and never altered: the combo choices go into each
    // window's own m_controls, not into this table.
    return table;
}

} // namespace

// Only builds the window; the rows of the last query are loaded at its first showing, so
// Module1::LastQuery has to be set before then. If it is empty, the grid is left unfilled.
Frm_UpdateGrean::Frm_UpdateGrean(QWidget *parent)
    : forms::EditForm(updateGreanTable(), parent)
{
}

