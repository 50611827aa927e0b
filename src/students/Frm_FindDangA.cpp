/*
 * Describes the student query window as a table for forms::QueryForm: a category query in one
 * frame and a time query in the other, with an option button outside the frames for each. The
 * table says which columns each kind of query may use and which window edits the result. That edit
 * window's table names this one in turn, so both hold factories instead of windows, and each
 * source file includes the other's header while the headers stay independent.
 */
#include "students/Frm_FindDangA.h"

#include "kinds/StudentKind.h"
#include "students/Frm_UpdateDangA.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// A size of 10.5 in bold, used for the AND and OR buttons that join the two conditions.
constexpr ui::FontStyle kBold{10.5, true};
// The frame names are written again as literals in the .name of the two Frame entries; both
// spellings must agree, or the controls inside would refer to a frame that does not exist.
const QString kFrame1 = u"Frame1"_s;
// Like kFrame1, this is a QString set up during the program's static initialisation, so
// findDangATable() must not be called from another file's static initialiser, which might run
// first.
const QString kFrame2 = u"Frame2"_s;

// Nothing is built until the first window asks for it; later windows get the same constant object.
const forms::QueryTable &findDangATable()
{
    // A control with a frame is placed from that frame's corner: Combo5 at 240, 480 in Frame2,
    // itself at 120, 3000, appears at 360, 3480 in the window. Only the four option buttons are
    // given a role by name below; before renaming or reordering the combo boxes, text boxes or
    // command buttons, check how QueryForm finds them. The edit window has to be a factory:
    // creating a Frm_UpdateDangA here would build its table, which refers back to this window
    // while this table is still unfinished.
    static const forms::QueryTable table{
        .className = u"Frm_FindDangA"_s,
        .caption = u"StudentsFile for"_s,
        .size = {9870, 5595},
        .controls = {
            {.name = u"Option1"_s, .kind = Kind::OptionButton, .caption = u"CategoryEnquiries："_s, .box = {240, 120, 1575, 495}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .caption = u"CategoryEnquiries"_s, .box = {120, 600, 9615, 1935}},
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Enquiries categories1："_s, .box = {360, 600, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1680, 480, 1815, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 600, 855, 255}, .frame = kFrame1},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4920, 480, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Conditions1："_s, .box = {6480, 600, 855, 255}, .frame = kFrame1},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {7200, 480, 1935, 375}, .frame = kFrame1},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Enquiries categories2："_s, .box = {480, 1080, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo3"_s, .kind = Kind::ComboBox, .box = {1680, 960, 1815, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 1080, 855, 255}, .frame = kFrame1},
            {.name = u"Combo4"_s, .kind = Kind::ComboBox, .box = {4920, 960, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Conditions2："_s, .box = {6480, 1080, 735, 255}, .frame = kFrame1},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {7200, 960, 1935, 375}, .frame = kFrame1},
            {.name = u"Option2"_s, .kind = Kind::OptionButton, .caption = u"AND"_s, .box = {3360, 1560, 1215, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option3"_s, .kind = Kind::OptionButton, .caption = u"OR"_s, .box = {5640, 1560, 1215, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option4"_s, .kind = Kind::OptionButton, .caption = u"  TimeEnquiries："_s, .box = {240, 2520, 1815, 375}},
            {.name = u"Frame2"_s, .kind = Kind::Frame, .caption = u" TimeEnquiries"_s, .box = {120, 3000, 9615, 1815}},
            {.name = u"Combo5"_s, .kind = Kind::ComboBox, .box = {240, 480, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"从"_s, .box = {2520, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo6"_s, .kind = Kind::ComboBox, .box = {2880, 480, 1335, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4320, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo7"_s, .kind = Kind::ComboBox, .box = {5280, 480, 735, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6120, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo8"_s, .kind = Kind::ComboBox, .box = {7200, 480, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8400, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"到"_s, .box = {2520, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo9"_s, .kind = Kind::ComboBox, .box = {2880, 1080, 1335, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4320, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo10"_s, .kind = Kind::ComboBox, .box = {5280, 1080, 735, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label13"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6120, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo11"_s, .kind = Kind::ComboBox, .box = {7200, 1080, 1095, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label14"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8400, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Enquiries"_s, .box = {6360, 5040, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8400, 5040, 1215, 495}},
        },
        .kind = &students::recordKind(),
        // HomeAddress, Remarks and the two date columns cannot be used in a condition.
        .columns = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Gender"_s, u"National"_s,
                    u"Origin"_s, u"PoliticalLandscape"_s, u"PostalCode"_s, u"Tel"_s},
        .categoryButton = u"Option1"_s,
        .timeButton = u"Option4"_s,
        .andButton = u"Option2"_s,
        .orButton = u"Option3"_s,
        .firstYear = 1978,
        .lastYear = 2010,
        .dateColumns = {u"DateBirth"_s, u"AdmissionTime"_s},
        .noCondition = u"Please enterEnquiries categories！"_s,
        .editWindow = ui::factoryOf<Frm_UpdateDangA>(),
    };
    // Captions and places matter to ui::nameFieldsByTheirLabels() too. By these boxes "Year"
    // (Label8) lies 105 after Combo6 and 705 before Combo7, so it names Combo6 as its unit. A
    // caption of more than six characters would no longer count as a unit and would go to Combo7
    // instead. The two "Operators：" labels give Combo2 and Combo4 the same name, which is then
    // told apart by "(first)" and "(second)".
    return table;
}

} // namespace

// Passes on the shared table and the parent only; a change to what can be queried is made in the
// table, not here.
Frm_FindDangA::Frm_FindDangA(QWidget *parent)
    : forms::QueryForm(findDangATable(), parent)
{
}
