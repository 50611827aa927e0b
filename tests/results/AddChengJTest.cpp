// The results entry window: its nine columns, the student number compared as typed, the
// pickers, and the score that must be a number (in the edit window too).

#include "ResultsFixture.h"
#include "results/Frm_AddChengJ.h"
#include "results/Frm_UpdateChengJ.h"
#include "store/Module1.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace results_test;

namespace {

// The tests compare these texts whole, full-width punctuation included, so a change of wording in
// a window has to be made here too. kScoreRefused belongs to both windows; for an empty box the
// entry window says kRequired and the edit window kEditRequired.
const QString kScoreRefused = u"ScoresSubjects must be a number (for example 75 or 82.5)，Please Re - Input！"_s;
const QString kRequired = u"ResultsInformation can not be empty, please fill out！"_s;
const QString kEditRequired = u"Please fill in Complete To LawsResultsThe content of information！"_s;
const QString kDuplicate = u"StudentsResults Already exists，Please Re - Input！"_s;

// The order has to match the pairs in result(), because texts() reads the boxes in this order and
// typedTexts() is compared with it place by place.
const QStringList kBoxes{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s,
                         u"Text6"_s, u"Text7"_s, u"Combo2"_s, u"Text8"_s};

// A complete result with this student number and score.
QStringList result(const QString &xue, const QString &score)
{
    // Box names stand at even places and their texts at odd ones: 1 is the student number, 11 the
    // text of Text7, 15 the score. scoreAfterOtherChecks() replaces place 11 directly, so a pair
    // added before it would shift that test onto another box.
    return {u"Text1"_s, xue,           u"Text2"_s, u"Li Ming"_s, u"Text3"_s,  u"G1"_s,
            u"Text4"_s, u"Maths"_s,    u"Text6"_s, u"June 2004"_s, u"Text7"_s, u"Hall 1"_s,
            u"Combo2"_s, u"Elective"_s, u"Text8"_s, score};
}

QStringList typedTexts(const QStringList &namesAndTexts)
{
    QStringList values;
    // Starting at 1 in steps of 2 skips the names: the 16 entries of result() give 8 texts, one
    // for each name in kBoxes.
    for (qsizetype i = 1; i < namesAndTexts.size(); i += 2)
        values << namesAndTexts.at(i);
    return values;
}

ui::DatePicker *picker(ui::Window &window, const QString &name) { return window.control<ui::DatePicker>(name); }

} // namespace

