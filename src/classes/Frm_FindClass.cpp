/*
 * Supplies the class query window as a table for the QueryForm base, with no behaviour added in
 * the class itself. Two lines of category, operator and condition are joined by the AND or OR
 * option. The table names Frm_UpdateClass as its edit window, and that window's table names this
 * one as its query window, so the two refer to each other.
 */
#include "classes/Frm_FindClass.h"

#include "kinds/ClassKind.h"
#include "classes/Frm_UpdateClass.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Shared by the two option buttons that join the conditions, AND and OR.
constexpr ui::FontStyle kBold{10.5, true};

// Category queries only, so there are no buttons choosing the kind of query. "Enquiries"
// comes first in the tab order and so holds the focus when the window opens.
const forms::QueryTable &findClassTable()
{
    // The first condition is made of Combo1, Combo2 and Text1, the second of Combo3, Combo4 and
    // Text2. The order of the controls matters for more than drawing, so a new control should go
    // after Command1 to leave the starting focus where it is. Controls inside the frame name
    // Frame1 as their frame, and the frame is listed before them. The columns list holds four
    // names and leaves out Remarks. The edit window is given as a factory for its type, so neither
    // window's table has to call the other's function.
    static const forms::QueryTable table{
        .className = u"Frm_FindClass"_s,
        .caption = u"Classes for"_s,
        .size = {9480, 5730},
        .controls = {
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Enquiries"_s, .box = {6120, 4920, 1215, 495}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .box = {120, 480, 9255, 4215}},
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Enquiries categories1："_s, .box = {240, 1200, 1215, 255}, .frame = u"Frame1"_s},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1440, 1080, 1815, 360}, .font = ui::kSong12, .frame = u"Frame1"_s},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 1200, 855, 255}, .frame = u"Frame1"_s},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4920, 1080, 855, 360}, .font = ui::kSong12, .frame = u"Frame1"_s},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Conditions1："_s, .box = {6600, 1200, 735, 255}, .frame = u"Frame1"_s},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {7320, 1080, 1695, 375}, .frame = u"Frame1"_s},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Enquiries categories2："_s, .box = {240, 2400, 1215, 255}, .frame = u"Frame1"_s},
            {.name = u"Combo3"_s, .kind = Kind::ComboBox, .box = {1440, 2280, 1815, 360}, .font = ui::kSong12, .frame = u"Frame1"_s},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 2400, 855, 255}, .frame = u"Frame1"_s},
            {.name = u"Combo4"_s, .kind = Kind::ComboBox, .box = {4920, 2280, 855, 360}, .font = ui::kSong12, .frame = u"Frame1"_s},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Conditions2："_s, .box = {6600, 2400, 735, 255}, .frame = u"Frame1"_s},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {7320, 2280, 1695, 375}, .frame = u"Frame1"_s},
            {.name = u"Option1"_s, .kind = Kind::OptionButton, .caption = u"AND"_s, .box = {3120, 3480, 975, 255}, .font = kBold, .frame = u"Frame1"_s},
            {.name = u"Option2"_s, .kind = Kind::OptionButton, .caption = u"OR"_s, .box = {5640, 3480, 735, 255}, .font = kBold, .frame = u"Frame1"_s},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {7920, 4920, 1215, 495}},
        },
        .kind = &classes::recordKind(),
        .columns = {u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s},
        .andButton = u"Option1"_s,
        .orButton = u"Option2"_s,
        .noCondition = u"Please enterEnquiries categories！"_s,
        .editWindow = ui::factoryOf<Frm_UpdateClass>(),
    };
    return table;
}

} // namespace

Frm_FindClass::Frm_FindClass(QWidget *parent)
    : forms::QueryForm(findClassTable(), parent)
{
}
