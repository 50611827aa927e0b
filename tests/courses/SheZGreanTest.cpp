// What the curriculum entry window has of its own: the three-column course key, the nine
// required inputs, both combo boxes emptied after the required-field messages, and the
// semester picker that a grid click leaves alone.

#include "courses/Frm_SheZGrean.h"
#include "forms/EntryForm.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The inputs in the order of the table's columns; the third is the semester picker.
const QStringList kInputs{u"Text1"_s, u"Text2"_s, u"DTPicker1"_s, u"Text4"_s,  u"Text5"_s,
                          u"Text6"_s, u"Text7"_s, u"Text8"_s,     u"Combo1"_s, u"Combo2"_s};
const QStringList kColumns{u"Professional"_s,  u"Grade"_s,       u"Semester"_s,      u"CourseTitle"_s,
                           u"Textbook"_s,      u"Renketeachers"_s, u"ClassTime"_s,   u"Schoolsites"_s,
                           u"naturecourses"_s, u"natureExamination"_s};

// One course of Maths class M1, as stored.
const QStringList kAlgebra{u"Maths"_s,   u"M1"_s,   u"2005-03-01"_s, u"Algebra"_s,    u"Linear Algebra"_s,
                           u"Wang Wei"_s, u"Mon 8"_s, u"Room 101"_s,  u"Compulsory"_s, u"Examination"_s};
const QStringList kGeometry{u"Maths"_s,  u"M1"_s,   u"2005-09-01"_s, u"Geometry"_s, u"Plane Geometry"_s,
                            u"Li Si"_s,  u"Tue 10"_s, u"Room 102"_s, u"Elective"_s,  u"Trace"_s};
const QStringList kMechanics{u"Physics"_s, u"P1"_s,    u"2006-03-01"_s, u"Mechanics"_s,  u"Mechanics I"_s,
                             u"Zhao Liu"_s, u"Wed 14"_s, u"Lab 3"_s,     u"Volunteers"_s, u"Examination"_s};

const QString kAddRequired = u"BasicCurriculumInformation can not be empty, please fill outComplete！"_s;
const QString kRemoveRequired = u"Please fill out to RemoveBasicCurriculumInformation！"_s;
const QString kDuplicate = u"Course Already exists，Please Re - Input！"_s;

void addCourses(testing::TestDatabase &db, const QList<QStringList> &courses)
{
    for (const QStringList &course : courses)
        db.exec(u"insert into Curriculum_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                QVariantList(course.begin(), course.end()));
}

QList<QStringList> courses(testing::TestDatabase &db)
{
    return db.rows(u"select * from Curriculum_Table order by Professional, Grade, CourseTitle"_s);
}

ui::DatePicker *picker(ui::Window &window) { return window.control<ui::DatePicker>(u"DTPicker1"_s); }

// Types a course into the inputs; the picker is set only from a non-empty date.
void type(ui::Window &window, const QStringList &course)
{
    for (qsizetype i = 0; i < course.size(); ++i) {
        if (kInputs.at(i) == u"DTPicker1"_s) {
            if (!course.at(i).isEmpty())
                picker(window)->setDate(QDate::fromString(course.at(i), Qt::ISODate));
        } else {
            ui::setTextOf(window.control(kInputs.at(i)), course.at(i));
        }
    }
}

QStringList inputs(ui::Window &window)
{
    QStringList texts;
    for (const QString &input : kInputs)
        texts << ui::textOf(window.control(input));
    return texts;
}

// What the inputs show once emptied: nothing but the picker's date.
QStringList emptied(const QString &date)
{
    QStringList texts(kInputs.size());
    texts[2] = date;
    return texts;
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QPushButton *button(ui::Window &window, const QString &name) { return window.control<QPushButton>(name); }
ui::Grid *grid(ui::Window &window) { return window.control<ui::Grid>(u"DataGrid1"_s); }

// Clicks the grid row of the course with this title.
void clickCourse(ui::Window &window, const QString &title)
{
    ui::Grid *rows = grid(window);
    const int titleColumn = int(rows->columns().indexOf(u"CourseTitle"_s));
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->value(row, titleColumn) == title)
            return rows->clickRow(row);
    }
    QFAIL("no such course in the grid");
}

} // namespace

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
    addCourses(db, {kMechanics, kAlgebra});
    Frm_SheZGrean window;
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo1"_s)),
             (QStringList{u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}));
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo2"_s)), (QStringList{u"Examination"_s, u"Trace"_s}));
    QCOMPARE(inputs(window), emptied(u"2004-05-11"_s));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);
    QVERIFY(!window.control(u"Text3"_s));
    QVERIFY(button(window, u"Command1"_s)->isEnabled());
    QVERIFY(!button(window, u"Command2"_s)->isEnabled());
    // Every course, by major.
    QCOMPARE(grid(window)->columns(), kColumns);
    QCOMPARE(grid(window)->allRows(), (QList<QStringList>{kAlgebra, kMechanics}));
}

