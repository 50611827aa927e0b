// What the curriculum entry window has of its own: the three-column course key, the nine
// required inputs, both combo boxes emptied after the required-field messages, and the
// semester picker that a grid click leaves alone.

#include "CourseFixture.h"
#include "courses/Frm_SheZGrean.h"
#include "forms/EntryForm.h"
#include "support/Driving.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace courses;

namespace {

// Adding and removing have a text each for a missing input; requiredInputs() picks the expected
// one by the button it presses.
const QString kAddRequired = u"BasicCurriculumInformation can not be empty, please fill outComplete！"_s;
const QString kRemoveRequired = u"Please fill out to RemoveBasicCurriculumInformation！"_s;
const QString kDuplicate = u"Course Already exists，Please Re - Input！"_s;

bool enabled(ui::Window &window, const QString &button) { return window.control<QPushButton>(button)->isEnabled(); }

// Clicks the grid row of the course with this title.
void clickCourse(ui::Window &window, const QString &title)
{
    // Finds the column by name rather than by a fixed position, then clicks the first row whose
    // title matches exactly.
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    const int titleColumn = int(grid->columns().indexOf(u"CourseTitle"_s));
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->value(row, titleColumn) == title)
            return grid->clickRow(row);
    }
    // QFAIL records the failure and leaves this helper only; the test that called it goes on with
    // its next line.
    QFAIL("no such course in the grid");
}

} // namespace

// Command1 adds and Command2 removes. Each test makes its own database and window, so the order of
// the slots does not matter. Unlike the edit window's tests, these set no Module1 state.
class SheZGreanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void requiredInputs_data();
    void requiredInputs();
    void duplicateKey_data();
    void duplicateKey();
    void addStoresAsTyped_data();
    void addStoresAsTyped();
    void remove_data();
    void remove();
    void gridClickKeepsTheSemester();
};

void SheZGreanTest::opening()
{
    testing::TestDatabase db;
    // Mechanics goes in first on purpose: the grid is expected to show Algebra first, which proves
    // that it sorts by major instead of following the order of insertion.
    addCourses(db, {kMechanics, kAlgebra});
    Frm_SheZGrean window;
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo1"_s)),
             (QStringList{u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}));
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo2"_s)), (QStringList{u"Examination"_s, u"Trace"_s}));
    QCOMPARE(inputs(window), emptied(u"2004-05-11"_s));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);
    QVERIFY(!window.control(u"Text3"_s));
    QVERIFY(enabled(window, u"Command1"_s));
    // Nothing can be removed before a grid row has been clicked, which is why the removal tests
    // begin with clickCourse().
    QVERIFY(!enabled(window, u"Command2"_s));
    // Every course, by major.
    QCOMPARE(window.control<ui::Grid>(u"DataGrid1"_s)->columns(), kColumns);
    QCOMPARE(testing::gridRows(window), (QList<QStringList>{kAlgebra, kMechanics}));
}

void SheZGreanTest::requiredInputs_data()
{
    QTest::addColumn<bool>("removing");
    QTest::addColumn<int>("blank"); // which input holds only spaces
    for (int input = 0; input < kInputs.size(); ++input) {
        if (input != kSemester) // the picker always holds a date
            QTest::newRow(qPrintable(u"add, "_s + kColumns.at(input))) << false << input;
    }
    // None of these three is a key column. Removal searches by the key alone, yet it still insists
    // that the other inputs are filled in.
    QTest::newRow("remove, Textbook") << true << 4;
    QTest::newRow("remove, naturecourses") << true << kNatureCourses;
    QTest::newRow("remove, natureExamination") << true << kNatureExamination;
}

// A required input made of spaces refuses the add or the removal; then both combo boxes are
// empty and every text box keeps what was typed.
void SheZGreanTest::requiredInputs()
{
    QFETCH(bool, removing);
    QFETCH(int, blank);
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    // Needed to enable "Remove". The click also fills the inputs, but they are typed over below,
    // so both kinds of row go on with the same content.
    if (removing)
        clickCourse(window, u"Algebra"_s);
    // Geometry is not in the table, so an add that wrongly went through would show up as a second
    // stored course.
    QStringList typed = kGeometry;
    typed[blank] = u"   "_s;
    type(window, typed);

    testing::ScriptedMessages messages;
    testing::click(window, removing ? u"Command2"_s : u"Command1"_s);
    // A removal is refused without its question: only() would fail if the question had been asked
    // too.
    QCOMPARE(messages.only(), (ui::Message{removing ? kRemoveRequired : kAddRequired, u"Corvane"_s}));
    QCOMPARE(stored(db), QList<QStringList>{kAlgebra});
    QCOMPARE(inputs(window), with(typed, {{kNatureCourses, QString()}, {kNatureExamination, QString()}}));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);
}

