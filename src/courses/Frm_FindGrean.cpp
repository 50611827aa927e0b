/*
 * Describes the course query window as one table of data, which the constructor hands to
 * forms::QueryForm. Its parts refer to each other by text: the frame of a control and the role
 * entries such as .categoryButton each repeat a control's .name, so the spellings have to agree.
 * Frame1 serves a query by conditions on course columns, Frame2 a query by a range of dates on
 * Semester. The table also holds the factory for Frm_UpdateGrean, which fills its grid from
 * Module1::LastQuery when it first appears and whose "Back" button opens this window again.
 */
#include "courses/Frm_FindGrean.h"

#include "kinds/CourseKind.h"
#include "courses/Frm_UpdateGrean.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// For the options AND and OR alone; the other controls either take ui::kSong12 or leave the font
// at the default of ControlDef. 10.5 points come to 14 pixels at 96 dpi.
constexpr ui::FontStyle kBold{10.5, true};
// Has to equal the .name of the first Frame entry in the table, which is spelled out there a
// second time: rename both together, or the controls of the category query name a frame that is
// not in the list.
const QString kFrame1 = u"Frame1"_s;
// The same link for the time query, from Combo5 to Label14. Boxes inside a frame count from the
// frame's own corner: Combo5 has top 720 while Frame2 starts at 3240, which puts the combo box at
// 3960 in the window.
const QString kFrame2 = u"Frame2"_s;

// A free function rather than a member, because the constructor needs the table as an argument for
// its base class, before any part of the window exists.
const forms::QueryTable &findGreanTable()
{
    // The initialisers must follow the order in which QueryTable declares its members, or the code
    // does not compile. Option3 and Option4 stand outside the frames and choose the kind of query;
    // Option1 and Option2 stand in Frame1 and join its two conditions, so they are two independent
    // pairs. The vertical layout is tight: Frame1 ends at 600 + 2175 = 2775, just above Option4 at
    // 2880, and Frame2 at 3240 + 2175 = 5415, just above the buttons at 5520. There is no Command2
    // here.
    static const forms::QueryTable table{
        .className = u"Frm_FindGrean"_s,
        .caption = u"Course for"_s,
        .size = {10380, 6210},
        .controls = {
            {.name = u"Option3"_s, .kind = Kind::OptionButton, .caption = u"Enquiries categories："_s, .box = {120, 120, 1695, 495}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .caption = u"Enquiries categories"_s, .box = {120, 600, 10095, 2175}},
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Enquiries categories1："_s, .box = {600, 480, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1800, 360, 1575, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 480, 855, 255}, .frame = kFrame1},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4920, 360, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Conditions1："_s, .box = {6720, 480, 735, 255}, .frame = kFrame1},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {7440, 360, 1935, 375}, .frame = kFrame1},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Enquiries categories2："_s, .box = {600, 1200, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo3"_s, .kind = Kind::ComboBox, .box = {1800, 1080, 1575, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 1200, 855, 255}, .frame = kFrame1},
            {.name = u"Combo4"_s, .kind = Kind::ComboBox, .box = {4920, 1080, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Conditions2："_s, .box = {6720, 1200, 735, 255}, .frame = kFrame1},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {7440, 1080, 1935, 375}, .frame = kFrame1},
            {.name = u"Option1"_s, .kind = Kind::OptionButton, .caption = u"AND"_s, .box = {3600, 1680, 1095, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option2"_s, .kind = Kind::OptionButton, .caption = u"OR"_s, .box = {6120, 1680, 1095, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option4"_s, .kind = Kind::OptionButton, .caption = u"Enquiries Time："_s, .box = {120, 2880, 1695, 375}},
            {.name = u"Frame2"_s, .kind = Kind::Frame, .caption = u"Enquiries Time"_s, .box = {120, 3240, 10095, 2175}},
            {.name = u"Combo5"_s, .kind = Kind::ComboBox, .box = {360, 720, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"从"_s, .box = {2640, 840, 255, 255}, .frame = kFrame2},
            {.name = u"Combo6"_s, .kind = Kind::ComboBox, .box = {3000, 720, 1455, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4560, 840, 255, 255}, .frame = kFrame2},
            {.name = u"Combo7"_s, .kind = Kind::ComboBox, .box = {5400, 720, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6600, 840, 255, 255}, .frame = kFrame2},
            {.name = u"Combo8"_s, .kind = Kind::ComboBox, .box = {7680, 720, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            // The one label of this window at 12 points.
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8880, 840, 255, 255}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"到"_s, .box = {2640, 1560, 255, 255}, .frame = kFrame2},
            {.name = u"Combo9"_s, .kind = Kind::ComboBox, .box = {3000, 1440, 1455, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4560, 1560, 255, 255}, .frame = kFrame2},
            {.name = u"Combo10"_s, .kind = Kind::ComboBox, .box = {5400, 1440, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label13"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6600, 1560, 255, 255}, .frame = kFrame2},
            {.name = u"Combo11"_s, .kind = Kind::ComboBox, .box = {7680, 1440, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label14"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8880, 1560, 255, 255}, .frame = kFrame2},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Enquiries"_s, .box = {7080, 5520, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {9000, 5520, 1215, 495}},
        },
        .kind = &courses::recordKind(),
        // Semester, ClassTime and Schoolsites cannot be used in a condition; the semester is
        // reached through the time query.
        .columns = {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s, u"Textbook"_s, u"Renketeachers"_s,
                    u"naturecourses"_s, u"natureExamination"_s},
        .categoryButton = u"Option3"_s,
        .timeButton = u"Option4"_s,
        .andButton = u"Option1"_s,
        .orButton = u"Option2"_s,
        .firstYear = 1999,
        .lastYear = 2010,
        .dateColumns = {u"Semester"_s},
        .timeResult = {u"Professional"_s, u"Grade"_s, u"Semester"_s, u"CourseTitle"_s, u"Textbook"_s,
                       u"Renketeachers"_s, u"ClassTime"_s, u"Schoolsites"_s, u"naturecourses"_s,
                       u"natureExamination"_s},
        .noCondition = u"Please enterEnquiries categories！"_s,
        .editWindow = ui::factoryOf<Frm_UpdateGrean>(),
    };
    // The table is static, so the reference stays valid after the return, and each further window
    // gets the same object without building it again.
    return table;
}

} // namespace

// Adds nothing to the base class: what sets this window apart from other query windows is in the
// table, so a change to its columns or controls belongs there.
Frm_FindGrean::Frm_FindGrean(QWidget *parent)
    : forms::QueryForm(findGreanTable(), parent)
{
}
