/*
 * Describes a statistics window for results as a constant table and leaves the work to
 * reports::CountForm. Each criterion joins a check box, the text box beside it if it has one, a
 * test of what was typed and the column concerned. The record kind and the report are shared
 * objects that the table only points to.
 */
#include "results/Frm_CountChengJ.h"

#include "kinds/ResultKind.h"
#include "results/ResultWindows.h"

using namespace Qt::Literals::StringLiterals;
using reports::Criterion;
using ui::Kind;

namespace {
using Test = Criterion::Test;

const reports::CountTable &countChengJTable()
{
    // Criteria refer to controls by name, so renaming a check box or text box means changing both
    // lists. Check4 has an empty text box name because its limit is fixed and nothing is typed for
    // it; Test::Always goes with that. Only the student number is tested as a number.
    static const reports::CountTable table{
        .className = u"Frm_CountChengJ"_s,
        .caption = u"Statistical resultsAnalysis"_s,
        .size = {7185, 2160},
        .controls = {
            {.name = u"Check1"_s, .kind = Kind::CheckBox, .caption = u"Xue："_s, .box = {360, 360, 1095, 255}},
            {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {1440, 240, 1935, 375}},
            {.name = u"Check2"_s, .kind = Kind::CheckBox, .caption = u"tName："_s, .box = {4200, 360, 1215, 255}},
            {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {5160, 240, 1575, 375}},
            {.name = u"Check3"_s, .kind = Kind::CheckBox, .caption = u"ExaminationTime："_s, .box = {240, 960, 2775, 255}},
            {.name = u"Text3"_s, .kind = Kind::TextBox, .box = {1680, 840, 1815, 375}},
            {.name = u"Check4"_s, .kind = Kind::CheckBox, .caption = u"Failure"_s, .box = {4200, 960, 1455, 255}},
            {.name = u"Command1"_s, .kind = Kind::Button, .caption = u" Statistics Print"_s, .box = {1800, 1440, 1215, 495}},
            {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4200, 1440, 1215, 495}},
        },
        .kind = &results::recordKind(),
        .baseColumns = {u"Xue"_s, u"tName"_s},
        .resultColumns = {},
        .criteria = {
            {u"Check1"_s, u"Text1"_s, Test::Number, u"Xue"_s},
            {u"Check2"_s, u"Text2"_s, Test::NotEmpty, u"tName"_s},
            {u"Check3"_s, u"Text3"_s, Test::NotEmpty, u"ExaminationTime"_s},
            // A score below 60 fails; 60 passes; a row without a score is never a failure.
            {u"Check4"_s, {}, Test::Always, u"ScoresSubjects"_s, Criterion::Condition::BelowSixty},
        },
        .report = &results::report(),
    };
    return table;
}
} // namespace

// The table outlives the window, being a static built on first use.
Frm_CountChengJ::Frm_CountChengJ(QWidget *parent)
    : CountForm(countChengJTable(), parent)
{
}