void SheZGreanTest::duplicateKey_data()
{
    // Each row varies kAlgebra, the one stored course, so the changed columns alone decide whether
    // the add is refused.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("refused");
    // The key is Professional, Grade and CourseTitle; the other seven columns do not count.
    QTest::newRow("same course") << kAlgebra << true;
    QTest::newRow("another semester") << with(kAlgebra, {{kSemester, u"2006-03-01"_s}}) << true;
    QTest::newRow("another textbook and teacher") << with(kAlgebra, {{4, u"Algebra II"_s}, {5, u"Zhang San"_s}})
                                                  << true;
    QTest::newRow("another time, place and kinds")
        << with(kAlgebra, {{6, u"Fri 8"_s}, {7, u"Hall"_s}, {8, u"Elective"_s}, {9, u"Trace"_s}}) << true;
    // The key is compared without its outer blanks and without regard to case, although
    // addStoresAsTyped() shows that values are stored with their blanks. " Algebra" is thus a
    // duplicate of "Algebra".
    QTest::newRow("title with a leading blank") << with(kAlgebra, {{3, u" Algebra"_s}}) << true;
    QTest::newRow("every key blank-padded")
        << with(kAlgebra, {{0, u" Maths "_s}, {1, u"M1 "_s}, {3, u"Algebra  "_s}}) << true;
    QTest::newRow("key in other letter case")
        << with(kAlgebra, {{0, u"MATHS"_s}, {1, u"m1"_s}, {3, u"algebra"_s}}) << true;
    // The last three rows change one key column each: a difference in a single one is enough for a
    // new course.
    QTest::newRow("another title") << with(kAlgebra, {{3, u"Algebra 2"_s}}) << false;
    QTest::newRow("another class") << with(kAlgebra, {{1, u"M2"_s}}) << false;
    QTest::newRow("another major") << with(kAlgebra, {{0, u"Physics"_s}}) << false;
}

void SheZGreanTest::duplicateKey()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, refused);
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    testing::Driver<Frm_SheZGrean> entry;
    // Keyboard focus is settled only in an active window, and the focus is checked further down.
    QVERIFY(QTest::qWaitForWindowActive(&entry.window));
    type(entry.window, typed);
    // Moves the focus off the text boxes first, so finding it on Text1 afterwards means the
    // refusal put it there.
    entry.window.control(u"Command1"_s)->setFocus();

    testing::ScriptedMessages messages;
    entry.click(u"Command1"_s);
    if (refused) {
        QCOMPARE(messages.only(), (ui::Message{kDuplicate, u"Corvane"_s}));
        QCOMPARE(stored(db), QList<QStringList>{kAlgebra});
        // A duplicate leaves every input as typed, both combo boxes included, whereas a missing
        // input empties those two.
        QCOMPARE(inputs(entry.window), typed);
        QCOMPARE(entry.window.focusWidget()->objectName(), u"Text1"_s);
    } else {
        QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        QCOMPARE(stored(db).size(), 2);
        QCOMPARE(entry.gridRows(), byMajor(db));
    }
}

void SheZGreanTest::addStoresAsTyped_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("listed kinds") << kGeometry;
    // The combo boxes take text outside their lists, and " oral " must reach the table with its
    // blanks.
    QTest::newRow("kinds typed, not in the lists")
        << with(kGeometry, {{kNatureCourses, u"Seminar"_s}, {kNatureExamination, u" oral "_s}});
    QTest::newRow("blanks kept") << with(kGeometry, {{3, u" Geometry"_s}, {5, u"Li Si  "_s}});
    QTest::newRow("a leap day") << with(kGeometry, {{kSemester, u"2008-02-29"_s}});
}

// The course goes in as typed with the picker's date; afterwards the inputs are empty, no
// combo entry stays chosen, and the picker still shows that date.
void SheZGreanTest::addStoresAsTyped()
{
    QFETCH(QStringList, typed);
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    type(window, typed);

    testing::ScriptedMessages messages;
    testing::click(window, u"Command1"_s);
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    // Leaves out the course that was there before, so the result is just the added row. Comparing
    // it with typed shows that nothing was trimmed or reformatted on the way.
    QCOMPARE(db.rows(u"select * from Curriculum_Table where CourseTitle <> 'Algebra'"_s), QList<QStringList>{typed});
    QCOMPARE(inputs(window), emptied(typed.at(kSemester)));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);
    QCOMPARE(testing::gridRows(window), byMajor(db));
}

