// The fixed statements of the entry and edit windows' grids are kept as their parts; drawn as
// text they read exactly as each window's statement has always read.

#include "forms/EditForm.h"
#include "forms/EntryForm.h"
#include "shell/EveryWindow.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the exact SQL text behind the grids of the entry and edit windows. Each data row pairs a
// window's class name with its expected statement; the test builds that window through
// everyWindow(), takes the query from its table and compares the drawn text. Table problems are
// made non-fatal for the whole class through a static switch, which has to be set back at the end.
class GridQueryTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::Window::setTableProblemsFatal(false); }
    void cleanupTestCase() { ui::Window::setTableProblemsFatal(true); }

    void fixedStatementsReadAsBefore_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("sql");
        // The three results windows share this text and differ in the last two columns, which
        // replace %1.
        const QString results = u"select Xue,tName,Grade,Professional,Semester,ExaminationTime,TestSite,%1 "
                                "from Results_Table order by Xue"_s;
        // The comparison is exact, down to blanks: Frm_AddDangA's statement ends in one,
        // Frm_UpdateDangA's does not, and Frm_UpdateStruJF's has no order at all.
        const QList<std::pair<QString, QString>> windows{
            {u"Frm_AddClass"_s, u"select * from Class_Table order by Grade"_s},
            {u"Frm_UpdateClass"_s, u"select * from Class_Table order by Grade"_s},
            {u"Frm_AddDangA"_s, u"select * from Student_records order by Xue "_s},
            {u"Frm_UpdateDangA"_s, u"select * from Student_records order by Xue"_s},
            {u"Frm_SheZGrean"_s, u"select * from Curriculum_Table order by Professional"_s},
            {u"Frm_UpdateGrean"_s, u"select * from Curriculum_Table order by Professional"_s},
            {u"Frm_AddChengJ"_s, results.arg(u"naturecourses,ScoresSubjects"_s)},
            {u"Frm_UpdateChengJ"_s, results.arg(u"naturecourses,ScoresSubjects"_s)},
            {u"Frm_StruWeiG"_s, results.arg(u"TypeDiscipline,Remarks"_s)},
            {u"Frm_AddStruJF"_s, u"select * from Paying_Table order by Grade"_s},
            {u"Frm_UpdateStruJF"_s, u"select * from Paying_Table"_s},
        };
        for (const auto &[className, sql] : windows)
            QTest::newRow(qPrintable(className)) << className << sql;
    }
    void fixedStatementsReadAsBefore()
    {
        QFETCH(QString, className);
        QFETCH(QString, sql);
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        // Stays null when no window has the class name, which the check after the loop reports by
        // name.
        std::unique_ptr<ui::Window> window;
        for (const NamedWindow &named : everyWindow()) {
            if (named.className == className)
                window = named.factory(nullptr);
        }
        QVERIFY2(window, qPrintable(className));
        store::Statement fixed;
        // The two kinds of window keep the query under different names, gridQuery for entry and
        // listQuery for edit, so the kind must be found first.
        if (const auto *entry = dynamic_cast<const forms::EntryForm *>(window.get()))
            fixed = entry->table().gridQuery.statement();
        else if (const auto *edit = dynamic_cast<const forms::EditForm *>(window.get()))
            fixed = edit->table().listQuery.statement();
        else
            QFAIL("neither an entry nor an edit window");
        QCOMPARE(fixed.sql, sql);
        // A fixed statement carries no bound values; everything is in its text.
        QCOMPARE(fixed.values, QVariantList());
    }
};

VELMORA_TEST(GridQueryTextTest)
#include "GridQueryTextTest.moc"