void SheZGreanTest::requiredInputs_data()
{
    QTest::addColumn<bool>("removing");
    QTest::addColumn<int>("blank"); // which input holds only spaces
    for (int input = 0; input < kInputs.size(); ++input) {
        if (input != 2) // the picker always holds a date
            QTest::newRow(qPrintable(u"add, "_s + kColumns.at(input))) << false << input;
    }
    QTest::newRow("remove, Textbook") << true << 4;
    QTest::newRow("remove, naturecourses") << true << 8;
    QTest::newRow("remove, natureExamination") << true << 9;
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
    if (removing)
        clickCourse(window, u"Algebra"_s);
    QStringList typed = kGeometry;
    typed[blank] = u"   "_s;
    type(window, typed);

    testing::ScriptedMessages messages;
    button(window, removing ? u"Command2"_s : u"Command1"_s)->click();
    QCOMPARE(messages.only(), (ui::Message{removing ? kRemoveRequired : kAddRequired, u"Corvane"_s}));
    QCOMPARE(courses(db), QList<QStringList>{kAlgebra});
    QStringList kept = typed;
    kept[8] = kept[9] = QString();
    QCOMPARE(inputs(window), kept);
}

void SheZGreanTest::duplicateKey_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("refused");
    const auto with = [](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList course = kAlgebra;
        for (const auto &[column, value] : changes)
            course[column] = value;
        return course;
    };
    // The key is Professional, Grade and CourseTitle; the other seven columns do not count.
    QTest::newRow("same course") << kAlgebra << true;
    QTest::newRow("another semester") << with({{2, u"2006-03-01"_s}}) << true;
    QTest::newRow("another textbook and teacher") << with({{4, u"Algebra II"_s}, {5, u"Zhang San"_s}}) << true;
    QTest::newRow("another time, place and kinds")
        << with({{6, u"Fri 8"_s}, {7, u"Hall"_s}, {8, u"Elective"_s}, {9, u"Trace"_s}}) << true;
    QTest::newRow("title with a leading blank") << with({{3, u" Algebra"_s}}) << true;
    QTest::newRow("every key blank-padded") << with({{0, u" Maths "_s}, {1, u"M1 "_s}, {3, u"Algebra  "_s}}) << true;
    QTest::newRow("key in other letter case") << with({{0, u"MATHS"_s}, {1, u"m1"_s}, {3, u"algebra"_s}}) << true;
    QTest::newRow("another title") << with({{3, u"Algebra 2"_s}}) << false;
    QTest::newRow("another class") << with({{1, u"M2"_s}}) << false;
    QTest::newRow("another major") << with({{0, u"Physics"_s}}) << false;
}

void SheZGreanTest::duplicateKey()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, refused);
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    type(window, typed);
    button(window, u"Command1"_s)->setFocus();

    testing::ScriptedMessages messages;
    button(window, u"Command1"_s)->click();
    if (refused) {
        QCOMPARE(messages.only(), (ui::Message{kDuplicate, u"Corvane"_s}));
        QCOMPARE(courses(db), QList<QStringList>{kAlgebra});
        QCOMPARE(inputs(window), typed);
        QCOMPARE(window.focusWidget()->objectName(), u"Text1"_s);
    } else {
        QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        QCOMPARE(db.rows(u"select count(*) from Curriculum_Table"_s).value(0).value(0), u"2"_s);
        QCOMPARE(grid(window)->rowCount(), 2);
    }
}