void SheZGreanTest::remove_data()
{
    // Control names and texts in pairs. The expected rows in "left" follow the order in which
    // stored() returns them, which is not the order of insertion in remove().
    QTest::addColumn<QStringList>("edits"); // input names and texts typed after the click
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QList<QStringList>>("left");
    QTest::addColumn<QStringList>("shown");
    const QString question = u"You Determined To Remove？"_s;
    const QStringList nothingRemoved{question, forms::EntryForm::kNothingRemoved};
    const QList<QStringList> all{kAlgebra, kGeometry, kMechanics};
    // Algebra and Geometry share both major and class, so only the title keeps Geometry from being
    // removed with it.
    QTest::newRow("yes: that course only, not the other of its class")
        << QStringList() << ui::Answer::Yes << QList<QStringList>{kGeometry, kMechanics} << QStringList{question};
    QTest::newRow("no: nothing removed") << QStringList() << ui::Answer::No << all << QStringList{question};
    // Stricter than the duplicate check of an add, which ignores outer blanks: here "Algebra "
    // matches nothing, and a second message follows the question.
    QTest::newRow("yes: key compared as it stands, a trailing blank names no course")
        << QStringList{u"Text4"_s, u"Algebra "_s} << ui::Answer::Yes << all << nothingRemoved;
    QTest::newRow("yes: a class no course has")
        << QStringList{u"Text2"_s, u"M9"_s} << ui::Answer::Yes << all << nothingRemoved;
    QTest::newRow("yes: other columns changed by hand do not matter")
        << QStringList{u"Text5"_s, u"Other Book"_s, u"Combo1"_s, u"Elective"_s} << ui::Answer::Yes
        << QList<QStringList>{kGeometry, kMechanics} << QStringList{question};
}

// Remove acts on the course whose three key columns the inputs hold; whatever the answer the
// grid is read again, the inputs are emptied and "Remove" stays enabled.
void SheZGreanTest::remove()
{
    QFETCH(QStringList, edits);
    QFETCH(ui::Answer, answer);
    QFETCH(QList<QStringList>, left);
    QFETCH(QStringList, shown);
    testing::TestDatabase db;
    addCourses(db, {kMechanics, kGeometry, kAlgebra});
    Frm_SheZGrean window;
    // The click puts Algebra's key into the inputs and enables "Remove"; the edits then change
    // single inputs on top of it.
    clickCourse(window, u"Algebra"_s);
    QVERIFY(enabled(window, u"Command2"_s));
    testing::type(window, edits);

    testing::ScriptedMessages messages;
    messages.answer(answer);
    testing::click(window, u"Command2"_s);
    QCOMPARE(messages.texts(), shown);
    QCOMPARE(stored(db), left);
    QCOMPARE(testing::gridRows(window), byMajor(db));
    // The picker still shows its opening date, so neither the click on the row nor the emptying of
    // the inputs has moved it.
    QCOMPARE(inputs(window), emptied(u"2004-05-11"_s));
    QVERIFY(enabled(window, u"Command2"_s));
}

// A click copies the nine other columns into the inputs and leaves the picker's date; an add
// afterwards stores the picker's date, not the clicked row's.
void SheZGreanTest::gridClickKeepsTheSemester()
{
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    // Neither the opening date nor Algebra's own semester, so the later checks can tell which of
    // the three was kept.
    window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate({2007, 9, 1});
    clickCourse(window, u"Algebra"_s);
    QCOMPARE(inputs(window), with(kAlgebra, {{kSemester, u"2007-09-01"_s}}));

    // A new class makes the key a new one; without it the add would be refused as a duplicate of
    // the clicked course.
    testing::type(window, {u"Text2"_s, u"M2"_s});
    testing::ScriptedMessages messages;
    testing::click(window, u"Command1"_s);
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(stored(db), (QList<QStringList>{kAlgebra, with(kAlgebra, {{1, u"M2"_s}, {kSemester, u"2007-09-01"_s}})}));
}

VELMORA_TEST(SheZGreanTest)
#include "SheZGreanTest.moc"
