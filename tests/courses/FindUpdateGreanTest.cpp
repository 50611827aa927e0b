// What the course query and edit windows have of their own: the seven criteria columns, the
// semester range over the years 1999 to 2010 with its ten result columns, and the edit
// window's written columns, its required inputs and the combo boxes it empties.

#include "CourseFixture.h"
#include "courses/Frm_FindGrean.h"
#include "courses/Frm_UpdateGrean.h"
#include "forms/EditForm.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace courses;

namespace {

// The fullwidth exclamation mark belongs to the text, as in the other messages below:
// requiredInputs() compares the whole message, so an ASCII one would fail.
const QString kRequired = u"Please fill out to LawsCourseThe content of information！"_s;
const QString kNoCourse = u"No course has this Professional, Grade and CourseTitle; nothing was changed."_s;
// A function: the courses are constants of another file, made in an order of their own.
QList<QStringList> all() { return {kAlgebra, kGeometry, kStatistics, kMechanics}; }

// Hides courses::addCourses() inside this namespace, so the qualified name is needed: an
// unqualified call would find just this one-argument form. The tests compare stored(db) with all()
// as lists, so the order of the courses counts.
void addCourses(testing::TestDatabase &db) { courses::addCourses(db, all()); }

// Both ends are included and nothing is padded: numbers(1, 12) gives "1" to "12", not "01". A
// first above last gives an empty list.
QStringList numbers(int first, int last)
{
    QStringList all;
    for (int n = first; n <= last; ++n)
        all << QString::number(n);
    return all;
}

// Command1 is "Laws" in the edit window; in the query window the same name belongs to the button
// that runs the query.
void pressLaws(ui::Window &window) { testing::click(window, u"Command1"_s); }

} // namespace

