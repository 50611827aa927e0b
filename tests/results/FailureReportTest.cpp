// The results statistics' "Failure" list over what the results, irregularities and results
// edit windows wrote: every score below 60, and nothing that was refused or has no score.

#include "ResultsFixture.h"
#include "results/Frm_CountChengJ.h"
#include "reports/ReportPreview.h"
#include "results/Frm_AddChengJ.h"
#include "results/Frm_StruWeiG.h"
#include "results/Frm_UpdateChengJ.h"
#include "store/Module1.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace results_test;

// The rows are written through the windows and not with addResult(), so the report is tested on
// scores as the windows really store them. A score kept as text, for instance, could compare
// differently with 60. The steps build on each other: add, edit, then report.
class FailureReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failures()
    {
        testing::TestDatabase db;
        // 1002 and 1006 both come to exactly 60 and so are no failures, while 59.99 just is one.
        // 1007 and 1008 are not numbers and never reach the table. 1005 and 1009 pass here and are
        // typed again in the edit window.
        const QList<std::pair<QString, QString>> scores{
            {u"1001"_s, u"59"_s},   {u"1002"_s, u" 60 "_s}, {u"1003"_s, u"-3"_s},  {u"1004"_s, u"59.99"_s},
            {u"1005"_s, u"+75"_s},  {u"1006"_s, u"6e1"_s},  {u"1007"_s, u"55分"_s}, {u"1008"_s, u"５０"_s},
            {u"1009"_s, u"100"_s},  {u"1010"_s, u"0"_s},
        };
        // The boxes of the entry and the edit window for a result with this score.
        const auto result = [](const QString &xue, const QString &score) {
            return QStringList{u"Text1"_s, xue, u"Text2"_s, u"Li"_s, u"Text3"_s, u"G1"_s, u"Text4"_s, u"Maths"_s,
                               u"Text6"_s, u"June"_s, u"Text7"_s, u"Hall"_s, u"Combo2"_s, u"Elective"_s,
                               u"Text8"_s, score};
        };
        QStringList refused;
        {
            Frm_AddChengJ window;
            testing::ScriptedMessages messages;
            for (const auto &[xue, score] : scores) {
                testing::type(window, result(xue, score));
                testing::click(window, u"Command1"_s);
                // One recorder collects the messages of all ten clicks, so the last text is the
                // outcome of the current one.
                if (messages.texts().last() != u"AddSuccess!"_s)
                    refused << xue;
            }
        }
        QCOMPARE(refused, (QStringList{u"1007"_s, u"1008"_s}));
        {
            Frm_StruWeiG window;
            // This row has no score yet, so it is no failure until the edit window gives it one.
            testing::type(window, {u"Text1"_s, u"2001"_s, u"Text2"_s, u"Wang"_s, u"Text3"_s, u"G1"_s, u"Text4"_s, u"Maths"_s,
                          u"Text6"_s, u"June"_s, u"Text7"_s, u"Hall"_s, u"Text8"_s, u"Late"_s});
            testing::ScriptedMessages messages;
            testing::click(window, u"Command1"_s);
            QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        }
        // The edit window lowers one passed score, gives the irregularity a failed one, and
        // is refused a score that is no number.
        {
            Module1::AdminFlag = 1;
            Module1::LastQuery = {u"select * from Results_Table"_s, {}};
            Frm_UpdateChengJ edit;
            edit.show();
            testing::ScriptedMessages messages;
            // Two answers are enough for three edits, because "40分" is refused before the question
            // is asked.
            messages.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
            // 1005 falls from 75 to 45 and 2001 gets 30 from " 3e1 ", so both join the list. 1009
            // keeps its 100 and stays off it.
            for (const auto &[xue, score] : {std::pair{u"1005"_s, u"45"_s}, std::pair{u"2001"_s, u" 3e1 "_s},
                                             std::pair{u"1009"_s, u"40分"_s}}) {
                testing::type(edit, result(xue, score));
                testing::click(edit, u"Command1"_s);
            }
            // The flag is global and this class has no cleanup(), so it is put back by hand, ahead
            // of a check that could return early.
            Module1::AdminFlag = 0;
            QCOMPARE(messages.texts(),
                     (QStringList{u"You Determined To Laws？"_s, u"You Determined To Laws？"_s,
                                  u"ScoresSubjects must be a number (for example 75 or 82.5)，Please Re - Input！"_s}));
        }

        // This entry stays if no preview opens, and the comparison below then fails with a
        // readable reason instead of an empty list.
        QStringList listed{u"<no preview>"_s};
        // The preview is modal, so its contents are gathered by this callback, which must be in
        // place before the click that opens it.
        testing::ModalRecorder recorder([&](QDialog &dialog) {
            auto *preview = qobject_cast<reports::ReportPreview *>(&dialog);
            if (!preview)
                return;
            listed.clear();
            const reports::ReportDocument &document = preview->document();
            for (int page = 0; page < document.pageCount(); ++page) {
                for (const reports::PageText &text : document.page(page)->texts) {
                    // Headings and other fields are passed over; txtXue gives one student number
                    // for each listed row, on whichever page it falls.
                    if (text.control == u"txtXue")
                        listed << text.text;
                }
            }
        });
        Frm_CountChengJ count;
        count.control<QCheckBox>(u"Check4"_s)->setChecked(true);
        testing::click(count, u"Command1"_s);
        // The test is about which rows are listed, not their order, so both lists are compared
        // sorted.
        listed.sort();
        QCOMPARE(listed, (QStringList{u"1001"_s, u"1003"_s, u"1004"_s, u"1005"_s, u"1010"_s, u"2001"_s}));
        QStringList selected;
        // The same choice made directly in SQL: a null score is not below 60 there, so rows
        // without a score drop out of this list too.
        for (const QStringList &row : db.rows(u"select Xue from Results_Table where ScoresSubjects < 60 order by Xue"_s))
            selected << row.first();
        QCOMPARE(listed, selected);
    }
};

VELMORA_TEST(FailureReportTest)
#include "FailureReportTest.moc"
