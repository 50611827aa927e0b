// The examination irregularities window: rows of the results table with a type and remarks,
// Remove available from the start, and the student number shared with the results.

#include "ResultsFixture.h"
#include "results/Frm_AddChengJ.h"
#include "results/Frm_StruWeiG.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace results_test;

namespace {

// Drives the irregularities window as a user would, over a test database of its own for each case:
// boxes are filled from a flat list of names and texts, Command1 adds, Command2 removes. The
// outcome is then read back from Results_Table, the grid, the boxes and the recorded messages. An
// answer has to be queued before the click that asks the question. The results window writes to
// the same table, so a student number added there counts as taken here.
const QStringList kBoxes{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s,
                         u"Text6"_s, u"Text7"_s, u"Text8"_s, u"Text9"_s};

// Names and texts alternate in one list, the shape testing::type is given: a name at an even
// index, its text right after it. Text6 is entry 8 and its text entry 9, which required()
// overwrites by number, so a change of order here has to be followed there.
QStringList irregularity(const QString &xue, const QString &type, const QString &remarks)
{
    return {u"Text1"_s, xue,      u"Text2"_s, u"Zhao Li"_s, u"Text3"_s, u"G3"_s,  u"Text4"_s, u"Art"_s,
            u"Text6"_s, u"May"_s, u"Text7"_s, u"Hall 3"_s,  u"Text8"_s, type,     u"Text9"_s, remarks};
}

} // namespace

class StruWeiGTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening()
    {
        testing::TestDatabase db;
        // Stored before the window is built, because the grid is expected to be full as soon as
        // the window opens. The score 75 has no column in the expected row, and the unset type and
        // remarks show as empty text.
        addResult(db, u"1001"_s, 75);
        Frm_StruWeiG window;
        QCOMPARE(window.windowTitle(), u"StudentsExamination irregularities Management"_s);
        QVERIFY(window.control<QPushButton>(u"Command2"_s)->isEnabled());
        QVERIFY(!window.control(u"Combo2"_s));
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->columns(), kIrregularityColumns);
        QCOMPARE(grid->allRows(), (QList<QStringList>{{u"1001"_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"2004-02-01"_s,
                                                       u"June"_s, u"Hall 1"_s, {}, {}}}));
    }

    void remarks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty remarks") << u"Cribbing"_s << QString() << u" "_s;
        QTest::newRow("remarks as typed") << u"Late"_s << u" ten minutes "_s << u" ten minutes "_s;
        QTest::newRow("no type, blank remarks") << QString() << u"  "_s << u"  "_s;
    }

    // The remarks are " " when the box is exactly empty; a click on the row puts them back.
    void remarks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        testing::TestDatabase db;
        Frm_StruWeiG window;
        // The two dates differ so that the stored row tells which picker was read: Semester gets
        // DTPicker1's 2003-03-03, while ExaminationTime gets the text of Text6, May.
        window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate({2003, 3, 3});
        window.control<ui::DatePicker>(u"DTPicker2"_s)->setDate({2003, 4, 4});
        testing::type(window, irregularity(u"3001"_s, kind, typed));
        testing::ScriptedMessages messages;
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        QCOMPARE(db.rows(u"select Xue, Semester, ExaminationTime, TypeDiscipline, Remarks, naturecourses is null, "
                         "ScoresSubjects is null from Results_Table"_s),
                 (QList<QStringList>{{u"3001"_s, u"2003-03-03"_s, u"May"_s, kind, stored, u"1"_s, u"1"_s}}));
        // After a successful add the eight boxes are empty, so what the click on row 0 shows next
        // must come from the grid.
        QCOMPARE(texts(window, kBoxes), QStringList(kBoxes.size()));
        window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(0);
        QCOMPARE(texts(window, {u"Text8"_s, u"Text9"_s}), (QStringList{kind, stored}));
    }

    // A result row, added through the results window, is refused here as a duplicate and
    // removed from here by its typed student number, before any row was clicked.
    void sharedWithResults()
    {
        testing::TestDatabase db;
        {
            Frm_AddChengJ results;
            testing::type(results, {u"Text1"_s, u"1001"_s, u"Text2"_s, u"Li Ming"_s, u"Text3"_s, u"G1"_s, u"Text4"_s, u"Maths"_s,
                           u"Text6"_s, u"June"_s, u"Text7"_s, u"Hall 1"_s, u"Combo2"_s, u"Compulsory"_s, u"Text8"_s,
                           u"75"_s});
            testing::ScriptedMessages messages;
            testing::click(results, u"Command1"_s);
            QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        }
        addIrregularity(db, u"1002"_s);
        Frm_StruWeiG window;
        testing::ScriptedMessages messages;
        testing::type(window, irregularity(u"1001"_s, u"Late"_s, {}));
        testing::click(window, u"Command1"_s);
        // The refusal leaves the boxes as typed, so the removal below finds 1001 still in Text1.
        QCOMPARE(texts(window, {u"Text1"_s, u"Text8"_s}), (QStringList{u"1001"_s, u"Late"_s}));
        messages.answer(ui::Answer::Yes);
        testing::click(window, u"Command2"_s);
        // A number no row carries: nothing is removed, and the user is told so.
        testing::type(window, irregularity(u"1009"_s, {}, {}));
        messages.answer(ui::Answer::Yes);
        testing::click(window, u"Command2"_s);
        // Required boxes empty: nothing is asked.
        testing::click(window, u"Command2"_s);
        // Five texts for four clicks: the refused add, the question for 1001 (its removal is not
        // announced), the question for 1009 with its failure text, and the last click. That last
        // one finds the required boxes empty although the test never cleared them: the window did
        // so after the removal of 1009 failed.
        QCOMPARE(messages.texts(), (QStringList{u"Students Already exists，Please Re - Input！"_s,
                                                u"You Determined To Remove？"_s, u"You Determined To Remove？"_s,
                                                u"Without this record, nothing was Removed."_s,
                                                u"Please fill out to RemoveResultsInformation！"_s}));
        QCOMPARE(db.rows(u"select Xue, TypeDiscipline from Results_Table"_s),
                 (QList<QStringList>{{u"1002"_s, u"Cribbing"_s}}));
        // The grid follows the table without the window being reopened.
        QCOMPARE(window.control<ui::Grid>(u"DataGrid1"_s)->allRows().size(), 1);
    }

    // Six boxes are required; the type and the remarks are not.
    void required()
    {
        testing::TestDatabase db;
        Frm_StruWeiG window;
        testing::ScriptedMessages messages;
        QStringList boxes = irregularity(u"3001"_s, u"Late"_s, u"x"_s);
        // A single blank counts as empty in a required box, unlike in the remarks. The refusal
        // clears nothing: even the blank is still in Text6 afterwards.
        boxes[9] = u" "_s; // Text6
        testing::type(window, boxes);
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.texts(),
                 QStringList{u"StudentsExamination irregularitiesInformation can not be empty, please fill out！"_s});
        QCOMPARE(texts(window, {u"Text1"_s, u"Text6"_s, u"Text9"_s}), (QStringList{u"3001"_s, u" "_s, u"x"_s}));
        QCOMPARE(db.rows(u"select count(*) from Results_Table"_s), (QList<QStringList>{{u"0"_s}}));
    }
};

VELMORA_TEST(StruWeiGTest)
#include "StruWeiGTest.moc"
