/*
 * Defines the payment query window as data for forms::QueryForm. A condition is a column box, an
 * operator box and a value box: Combo1, Combo2 and Text1 for the first, Combo3, Combo4 and Text4
 * for the second, with the two option buttons to join them. The table names Frm_UpdateStruJF as
 * the window for editing, and that window's table names this one as its query window; both do so
 * through ui::factoryOf, so neither table refers to the other directly.
 */
#include "payments/Frm_FindStruJF.h"

#include "kinds/PaymentKind.h"
#include "payments/Frm_UpdateStruJF.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

constexpr ui::FontStyle kBold{10.5, true};
// Must equal the name of the Frame control below, since the controls inside it refer to it by this
// text.
const QString kFrame2 = u"Frame2"_s;

// Category queries only, so there are no buttons choosing the kind of query. The second
// value box is Text4, the connectives Option5 and Option6.
const forms::QueryTable &findStruJFTable()
{
    // The boxes of framed controls count from the frame's corner: Text4 ends at 7080 + 1695 =
    // 8775, within the frame's width of 9255. The six columns repeat the .queried list of
    // payments::recordKind(), so a change to one calls for the same change to the other.
    static const forms::QueryTable table{
        .className = u"Frm_FindStruJF"_s,
        .caption = u"StudentsPayment for"_s,
        .size = {9480, 3795},
        .controls = {
            {.name = u"Frame2"_s, .kind = Kind::Frame, .caption = u"Enquiries categories"_s, .box = {120, 600, 9255, 2295}},
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Enquiries categories1："_s, .box = {600, 720, 1215, 255}, .frame = kFrame2},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1680, 600, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {3960, 720, 855, 255}, .frame = kFrame2},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4800, 600, 975, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Conditions1："_s, .box = {6360, 720, 735, 255}, .frame = kFrame2},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {7080, 600, 1695, 375}, .frame = kFrame2},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Enquiries categories2："_s, .box = {600, 1320, 1215, 255}, .frame = kFrame2},
            {.name = u"Combo3"_s, .kind = Kind::ComboBox, .box = {1680, 1200, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {3960, 1320, 855, 255}, .frame = kFrame2},
            {.name = u"Combo4"_s, .kind = Kind::ComboBox, .box = {4800, 1200, 975, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Conditions2："_s, .box = {6360, 1320, 735, 255}, .frame = kFrame2},
            {.name = u"Text4"_s, .kind = Kind::TextBox, .box = {7080, 1200, 1695, 375}, .frame = kFrame2},
            {.name = u"Option5"_s, .kind = Kind::OptionButton, .caption = u"AND"_s, .box = {3000, 1800, 975, 255}, .font = kBold, .frame = kFrame2},
            {.name = u"Option6"_s, .kind = Kind::OptionButton, .caption = u"OR"_s, .box = {5760, 1800, 1095, 255}, .font = kBold, .frame = kFrame2},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Enquiries"_s, .box = {5880, 3120, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {7920, 3120, 1215, 495}},
        },
        .kind = &payments::recordKind(),
        // Semester, tDate and SemesterCost cannot be used in a condition.
        .columns = {u"Grade"_s, u"Xue"_s, u"tName"_s, u"Professional"_s, u"actualpayment"_s, u"delinquent"_s},
        .andButton = u"Option5"_s,
        .orButton = u"Option6"_s,
        .secondValue = u"Text4"_s,
        .noCondition = u"Please enterEnquiriesConditions！"_s,
        .editWindow = ui::factoryOf<Frm_UpdateStruJF>(),
    };
    return table;
}

} // namespace

// The table lives until the program ends, so the reference given to the base class outlasts the
// window.
Frm_FindStruJF::Frm_FindStruJF(QWidget *parent)
    : forms::QueryForm(findStruJFTable(), parent)
{
}