// The two windows are joined by Module1::LastQuery: the query window leaves its accepted statement
// there and the edit window fills its grid from it. Tests of the edit window alone therefore set
// LastQuery before they construct it. That field and AdminFlag are global and outlive a test, so
// init() and cleanup() set them around each one; the database and the windows are locals of the
// test.
class FindUpdateGreanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row too. With 1 "Laws" is allowed; withoutAuthority()
    // sets the flag back to 0 in its own body, after this has run.
    void init() { Module1::AdminFlag = 1; }
    // Runs after a failed row as well, where QCOMPARE has returned early. query() relies on it: a
    // refused query must leave LastQuery empty, which shows nothing unless it was empty at the
    // start.
    void cleanup()
    {
        Module1::AdminFlag = 0;
        Module1::LastQuery = {};
    }

    void queryOpening()
    {
        testing::TestDatabase db;
        Frm_FindGrean window;
        // Semester, ClassTime and Schoolsites are columns of the table but not offered here;
        // query_data() checks that typing them is refused as well.
        const QStringList criteria{u"Professional"_s,  u"Grade"_s,         u"CourseTitle"_s, u"Textbook"_s,
                                   u"Renketeachers"_s, u"naturecourses"_s, u"natureExamination"_s};
        for (const QString &box : {u"Combo1"_s, u"Combo3"_s})
            QCOMPARE(itemsOf(window.control<QComboBox>(box)), criteria);
        // The list is not a limit: query_data() enters "like" in Combo4 and the window accepts it.
        for (const QString &box : {u"Combo2"_s, u"Combo4"_s})
            QCOMPARE(itemsOf(window.control<QComboBox>(box)), QStringList{u"="_s});
        QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo5"_s)), QStringList{u"Semester"_s});
        // Combo6 to Combo8 hold the year, month and day the range starts with, Combo9 to Combo11
        // those it ends with. The years are offers only: a range from 1998 is accepted in
        // query_data().
        for (const QString &box : {u"Combo6"_s, u"Combo9"_s})
            QCOMPARE(itemsOf(window.control<QComboBox>(box)), numbers(1999, 2010));
        for (const QString &box : {u"Combo7"_s, u"Combo10"_s})
            QCOMPARE(itemsOf(window.control<QComboBox>(box)), numbers(1, 12));
        // The days run to 31 whatever month is chosen.
        for (const QString &box : {u"Combo8"_s, u"Combo11"_s})
            QCOMPARE(itemsOf(window.control<QComboBox>(box)), numbers(1, 31));
        // Filling a combo box that is not editable selects its first entry, so an empty text has
        // to be checked apart from the lists.
        for (QComboBox *combo : window.findChildren<QComboBox *>())
            QCOMPARE(combo->currentText(), QString());
        for (QRadioButton *option : window.findChildren<QRadioButton *>())
            QVERIFY(!option->isChecked());
        // The category and time buttons exclude each other, as do AND and OR.
        window.control<QRadioButton>(u"Option3"_s)->setChecked(true);
        window.control<QRadioButton>(u"Option1"_s)->setChecked(true);
        // Option4 has to release Option3, and Option2 below has to release Option1. The pairs must
        // stay independent of each other, since query() needs Option3 and Option1 checked
        // together.
        window.control<QRadioButton>(u"Option4"_s)->setChecked(true);
        window.control<QRadioButton>(u"Option2"_s)->setChecked(true);
        QVERIFY(!window.control<QRadioButton>(u"Option3"_s)->isChecked());
        QVERIFY(!window.control<QRadioButton>(u"Option1"_s)->isChecked());
        QVERIFY(window.control<QRadioButton>(u"Option1"_s)->font().bold());
        QVERIFY(!window.control<QRadioButton>(u"Option3"_s)->font().bold());
        QCOMPARE(window.control<QLabel>(u"Label10"_s)->font().pointSizeF(),
                 window.control<QComboBox>(u"Combo8"_s)->font().pointSizeF());
        QVERIFY(window.control<QLabel>(u"Label14"_s)->font().pointSizeF()
                < window.control<QLabel>(u"Label10"_s)->font().pointSizeF());
    }

    void query_data()
    {
        // Box names and values in turn. A box named twice ends with the later value, which lets a
        // row append a pair to a full range() and so replace one part of it.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<ui::Message>("message"); // empty text: accepted
        // Listed in alphabetical order, because query() sorts what it finds before comparing.
        QTest::addColumn<QStringList>("titles");  // the courses found
        // Option3 searches by the criteria rows, Option4 by the semester range.
        const QStringList category{u"Option3"_s};
        const QStringList time{u"Option4"_s};
        const ui::Message accepted;
        const auto warning = [](const QString &text) { return ui::Message{text, u"Warning"_s}; };
        const auto order = [](const QString &text) {
            return ui::Message{text, u"InformationTips"_s, ui::Buttons::Ok, ui::Icon::Exclamation};
        };
        const QStringList semester{u"Combo5"_s, u"Semester"_s};
        const auto range = [&](const QString &y1, const QString &m1, const QString &d1, const QString &y2,
                               const QString &m2, const QString &d2) {
            return semester + QStringList{u"Combo6"_s, y1, u"Combo7"_s, m1, u"Combo8"_s, d1,
                                          u"Combo9"_s, y2, u"Combo10"_s, m2, u"Combo11"_s, d2};
        };

        // The major is stored as "Maths", so this row also shows that letter case is ignored.
        QTest::newRow("courses of a major")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"maths"_s} << category
            << accepted << QStringList{u"Algebra"_s, u"Geometry"_s, u"Statistics"_s};
        // Class M1 holds Algebra and Geometry, and of these Geometry alone is Elective. With OR,
        // the next row adds Statistics, an Elective of another class.
        QTest::newRow("class AND kind of course")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"M1"_s,
                           u"Combo3"_s, u"naturecourses"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"Elective"_s}
            << QStringList{u"Option3"_s, u"Option1"_s} << accepted << QStringList{u"Geometry"_s};
        QTest::newRow("class OR kind of course")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"M1"_s,
                           u"Combo3"_s, u"naturecourses"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"Elective"_s}
            << QStringList{u"Option3"_s, u"Option2"_s} << accepted
            << QStringList{u"Algebra"_s, u"Geometry"_s, u"Statistics"_s};
        // With one criterion neither AND nor OR has to be checked, and it may stand in the second
        // row while the first is empty.
        QTest::newRow("part of a teacher's name, second row alone")
            << QStringList{u"Combo3"_s, u"Renketeachers"_s, u"Combo4"_s, u"like"_s, u"Text2"_s, u"Wang"_s} << category
            << accepted << QStringList{u"Algebra"_s, u"Statistics"_s};
        QTest::newRow("kind of assessment")
            << QStringList{u"Combo1"_s, u"natureExamination"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"trace"_s}
            << category << accepted << QStringList{u"Geometry"_s};
        // The value is Algebra's own, so the search would find a course if the column were
        // accepted; the refusal can come only from the column.
        for (const QString &unlisted : {u"ClassTime"_s, u"Schoolsites"_s, u"Semester"_s}) {
            QTest::newRow(qPrintable(unlisted + u" is no criterion"_s))
                << QStringList{u"Combo1"_s, unlisted, u"Combo2"_s, u"="_s, u"Text1"_s, kAlgebra.at(kColumns.indexOf(unlisted))}
                << category << warning(u"Please enterEnquiries categories！"_s) << QStringList();
        }
        // A row without its operator counts as not filled in, so the message is the one for no
        // criterion at all.
        QTest::newRow("no operator, no criterion")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Text1"_s, u"M1"_s} << category
            << warning(u"Please enterEnquiries categories！"_s) << QStringList();

        // From and to are the same day, so Algebra's semester is 2005-03-01.
        QTest::newRow("one day of semester") << range(u"2005"_s, u"3"_s, u"1"_s, u"2005"_s, u"3"_s, u"1"_s) << time
                                             << accepted << QStringList{u"Algebra"_s};
        QTest::newRow("first and last years offered")
            << range(u"1999"_s, u"1"_s, u"1"_s, u"2010"_s, u"12"_s, u"31"_s) << time << accepted
            << QStringList{u"Algebra"_s, u"Geometry"_s, u"Mechanics"_s, u"Statistics"_s};
        // The range begins one day after Algebra's semester, which keeps Algebra out, and ends
        // long after that of Mechanics, 1999-01-01.
        QTest::newRow("both ends included")
            << range(u"2005"_s, u"3"_s, u"2"_s, u"2006"_s, u"2"_s, u"28"_s) << time << accepted
            << QStringList{u"Geometry"_s, u"Statistics"_s};
        // The appended Combo5 pair replaces the plain "Semester". Mechanics, on 1999-01-01, is
        // found at the very end of the range.
        QTest::newRow("date column with blanks around")
            << (range(u"1998"_s, u"12"_s, u"31"_s, u"1999"_s, u"1"_s, u"1"_s) + QStringList{u"Combo5"_s, u" Semester "_s})
            << time << accepted << QStringList{u"Mechanics"_s};
        // 2006 is later than 0, so the order of the years is refused. Months and days are missing
        // too, yet this message comes alone: the years are compared first.
        QTest::newRow("empty to-year counts as 0")
            << QStringList{u"Combo5"_s, u"Semester"_s, u"Combo6"_s, u"2006"_s} << time
            << order(u"Please correct choiceYear！"_s) << QStringList();
        // 2005 to 2006 is in order, so the check of the years passes and the missing months and
        // days are what is reported.
        QTest::newRow("a date part missing")
            << QStringList{u"Combo5"_s, u"Semester"_s, u"Combo6"_s, u"2005"_s, u"Combo9"_s, u"2006"_s} << time
            << warning(u"Please enterComplete Date"_s) << QStringList();
        // The dates are complete and in order; only the later Combo5 value, "ClassTime", is at
        // fault.
        QTest::newRow("not the semester column")
            << (range(u"2005"_s, u"1"_s, u"1"_s, u"2006"_s, u"1"_s, u"1"_s) + QStringList{u"Combo5"_s, u"ClassTime"_s})
            << time << ui::Message{u"Please enter Find Time！"_s, u"Corvane"_s} << QStringList();
    }

    // The window's query, run as the edit window runs it.
    void query()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, options);
        QFETCH(ui::Message, message);
        QFETCH(QStringList, titles);
        testing::TestDatabase db;
        addCourses(db);
        testing::ScriptedMessages messages;
        Frm_FindGrean window;
        testing::type(window, boxes);
        for (const QString &option : options)
            window.control<QRadioButton>(option)->setChecked(true);
        testing::click(window, u"Command1"_s);
        // A refusal gives exactly one message, stores no statement and names no next window.
        if (!message.text.isEmpty()) {
            QCOMPARE(messages.only(), message);
            QCOMPARE(Module1::LastQuery, store::Statement());
            QVERIFY(!window.takeNext());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        // The query window does not open the edit window itself: it leaves a factory, which
        // takeNext() hands over. Called with no parent, the factory gives a window that the
        // unique_ptr alone owns.
        const ui::WindowFactory next = window.takeNext();
        QVERIFY(next);
        std::unique_ptr<ui::Window> edit = next(nullptr);
        QCOMPARE(edit->objectName(), u"Frm_UpdateGrean"_s);
        edit->show();
        // Both kinds of query show the table's ten columns in its own order.
        QCOMPARE(edit->control<ui::Grid>(u"DataGrid1"_s)->columns(), kColumns);
        QStringList found;
        // Column 3 is CourseTitle.
        for (const QStringList &row : testing::gridRows(*edit))
            found << row.at(3);
        found.sort();
        QCOMPARE(found, titles);
    }

    void editOpening()
    {
        testing::TestDatabase db;
        // Set by hand in place of a query window. No course is added, so the table is empty and
        // the inputs show their opening state.
        Module1::LastQuery = {u"select * from Curriculum_Table"_s, {}};
        Frm_UpdateGrean window;
        QCOMPARE(inputs(window), emptied(u"2004-05-11"_s));
        // Suggestions, not limits: laws_data() has "Seminar" and "oral " written, and neither is
        // in these lists.
        QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo1"_s)),
                 (QStringList{u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}));
        QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo2"_s)), (QStringList{u"Examination"_s, u"Trace"_s}));
        QVERIFY(!window.control(u"Text3"_s));
    }

    void requiredInputs_data()
    {
        // The place of the input left blank, counted as in kColumns; kInputs and the typed values
        // run in the same order.
        QTest::addColumn<int>("blank");
        for (int input = 0; input < kInputs.size(); ++input) {
            if (input != kSemester) // the picker always holds a date
                QTest::newRow(qPrintable(kColumns.at(input))) << input;
        }
    }

    // Refused: nothing written, both combo boxes empty, text boxes and picker as typed.
    void requiredInputs()
    {
        QFETCH(int, blank);
        testing::TestDatabase db;
        addCourses(db);
        Module1::LastQuery = {u"select * from Curriculum_Table where Grade = ?"_s, {u"M1"_s}};
        testing::ScriptedMessages messages;
        Frm_UpdateGrean window;
        window.show();
        // The date and the textbook differ from the stored course, so a write that slipped through
        // would show in stored(db) whichever input is blank.
        QStringList typed = with(kAlgebra, {{kSemester, u"2009-09-09"_s}, {4, u"New Book"_s}});
        // Blanks alone count as not filled in.
        typed[blank] = u"  "_s;
        type(window, typed);
        pressLaws(window);
        QCOMPARE(messages.only(), (ui::Message{kRequired, u"Corvane"_s}));
        QCOMPARE(stored(db), all());
        // Both combo boxes are emptied even when the blank input was a text box; that text box
        // keeps its two blanks.
        QCOMPARE(inputs(window), with(typed, {{kNatureCourses, QString()}, {kNatureExamination, QString()}}));
        // Class M1 has two courses. After an answered question the grid would list all four
        // instead, as laws() checks.
        QCOMPARE(testing::gridRows(window).size(), 2); // still the query's rows
    }

    // A "Users" account sees the rows, but "Laws" is refused before anything is looked at.
    void withoutAuthority_data()
    {
        QTest::addColumn<QStringList>("typed");
        // With empty inputs the required-inputs message would be due; getting the authority
        // message instead shows that authority is checked first.
        QTest::newRow("every input empty") << QStringList();
        QTest::newRow("a complete change") << with(kAlgebra, {{4, u"New Book"_s}});
    }

    void withoutAuthority()
    {
        QFETCH(QStringList, typed);
        testing::TestDatabase db;
        addCourses(db);
        Module1::AdminFlag = 0;
        Module1::LastQuery = {u"select * from Curriculum_Table where Grade = ?"_s, {u"M1"_s}};
        testing::ScriptedMessages messages;
        Frm_UpdateGrean window;
        window.show();
        QCOMPARE(testing::gridRows(window).size(), 2);
        type(window, typed);
        // Read before the click, since this refusal, unlike the one for a blank input, must leave
        // the combo boxes alone too.
        const QStringList before = inputs(window);
        pressLaws(window);
        QCOMPARE(messages.only(), (ui::Message{u"Sorry，You Without this authority！"_s, u"Tips"_s, ui::Buttons::Ok,
                                               ui::Icon::Exclamation}));
        QCOMPARE(stored(db), all());
        QCOMPARE(inputs(window), before);
        QCOMPARE(testing::gridRows(window).size(), 2);
    }

    void laws_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<QStringList>("algebra"); // the course of Algebra afterwards
        QTest::addColumn<QString>("noRow");       // the message after the question, if any
        // Major, class and title, at places 0, 1 and 3, are the key and equal the stored ones; the
        // other seven values are what "Laws" writes.
        const QStringList changed{u"Maths"_s,     u"M1"_s,    u"2009-09-01"_s, u"Algebra"_s, u"Algebra Today"_s,
                                  u"Zhang San"_s, u"Fri 16"_s, u"Hall"_s,      u"Seminar"_s, u"Trace"_s};
        QTest::newRow("yes: every column but the key") << changed << ui::Answer::Yes << changed << QString();
        // The picker is written only when the user changed it: the opening date it shows in
        // place of the course's own is never written over the stored semester.
        QTest::newRow("yes: picker untouched, the semester kept")
            << with(changed, {{kSemester, QString()}}) << ui::Answer::Yes
            << with(changed, {{kSemester, kAlgebra.at(kSemester)}}) << QString();
        QTest::newRow("yes: values as typed, blanks kept")
            << with(changed, {{4, u" Algebra Today "_s}, {9, u"oral "_s}}) << ui::Answer::Yes
            << with(changed, {{4, u" Algebra Today "_s}, {9, u"oral "_s}}) << QString();
        // The row expects "Maths" and "Algebra" afterwards, not the typed "MATHS" and "algebra":
        // the key columns serve to find the course and are not written.
        QTest::newRow("yes: key in other letter case names the course")
            << with(changed, {{0, u"MATHS"_s}, {3, u"algebra"_s}}) << ui::Answer::Yes << changed << QString();
        QTest::newRow("no: nothing written") << changed << ui::Answer::No << kAlgebra << QString();
        QTest::newRow("yes: a title this class does not have")
            << with(changed, {{3, u"Topology"_s}}) << ui::Answer::Yes << kAlgebra << kNoCourse;
        // Major and title still match, but the class does not: all three key columns must name the
        // same course.
        QTest::newRow("yes: the class of another course of that title")
            << with(changed, {{1, u"M2"_s}}) << ui::Answer::Yes << kAlgebra << kNoCourse;
        // Letter case is ignored in the key but blanks are not, whereas the query window accepts "
        // Semester " with blanks around it.
        QTest::newRow("yes: key compared as typed, a trailing blank names no course")
            << with(changed, {{3, u"Algebra "_s}}) << ui::Answer::Yes << kAlgebra << kNoCourse;
    }

    // "Laws" changes only the course whose three key columns were typed; whatever the answer
    // the grid then lists every course by major and the inputs are emptied, the picker kept.
    void laws()
    {
        QFETCH(QStringList, typed);
        QFETCH(ui::Answer, answer);
        QFETCH(QStringList, algebra);
        QFETCH(QString, noRow);
        testing::TestDatabase db;
        addCourses(db);
        // Starts the grid on Mechanics alone, so that the full list afterwards can come only from
        // "Laws".
        Module1::LastQuery = {u"select * from Curriculum_Table where Professional = ?"_s, {u"Physics"_s}};
        testing::ScriptedMessages messages;
        // Given in advance, because the question is asked and answered within the click.
        messages.answer(answer);
        Frm_UpdateGrean window;
        window.show();
        QCOMPARE(testing::gridRows(window), QList<QStringList>{kMechanics});
        type(window, typed);
        pressLaws(window);
        QStringList shown{u"You Determined To Laws？"_s};
        if (!noRow.isEmpty())
            shown << noRow;
        QCOMPARE(messages.texts(), shown);
        // Algebra is the one course that may differ; the other three must be stored exactly as
        // they were added.
        QCOMPARE(stored(db), (QList<QStringList>{algebra, kGeometry, kStatistics, kMechanics}));
        QCOMPARE(testing::gridRows(window), byMajor(db));
        // An untouched picker still shows the opening date, although the stored semester is
        // another.
        const QString shownDate = typed.at(kSemester).isEmpty() ? u"2004-05-11"_s : typed.at(kSemester);
        QCOMPARE(inputs(window), emptied(shownDate));
        // Index -1 means no entry is selected, which an empty text alone would not prove.
        for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
            QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);

        // The window becoming active again keeps the list query's rows.
        window.hide();
        // Running the Physics query again at this point would shrink the grid to Mechanics.
        window.show();
        QCOMPARE(testing::gridRows(window), byMajor(db));
    }

    // Back closes the edit window and names a fresh course query window as the next.
    void backOpensTheQuery()
    {
        testing::TestDatabase db;
        addCourses(db);
        Module1::LastQuery = {u"select * from Curriculum_Table"_s, {}};
        Frm_UpdateGrean window;
        window.show();
        testing::click(window, u"Command3"_s);
        // Closing only hides the window; it lives on the stack until the test ends, so takeNext()
        // can still be asked.
        QVERIFY(!window.isVisible());
        const ui::WindowFactory next = window.takeNext();
        QVERIFY(next);
        // The window made here is a temporary, destroyed once the comparison is done.
        QCOMPARE(next(nullptr)->objectName(), u"Frm_FindGrean"_s);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, not in a header; without it the class's meta-object code would not be linked in.
VELMORA_TEST(FindUpdateGreanTest)
#include "FindUpdateGreanTest.moc"