void SheZGreanTest::addStoresAsTyped_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("listed kinds") << kGeometry;
    QStringList typedKinds = kGeometry;
    typedKinds[8] = u"Seminar"_s;
    typedKinds[9] = u" oral "_s;
    QTest::newRow("kinds typed, not in the lists") << typedKinds;
    QStringList padded = kGeometry;
    padded[3] = u" Geometry"_s;
    padded[5] = u"Li Si  "_s;
    QTest::newRow("blanks kept") << padded;
    QStringList leapDay = kGeometry;
    leapDay[2] = u"2008-02-29"_s;
    QTest::newRow("a leap day") << leapDay;
}

// The course goes in as typed with the picker's date; afterwards the inputs are empty and the
// picker still shows that date.
void SheZGreanTest::addStoresAsTyped()
{
    QFETCH(QStringList, typed);
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    type(window, typed);
    // A listed kind is picked from the list rather than typed.
    for (const QString &name : {u"Combo1"_s, u"Combo2"_s}) {
        auto *combo = window.control<QComboBox>(name);
        if (const int entry = combo->findText(combo->currentText(), Qt::MatchExactly); entry >= 0)
            combo->setCurrentIndex(entry);
    }

    testing::ScriptedMessages messages;
    button(window, u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(db.rows(u"select * from Curriculum_Table where Grade = 'M1' and CourseTitle <> 'Algebra'"_s),
             QList<QStringList>{typed});
    QCOMPARE(inputs(window), emptied(typed.at(2)));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1);
    QCOMPARE(grid(window)->allRows(), db.rows(u"select * from Curriculum_Table order by Professional"_s));
}

void SheZGreanTest::remove_data()
{
    QTest::addColumn<QStringList>("edits"); // pairs of input and text typed after the click
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QList<QStringList>>("left");
    QTest::addColumn<QStringList>("shown");
    const QString question = u"You Determined To Remove？"_s;
    QTest::newRow("yes: that course only, not the other of its class")
        << QStringList() << ui::Answer::Yes << QList<QStringList>{kGeometry, kMechanics} << QStringList{question};
    QTest::newRow("no: nothing removed")
        << QStringList() << ui::Answer::No << QList<QStringList>{kAlgebra, kGeometry, kMechanics}
        << QStringList{question};
    QTest::newRow("yes: key compared as it stands, a trailing blank names no course")
        << QStringList{u"Text4"_s, u"Algebra "_s} << ui::Answer::Yes
        << QList<QStringList>{kAlgebra, kGeometry, kMechanics}
        << QStringList{question, forms::EntryForm::kNothingRemoved};
    QTest::newRow("yes: a class no course has")
        << QStringList{u"Text2"_s, u"M9"_s} << ui::Answer::Yes << QList<QStringList>{kAlgebra, kGeometry, kMechanics}
        << QStringList{question, forms::EntryForm::kNothingRemoved};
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
    clickCourse(window, u"Algebra"_s);
    QVERIFY(button(window, u"Command2"_s)->isEnabled());
    for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
        ui::setTextOf(window.control(edits.at(i)), edits.at(i + 1));

    testing::ScriptedMessages messages;
    messages.answer(answer);
    button(window, u"Command2"_s)->click();
    QCOMPARE(messages.texts(), shown);
    QCOMPARE(courses(db), left);
    QCOMPARE(grid(window)->allRows(), db.rows(u"select * from Curriculum_Table order by Professional"_s));
    QCOMPARE(inputs(window), emptied(u"2004-05-11"_s));
    QVERIFY(button(window, u"Command2"_s)->isEnabled());
}

// A click copies the nine other columns into the inputs and leaves the picker's date; an add
// afterwards stores the picker's date, not the clicked row's.
void SheZGreanTest::gridClickKeepsTheSemester()
{
    testing::TestDatabase db;
    addCourses(db, {kAlgebra});
    Frm_SheZGrean window;
    picker(window)->setDate({2007, 9, 1});
    clickCourse(window, u"Algebra"_s);
    QStringList copied = kAlgebra;
    copied[2] = u"2007-09-01"_s;
    QCOMPARE(inputs(window), copied);
    QCOMPARE(window.control<QComboBox>(u"Combo1"_s)->currentText(), u"Compulsory"_s);

    ui::setTextOf(window.control(u"Text2"_s), u"M2"_s);
    testing::ScriptedMessages messages;
    button(window, u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(db.rows(u"select Semester from Curriculum_Table where Grade = 'M2'"_s),
             QList<QStringList>{{u"2007-09-01"_s}});
}

VELMORA_TEST(SheZGreanTest)
#include "SheZGreanTest.moc"