// Each test makes its own TestDatabase before its windows, so the windows are destroyed first and
// no rows pass from one test to the next. Rows are put in place before a window is built, and the
// tests then drive the boxes and buttons and read both the window and the table.
class AddChengJTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also when a failed check has
    // returned early. score() sets the global AdminFlag to 1, which would otherwise carry over
    // into the next row.
    void cleanup() { Module1::AdminFlag = 0; }

    void opening()
    {
        // The higher number is written first, so the order 1001, 1002 in the grid must come from
        // sorting and not from the order of insertion.
        testing::TestDatabase db;
        addResult(db, u"1002"_s, 70);
        addIrregularity(db, u"1001"_s);
        Frm_AddChengJ window;
        QCOMPARE(window.windowTitle(), u"ResultsIncrease"_s);
        auto *courses = window.control<QComboBox>(u"Combo2"_s);
        QStringList items;
        for (int i = 0; i < courses->count(); ++i)
            items << courses->itemText(i);
        QCOMPARE(items, (QStringList{u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}));
        // QStringList(n) holds n empty strings, so this says that all eight boxes start empty, the
        // combo box included.
        QCOMPARE(texts(window, kBoxes), QStringList(kBoxes.size()));
        QCOMPARE(picker(window, u"DTPicker1"_s)->date(), QDate(2004, 5, 11));
        QCOMPARE(picker(window, u"DTPicker2"_s)->date(), QDate(2004, 5, 11));
        QVERIFY(!window.control<QPushButton>(u"Command2"_s)->isEnabled());
        QVERIFY(!window.control(u"Text5"_s));
        // Each of the nine columns once, rows of either kind in Xue order.
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->columns(), kResultColumns);
        // The irregularity has neither course nor score, which gives two empty cells. Its
        // "Cribbing" and "warned" are in columns this grid doesn't list, so they must not turn up
        // in place of them.
        QCOMPARE(grid->allRows(),
                 (QList<QStringList>{
                     {u"1001"_s, u"Wang Fang"_s, u"G2"_s, u"Physics"_s, u"2004-02-01"_s, u"July"_s, u"Hall 2"_s, {}, {}},
                     {u"1002"_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"2004-02-01"_s, u"June"_s, u"Hall 1"_s,
                      u"Compulsory"_s, u"70"_s}}));
    }

    // One table for both windows that write a score: what the entry window adds and what the
    // edit window writes over a stored result.
    void score_data()
    {
        // A row fills either stored or refusal and leaves the other empty; score() chooses its
        // branch by whether stored is empty.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused with REFUSAL
        QTest::addColumn<QString>("refusal");
        const auto accepted = [](const char *name, const QString &typed, const QString &stored) {
            QTest::newRow(name) << typed << stored << QString();
        };
        // The message defaults to the one for a bad number. The two rows with nothing but blanks
        // or no text pass kRequired, because they count as an unfilled box before they count as a
        // bad number.
        const auto refused = [](const char *name, const QString &typed, const QString &message = kScoreRefused) {
            QTest::newRow(name) << typed << QString() << message;
        };
        accepted("whole number", u"75"_s, u"75"_s);
        accepted("blanks around it", u" 75 "_s, u"75"_s);
        accepted("ideographic blank and tab around it", u"\u300075\t"_s, u"75"_s);
        accepted("minus sign", u"-3"_s, u"-3"_s);
        accepted("plus sign and decimals", u"+2.5"_s, u"2.5"_s);
        accepted("decimal zero", u"60.0"_s, u"60"_s);
        accepted("no leading digit", u".5"_s, u"0.5"_s);
        // The value is stored, not the spelling: 1.5 times 10 is 15, and in the next row 725 times
        // 0.1 is 72.5.
        accepted("exponent", u"1.5e1"_s, u"15"_s);
        accepted("negative exponent", u"725E-1"_s, u"72.5"_s);
        accepted("many decimals", u"75.123456789"_s, u"75.123456789"_s);
        // This is the double nearest to 0.1 + 0.2. It needs all 17 digits, so any rounding on the
        // way to the table would show here.
        accepted("the shortest text of a sum", u"0.30000000000000004"_s, u"0.30000000000000004"_s);
        // SQLite's own reading of this text gives the next double down; the number typed is kept.
        accepted("tiny, as typed", u"8.39980343754601e-307"_s, u"8.39980343754601e-307"_s);
        // The number is unchanged; only its text differs, as reading it back through db.rows puts
        // a plus sign in the exponent.
        accepted("largest double", u"1.7976931348623157e308"_s, u"1.7976931348623157e+308"_s);
        refused("letters", u"abc"_s);
        // A conversion that stops at the first unusable character would take this as 55, so the
        // whole text has to be a number.
        refused("unit after the number", u"55分"_s);
        refused("full-width digits", u"７５"_s);
        refused("Arabic-Indic digits", u"\u0667\u0665"_s);
        refused("decimal comma", u"1,5"_s);
        refused("hexadecimal", u"0x1A"_s);
        // The largest double is about 1.8e308, so this text would turn into infinity, and the next
        // one, 1e-400, into zero.
        refused("exponent beyond any number", u"5e400"_s);
        refused("too small to be told from zero", u"1e-400"_s);
        // The nearest double is 100000000000000000000, one more than typed. A number that would be
        // stored as a different one is refused, not rounded.
        refused("more digits than a double keeps", u"99999999999999999999"_s);
        // This is 2 to the power 53, plus 1. Doubles of this size are 2 apart, so it would become
        // 9007199254740992.
        refused("whole number beyond a double's", u"9007199254740993"_s);
        refused("decimals beyond a double's", u"75.1234567890123456789"_s);
        // The nearest double is written 5e-324 in its shortest form, as ScoreTextTest expects, and
        // that is not the number typed.
        refused("below the smallest double, read as another", u"4.9e-324"_s);
        refused("exponent without digits", u"5e"_s);
        refused("minus infinity", u"-inf"_s);
        refused("infinity spelt out", u"Infinity"_s);
        refused("not a number", u"nan"_s);
        // Blanks are dropped around a number, as in " 75 " above, but not inside it, where this
        // would otherwise become 75.
        refused("two numbers", u"7 5"_s);
        refused("sign alone", u"-"_s);
        refused("empty", QString(), kRequired);
        refused("blanks only", u" \u3000 "_s, kRequired);
    }

    void score()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        testing::TestDatabase db;
        const QStringList boxes = result(u"1001"_s, typed);
        {
            Frm_AddChengJ window;
            window.show();
            // QApplication::focusWidget() answers for the active window, so the focus checks below
            // mean nothing until this window is active.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            testing::type(window, boxes);
            // The recorder has to exist before the click, because the message appears while the
            // click is being handled.
            testing::ScriptedMessages messages;
            testing::click(window, u"Command1"_s);
            if (stored.isEmpty()) {
                QCOMPARE(messages.texts(), QStringList{refusal});
                QCOMPARE(messages.only().title, u"Corvane"_s);
                if (refusal == kScoreRefused)
                    QCOMPARE(QApplication::focusWidget(), window.control(u"Text8"_s));
                // A refusal leaves the boxes exactly as typed, outer blanks included, and writes
                // no row.
                QCOMPARE(texts(window, kBoxes), typedTexts(boxes));
                QCOMPARE(db.rows(u"select count(*) from Results_Table"_s), (QList<QStringList>{{u"0"_s}}));
            } else {
                QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
                QCOMPARE(db.rows(u"select ScoresSubjects from Results_Table"_s), (QList<QStringList>{{stored}}));
            }
        }

        // The edit window over a stored result with the score 40.
        db.exec(u"delete from Results_Table"_s);
        // The row has the same student number as the boxes typed below, so an accepted edit
        // overwrites this row, and a refused one must leave its 40 in place.
        addResult(db, u"1001"_s, 40);
        Module1::AdminFlag = 1;
        // The query and its list of values are set before the edit window is built; this one takes
        // in every row of the table.
        Module1::LastQuery = {u"select * from Results_Table"_s, {}};
        Frm_UpdateChengJ edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        testing::type(edit, boxes);
        testing::ScriptedMessages messages;
        // The Yes is for the question that comes before writing. A refused score doesn't get that
        // far: its refusal is then the one message recorded.
        messages.answer(ui::Answer::Yes);
        testing::click(edit, u"Command1"_s);
        if (stored.isEmpty()) {
            QCOMPARE(messages.texts(),
                     QStringList{refusal == kRequired ? kEditRequired : kScoreRefused});
            if (refusal == kScoreRefused)
                QCOMPARE(QApplication::focusWidget(), edit.control(u"Text8"_s));
            QCOMPARE(texts(edit, kBoxes), typedTexts(boxes));
            QCOMPARE(db.rows(u"select tName, ScoresSubjects from Results_Table"_s),
                     (QList<QStringList>{{u"Li Ming"_s, u"40"_s}}));
        } else {
            // The question is the sole message here: unlike the entry window, the edit window
            // reports no success afterwards.
            QCOMPARE(messages.texts(), QStringList{u"You Determined To Laws？"_s});
            QCOMPARE(db.rows(u"select ScoresSubjects from Results_Table"_s), (QList<QStringList>{{stored}}));
        }
    }

    // The score is tested after the other checks: an empty box is reported first, and a
    // student number that has a row is refused as a duplicate whatever the score.
    void scoreAfterOtherChecks()
    {
        testing::TestDatabase db;
        addResult(db, u"1001"_s, 80);
        Frm_AddChengJ window;
        QStringList boxes = result(u"1002"_s, u"abc"_s);
        // Place 11 is the text of Text7. Blanks alone count as empty, so this is reported although
        // the score "abc" is bad as well.
        boxes[11] = u"  "_s; // TestSite
        testing::type(window, boxes);
        testing::ScriptedMessages messages;
        testing::click(window, u"Command1"_s);
        testing::type(window, result(u"1001"_s, u"abc"_s));
        testing::click(window, u"Command1"_s);
        testing::type(window, result(u"1002"_s, u""_s));
        testing::click(window, u"Command1"_s);
        // "abc" was typed in the first two attempts, yet kScoreRefused is not among the messages,
        // which shows that the empty box and the duplicate are found first.
        QCOMPARE(messages.texts(), (QStringList{kRequired, kDuplicate, kRequired}));
        QCOMPARE(db.rows(u"select count(*) from Results_Table"_s), (QList<QStringList>{{u"1"_s}}));
    }

    // The student number is compared as typed, with rows of either kind.
    void duplicates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same number as a result") << u"1001"_s << true;
        QTest::newRow("same number as an irregularity") << u"2001"_s << true;
        // The blank makes " 1001" a different number from the stored "1001". Trimming before the
        // comparison would turn this row and the next into refusals.
        QTest::newRow("leading blank") << u" 1001"_s << false;
        QTest::newRow("trailing blank") << u"2001 "_s << false;
        QTest::newRow("another number") << u"1002"_s << false;
    }

    void duplicates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        testing::TestDatabase db;
        addResult(db, u"1001"_s, 80);
        addIrregularity(db, u"2001"_s);
        // Whole rows are kept, in a fixed order, so that a refusal is shown to alter no existing
        // row as well as to add none.
        const QList<QStringList> before = db.rows(u"select * from Results_Table order by Xue"_s);
        Frm_AddChengJ window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList boxes = result(typed, u"66"_s);
        testing::type(window, boxes);
        // The focus is put on another box first, so finding it in Text1 later shows that the
        // refusal moved it there.
        window.control(u"Text8"_s)->setFocus();
        testing::ScriptedMessages messages;
        testing::click(window, u"Command1"_s);
        if (refused) {
            QCOMPARE(messages.texts(), QStringList{kDuplicate});
            QCOMPARE(QApplication::focusWidget(), window.control(u"Text1"_s));
            QCOMPARE(texts(window, kBoxes), typedTexts(boxes));
            QCOMPARE(db.rows(u"select * from Results_Table order by Xue"_s), before);
        } else {
            QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
            QCOMPARE(db.rows(u"select Xue, tName from Results_Table where Xue = ?"_s, {typed}),
                     (QList<QStringList>{{typed, u"Li Ming"_s}}));
            QCOMPARE(texts(window, kBoxes), QStringList(kBoxes.size()));
        }
    }

    // Semester comes from DTPicker1; DTPicker2 is stored nowhere, and TypeDiscipline and
    // Remarks stay without a value.
    void whatIsWritten()
    {
        testing::TestDatabase db;
        Frm_AddChengJ window;
        // The two dates differ from each other and from the starting date, so the stored
        // 2005-09-01 can only have come from DTPicker1.
        picker(window, u"DTPicker1"_s)->setDate({2005, 9, 1});
        picker(window, u"DTPicker2"_s)->setDate({2006, 1, 15});
        testing::type(window, result(u" 1001 "_s, u"59"_s));
        ui::setTextOf(window.control(u"Combo2"_s), u"Optional "_s); // not in the list
        testing::ScriptedMessages messages;
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        // "is null" gives 1 for a missing value but 0 for an empty text, which would look the same
        // if the columns were read directly.
        QCOMPARE(db.rows(u"select Xue, tName, Grade, Professional, Semester, ExaminationTime, TestSite, "
                         "naturecourses, ScoresSubjects, TypeDiscipline is null, Remarks is null from Results_Table"_s),
                 (QList<QStringList>{{u" 1001 "_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"2005-09-01"_s, u"June 2004"_s,
                                      u"Hall 1"_s, u"Optional "_s, u"59"_s, u"1"_s, u"1"_s}}));
        // A successful add empties the boxes, as duplicates() checks, but leaves both pickers at
        // the chosen dates.
        QCOMPARE(picker(window, u"DTPicker1"_s)->date(), QDate(2005, 9, 1));
        QCOMPARE(picker(window, u"DTPicker2"_s)->date(), QDate(2006, 1, 15));
    }

    // A click copies the row but not the dates; an irregularity row leaves the course and the
    // score empty, so Remove then asks for them. Remove stays enabled afterwards.
    void clickAndRemove()
    {
        testing::TestDatabase db;
        addIrregularity(db, u"1001"_s);
        addResult(db, u"1002"_s, 58.5);
        Frm_AddChengJ window;
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        // Rows are sorted by Xue, so row 0 is the irregularity 1001 and row 1 the result 1002.
        grid->clickRow(0);
        QCOMPARE(texts(window, kBoxes), (QStringList{u"1001"_s, u"Wang Fang"_s, u"G2"_s, u"Physics"_s, u"July"_s,
                                                     u"Hall 2"_s, {}, {}}));
        QVERIFY(window.control<QPushButton>(u"Command2"_s)->isEnabled());
        // The clicked row has the semester 2004-02-01, and the picker still shows its starting
        // date.
        QCOMPARE(picker(window, u"DTPicker1"_s)->date(), QDate(2004, 5, 11));
        testing::ScriptedMessages messages;
        testing::click(window, u"Command2"_s);
        grid->clickRow(1);
        QCOMPARE(texts(window, kBoxes), (QStringList{u"1002"_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"June"_s,
                                                     u"Hall 1"_s, u"Compulsory"_s, u"58.5"_s}));
        // The answer is queued only now, since the first click on Remove ends with the request to
        // fill in the boxes and asks no question.
        messages.answer(ui::Answer::Yes);
        testing::click(window, u"Command2"_s);
        QCOMPARE(messages.texts(), (QStringList{u"Please fill out to Remove Results Information！"_s,
                                                u"You Determined To Remove？"_s}));
        QCOMPARE(db.rows(u"select Xue from Results_Table"_s), (QList<QStringList>{{u"1001"_s}}));
        // The grid has dropped the removed row without the window being opened again.
        QCOMPARE(grid->allRows().size(), 1);
        QVERIFY(window.control<QPushButton>(u"Command2"_s)->isEnabled());
    }
};

VELMORA_TEST(AddChengJTest)
#include "AddChengJTest.moc"
