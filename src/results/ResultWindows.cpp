/*
 * Supplies the report layout and the menu description for results as two lazily built constants,
 * where the menu description points at the report and both point at the same record kind.
 */
#include "results/ResultWindows.h"

#include "results/Frm_AddChengJ.h"
#include "results/Frm_CountChengJ.h"
#include "results/Frm_FindChengJ.h"
#include "results/Frm_StruWeiG.h"
#include "kinds/ResultKind.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

const reports::ReportLayout &report()
{
    using namespace reports::layout;
    // Each field repeats the left offset of its label in the band above (0, 1701, 2835, 3969,
    // 5102, 6236), which keeps a value under its heading; move both together.
    static const reports::ReportLayout layout{
        u"Dat_ChengJ"_s, u"Results statements"_s, {9225, 7110}, 7680,
        {705, {title(u"Label3"_s, 2835, 1440, 570, u"Results"_s)}},
        {360,
         {label(u"Label1"_s, 0, 1305, u"Xue:"_s), label(u"Label2"_s, 1701, 1305, u"tName:"_s),
          label(u"Label4"_s, 2835, 1305, u"Professional:"_s),
          label(u"Label7"_s, 3969, 1305, u"ExaminationTime:"_s),
          label(u"Label9"_s, 5102, 1305, u"naturecourses:"_s),
          label(u"Label10"_s, 6236, 1305, u"ScoresSubjects:"_s)}},
        {360,
         {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1701, u"tName"_s),
          field(u"txtProfessional"_s, 2835, u"Professional"_s),
          field(u"txtExaminationTime"_s, 3969, u"ExaminationTime"_s),
          field(u"txtnaturecourses"_s, 5102, u"naturecourses"_s),
          field(u"txtScoresSubjects"_s, 6236, u"ScoresSubjects"_s)}},
        emptyFooter(), emptyFooter(), &recordKind()};
    return layout;
}

const reports::KindWindows &windows()
{
    // Calling report() here builds the layout first if need be, so its address is valid whichever
    // function runs first. The edit window is not listed, because it is reached through the query
    // window.
    static const reports::KindWindows made{
        .kind = &recordKind(),
        .menu = u"Mun_ChengJ"_s,
        .menuCaption = u"Results Management(&T)"_s,
        .commands = {
            {u"Mun_AddChengJ"_s, u"ResultsIncrease(&W)"_s, ui::factoryOf<Frm_AddChengJ>(), true},
            {u"Mun_FindChengJ"_s, u"Query results(&Y)"_s, ui::factoryOf<Frm_FindChengJ>()},
            {u"Mun_ChengJWeiG"_s, u"StudentsExamination irregularities Management(&Z)"_s, ui::factoryOf<Frm_StruWeiG>(), true},
        },
        .statistics = {u"Mun_ChengJCount"_s, u"Statistical results Print(&V)"_s, ui::factoryOf<Frm_CountChengJ>(), true},
        .report = &report(),
    };
    return made;
}

} // namespace results
