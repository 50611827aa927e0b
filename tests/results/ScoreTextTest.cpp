// A stored score reads the same wherever it is shown: in the entry window's grid, in the box a
// click on its row fills, and in the results report; and that text, typed into a query, finds
// the row again.

#include "ResultsFixture.h"
#include "reports/Dat_Main.h"
#include "reports/ReportPreview.h"
#include "results/Frm_AddChengJ.h"
#include "results/ResultWindows.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QTest>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace results_test;

namespace {

// The report's ScoresSubjects fields, in order.
QStringList reportedScores()
{
    // This entry remains if no report preview is opened, so the caller's comparison fails and
    // names the cause.
    QStringList shown{u"<no preview>"_s};
    testing::ModalRecorder recorder([&](QDialog &dialog) {
        auto *preview = qobject_cast<reports::ReportPreview *>(&dialog);
        if (!preview)
            return;
        shown.clear();
        const reports::ReportDocument &document = preview->document();
        for (int index = 0; index < document.pageCount(); ++index) {
            const auto &page = document.page(index);
            if (!page) {
                // An unreadable page adds its reason as an entry, so it makes the test fail and
                // can't pass for a page without scores.
                shown << u"<page unread: %1>"_s.arg(page.reason());
                continue;
            }
            for (const reports::PageText &text : page->texts) {
                if (text.control == u"txtScoresSubjects"_s)
                    shown << text.text;
            }
        }
    });
    // The recorder above must already exist here, because it fills the list while the modal
    // preview is up.
    const auto shownReport =
        reports::Dat_Main::instance().showReport(results::report(), {u"select * from Results_Table"_s, {}}, nullptr);
    // The reason comes back as a single entry, which passes the caller's check for one score and
    // is then printed by the check of the text.
    if (!shownReport)
        return {u"<refused: %1>"_s.arg(shownReport.reason())};
    return shown;
}

} // namespace

// One score at a time is stored as a double, and its expected text is then looked for in the grid,
// the box, the report and a query.
class ScoreTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedScoreReadsTheSameEverywhere_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << 75.0 << u"75"_s;
        QTest::newRow("decimal zero") << 60.0 << u"60"_s;
        QTest::newRow("one decimal") << 85.5 << u"85.5"_s;
        QTest::newRow("many decimals") << 75.123456789 << u"75.123456789"_s;
        QTest::newRow("negative") << -3.25 << u"-3.25"_s;
        QTest::newRow("sum that is no short decimal") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        // Plain digits go down to 0.000001, and from 1e-7 in the next row an exponent is used. At
        // the upper end 1e20 is still written out and 1e21 is not.
        QTest::newRow("smallest in plain digits") << 0.000001 << u"0.000001"_s;
        QTest::newRow("below that, an exponent") << 1e-7 << u"1e-7"_s;
        QTest::newRow("sixteen digits") << 1e15 << u"1000000000000000"_s;
        QTest::newRow("twenty-one digits") << 1e20 << u"100000000000000000000"_s;
        // The digits are the shortest that identify the double, 12345678901234568, with a zero
        // added to fill its 18 places.
        QTest::newRow("digits past the double's own") << 123456789012345678.0 << u"123456789012345680"_s;
        QTest::newRow("beyond that, an exponent") << 1e21 << u"1e21"_s;
        QTest::newRow("very large") << 1e308 << u"1e308"_s;
        QTest::newRow("largest") << std::numeric_limits<double>::max() << u"1.7976931348623157e308"_s;
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << u"2.2250738585072014e-308"_s;
        // One digit is enough to tell this double from its neighbours, so it is shown as 5e-324
        // and not as 4.9e-324.
        QTest::newRow("smallest above zero") << 4.9e-324 << u"5e-324"_s;
    }
    void storedScoreReadsTheSameEverywhere()
    {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        testing::TestDatabase db;
        // The score goes straight into the table, which allows values the entry window would
        // refuse when typed, such as 4.9e-324.
        addResult(db, u"1001"_s, stored);

        {
            Frm_AddChengJ window;
            auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
            QCOMPARE(grid->rowCount(), 1);
            // The column is found by its name in kResultColumns, so the test follows if that list
            // is reordered along with the grid.
            const int column = int(kResultColumns.indexOf(u"ScoresSubjects"_s));
            QCOMPARE(grid->model()->index(0, column).data().toString(), shown);
            grid->clickRow(0);
            QCOMPARE(ui::textOf(window.control(u"Text8"_s)), shown);
        }

        // The report field is narrower than the longest texts: those show their start, cut.
        const QStringList reported = reportedScores();
        QCOMPARE(reported.size(), 1);
        const QString report = reported.first();
        // A cut text such as "1.7976…" loses its last character, the ellipsis, and what is left
        // must be the beginning of the full text. A rounded number would fail this.
        QVERIFY2(report == shown || (report.endsWith(u'…') && shown.startsWith(report.chopped(1))),
                 qPrintable(report));

        // A query for the text shown finds the row, as the query windows compare a score.
        QCOMPARE(db.rows(u"select Xue from Results_Table where ScoresSubjects = ?"_s, {shown}),
                 (QList<QStringList>{{u"1001"_s}}));
    }
};

VELMORA_TEST(ScoreTextTest)
#include "ScoreTextTest.moc"
