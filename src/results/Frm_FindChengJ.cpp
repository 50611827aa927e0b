/*
 * Describes the window that searches results and passes the description to forms::QueryForm, which
 * does the searching; the class itself adds no behaviour. The window offers two kinds of query,
 * each with an option button above its own frame: up to two conditions joined by AND or OR in
 * Frame1, and a span between two dates in Frame2. The table also gives the base the columns each
 * kind may use, the message for a missing condition, and the window for editing a record.
 */
#include "results/Frm_FindChengJ.h"

#include "kinds/ResultKind.h"
#include "results/Frm_UpdateChengJ.h"

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Used for the AND and OR buttons only: 10.5 points, bold.
constexpr ui::FontStyle kBold{10.5, true};
// The frame's own entry in the table spells its name out as a literal, while the controls inside
// it use this constant. The two must stay equal, or the controls would name a frame that does not
// exist.
const QString kFrame1 = u"Frame1"_s;
// These two strings are set up at run time, so the table that copies them must not be asked for
// from another file's static initialiser, which might run first.
const QString kFrame2 = u"Frame2"_s;

// "=" is the only operator: "like" typed in gives no condition. Semester is no condition
// column; it and ExaminationTime are the date columns of a time query.
const forms::QueryTable &findChengJTable()
{
    // A control with a frame has its box measured from that frame's corner, not the window's.
    // Combo5 at 480, 480 in Frame2, itself at 120, 3240, therefore stands at 600, 3720 in the
    // window; moving a frame needs no change to the boxes inside it. The four option buttons are
    // given their roles by name further down, so a rename must be made there too. The combo boxes,
    // text boxes and command buttons have no such entry, so look at how QueryForm finds them
    // before renaming or renumbering any. The edit window's factory is a template over
    // Frm_UpdateChengJ, which is why that header is included.
    static const forms::QueryTable table{
        .className = u"Frm_FindChengJ"_s,
        .caption = u"Query results"_s,
        .size = {9870, 5610},
        .controls = {
            {.name = u"Option3"_s, .kind = Kind::OptionButton, .caption = u"Enquiries categories："_s, .box = {240, 0, 1695, 495}},
            {.name = u"Frame1"_s, .kind = Kind::Frame, .caption = u"Enquiries categories"_s, .box = {120, 480, 9615, 2295}},
            {.name = u"Label1"_s, .kind = Kind::Label, .caption = u"Enquiries categories1："_s, .box = {480, 600, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {1680, 480, 1815, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label2"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 600, 855, 255}, .frame = kFrame1},
            {.name = u"Combo2"_s, .kind = Kind::ComboBox, .box = {4920, 480, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label3"_s, .kind = Kind::Label, .caption = u"Conditions1："_s, .box = {6360, 600, 855, 255}, .frame = kFrame1},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {7200, 480, 1935, 375}, .frame = kFrame1},
            {.name = u"Label4"_s, .kind = Kind::Label, .caption = u"Enquiries categories2："_s, .box = {480, 1320, 1215, 255}, .frame = kFrame1},
            {.name = u"Combo3"_s, .kind = Kind::ComboBox, .box = {1680, 1200, 1815, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label5"_s, .kind = Kind::Label, .caption = u"Operators："_s, .box = {4080, 1320, 855, 255}, .frame = kFrame1},
            {.name = u"Combo4"_s, .kind = Kind::ComboBox, .box = {4920, 1200, 855, 360}, .font = ui::kSong12, .frame = kFrame1},
            {.name = u"Label6"_s, .kind = Kind::Label, .caption = u"Conditions2："_s, .box = {6360, 1320, 855, 255}, .frame = kFrame1},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {7200, 1200, 1935, 375}, .frame = kFrame1},
            {.name = u"Option1"_s, .kind = Kind::OptionButton, .caption = u"AND"_s, .box = {3480, 1800, 1095, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option2"_s, .kind = Kind::OptionButton, .caption = u"OR"_s, .box = {5880, 1800, 1215, 255}, .font = kBold, .frame = kFrame1},
            {.name = u"Option4"_s, .kind = Kind::OptionButton, .caption = u"Enquiries Time："_s, .box = {240, 2880, 1695, 375}},
            {.name = u"Frame2"_s, .kind = Kind::Frame, .caption = u"Enquiries Time"_s, .box = {120, 3240, 9615, 1695}},
            {.name = u"Combo5"_s, .kind = Kind::ComboBox, .box = {480, 480, 1575, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label7"_s, .kind = Kind::Label, .caption = u"从"_s, .box = {2640, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo6"_s, .kind = Kind::ComboBox, .box = {3000, 480, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label8"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4800, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo7"_s, .kind = Kind::ComboBox, .box = {5640, 480, 855, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label9"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6600, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Combo8"_s, .kind = Kind::ComboBox, .box = {7680, 480, 855, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label10"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8640, 600, 255, 255}, .frame = kFrame2},
            {.name = u"Label11"_s, .kind = Kind::Label, .caption = u"到"_s, .box = {2640, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo9"_s, .kind = Kind::ComboBox, .box = {3000, 1080, 1695, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label12"_s, .kind = Kind::Label, .caption = u"Year"_s, .box = {4800, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo10"_s, .kind = Kind::ComboBox, .box = {5640, 1080, 855, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label13"_s, .kind = Kind::Label, .caption = u"In"_s, .box = {6600, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Combo11"_s, .kind = Kind::ComboBox, .box = {7680, 1080, 855, 360}, .font = ui::kSong12, .frame = kFrame2},
            {.name = u"Label14"_s, .kind = Kind::Label, .caption = u"Day"_s, .box = {8640, 1200, 255, 255}, .frame = kFrame2},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Enquiries"_s, .box = {6600, 5040, 1215, 495}},
            {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {8280, 5040, 1215, 495}},
        },
        .kind = &results::recordKind(),
        .columns = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"ExaminationTime"_s, u"TestSite"_s,
                    u"naturecourses"_s, u"ScoresSubjects"_s},
        .likeRecognised = false,
        .categoryButton = u"Option3"_s,
        .timeButton = u"Option4"_s,
        .andButton = u"Option1"_s,
        .orButton = u"Option2"_s,
        .firstYear = 1999,
        .lastYear = 2010,
        .dateColumns = {u"Semester"_s, u"ExaminationTime"_s},
        .noCondition = u"Please enterEnquiries categories！"_s,
        .editWindow = ui::factoryOf<Frm_UpdateChengJ>(),
    };
    // Every window of this class gets this one table, built on the first call and kept until the
    // program ends, so the reference never dangles while a window is open.
    return table;
}

} // namespace

// The table is complete before the base constructor runs, so the base can build the controls from
// it straight away. A change to the layout, the columns or the range of years belongs in the
// table; this body stays empty.
Frm_FindChengJ::Frm_FindChengJ(QWidget *parent)
    : forms::QueryForm(findChengJTable(), parent)
{
}
