// The payment query window (its own connectives, second value box and message) and the payment
// edit window (its grid click that copies the row, the columns it writes, the dates it keeps).

#include "PaymentFixture.h"
#include "payments/Frm_FindStruJF.h"
#include "payments/Frm_UpdateStruJF.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace paymentfixture;

namespace {

// Drives the payment query and edit windows through their named controls and checks messages,
// grids and stored records. The windows are linked by Module1::LastQuery: an accepted query hands
// on a factory for the edit window, which opens on that statement, while a refused query leaves
// the statement as it was. In the edit window a grid click fills the text fields, and Command1
// then checks authority, required inputs and the user's answer before it writes.
// Module1::AdminFlag decides the first of these checks and is set to 1 before each test.
const QString kNoCondition = u"Please enterEnquiriesConditions！"_s;
const QString kChooseJoin = u"Please select a connectionWay！"_s;
const QString kQuestion = u"You Determined To Laws？"_s;
const QString kRequired = u"Please fill out to LawsStudent_recordsThe content of information！"_s;
const QString kNoAuthority = u"Sorry，You Without this authority！"_s;
const QString kNoRow = u"No payment record has this Grade and Xue; nothing was changed."_s;

// Works on its own copy and orders by the first cell, then the next. Expected lists compared with
// its result unsorted must be written in that order: kAnn (2004, 3001), kBob (2004, 3002), kAnnLi
// (2005, 3001).
QList<QStringList> sorted(QList<QStringList> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Opens the edit window over the rows of LastQuery, as the query window leaves it.
std::unique_ptr<ui::Window> editWindow(const store::Statement &query)
{
    // Set before the window exists, since the constructor takes no query and the window finds its
    // statement here.
    Module1::LastQuery = query;
    auto window = std::make_unique<Frm_UpdateStruJF>();
    window->show();
    return window;
}

// Compares the whole record, not just its key, and gives -1 when no row is equal. The record must
// therefore be spelt as the grid shows it.
int gridRow(ui::Window &window, const QStringList &record)
{
    return int(window.control<ui::Grid>(u"DataGrid1"_s)->allRows().indexOf(record));
}

} // namespace

class FindUpdateStruJFTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a test that needs an
    // account without authority has to clear the flag in its own body.
    void init() { Module1::AdminFlag = 1; }
    void cleanup() { Module1::AdminFlag = 0; }

    void queryOpening()
    {
        testing::TestDatabase db;
        Frm_FindStruJF window;
        QCOMPARE(window.windowTitle(), u"StudentsPayment for"_s);
        for (const QString &name : {u"Combo1"_s, u"Combo3"_s}) {
            auto *columns = window.control<QComboBox>(name);
            QStringList items;
            for (int i = 0; i < columns->count(); ++i)
                items << columns->itemText(i);
            QCOMPARE(items, (QStringList{u"Grade"_s, u"Xue"_s, u"tName"_s, u"Professional"_s, u"actualpayment"_s,
                                         u"delinquent"_s}));
            // The lists are filled but nothing is chosen, so an untouched column box counts as no
            // condition.
            QCOMPARE(columns->currentText(), QString());
        }
        QCOMPARE(window.control<QComboBox>(u"Combo4"_s)->itemText(0), u"="_s);
        for (const QString &name : {u"Option5"_s, u"Option6"_s}) {
            auto *option = window.control<QRadioButton>(name);
            QVERIFY(!option->isChecked());
            QVERIFY(option->font().bold());
        }
        // This window takes its second value from Text4. The two checks below rely on control()
        // giving null for a name the window does not have.
        QVERIFY(window.control(u"Text4"_s));
        QVERIFY(!window.control(u"Text2"_s));
        QVERIFY(!window.control(u"Combo5"_s));
    }

    // What an accepted query shows in the edit window.
    void query_data()
    {
        // Control names and values in turn: the box named at an even position receives the text
        // after it.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("join");
        QTest::addColumn<QList<QStringList>>("found");
        using Rows = QList<QStringList>;
        // Shared by the next two rows so that only the connective differs. AND leaves Ann's
        // record; OR adds Bob through the class 2004 and kAnnLi through the number 3001.
        const QStringList classAndNumber{u"Combo1"_s, u"Grade"_s,  u"Combo2"_s, u"="_s, u"Text1"_s, u"2004"_s,
                                         u"Combo3"_s, u"Xue"_s,    u"Combo4"_s, u"="_s, u"Text4"_s, u"3001"_s};
        QTest::newRow("class AND number") << classAndNumber << u"Option5"_s << Rows{kAnn};
        QTest::newRow("class OR number") << classAndNumber << u"Option6"_s << Rows{kAnn, kBob, kAnnLi};
        // The value is typed with blanks around it and still finds 2000, so the query trims what
        // it compares.
        QTest::newRow("an amount compared as text")
            << QStringList{u"Combo1"_s, u"actualpayment"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u" 2000 "_s}
            << QString() << Rows{kAnn};
        QTest::newRow("like on a fragment of the name")
            << QStringList{u"Combo1"_s, u"tName"_s, u"Combo2"_s, u" like "_s, u"Text1"_s, u"nn"_s}
            << QString() << Rows{kAnn, kAnnLi};
        // The first condition has no operator in Combo2 and is dropped, which leaves one condition
        // and no need for a connective. The result proves it: kAnnLi is in class 2005, so a
        // surviving Grade = 2004 would have excluded it.
        QTest::newRow("only the second condition")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Text1"_s, u"2004"_s,
                           u"Combo3"_s, u"delinquent"_s, u"Combo4"_s, u"="_s, u"Text4"_s, u"800"_s}
            << QString() << Rows{kAnnLi};
        // An empty result is no refusal: the edit window still opens, with an empty grid and no
        // message.
        QTest::newRow("nothing matches")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"Music"_s}
            << QString() << Rows{};
    }

    void query()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, join);
        QFETCH(QList<QStringList>, found);
        testing::TestDatabase db;
        addPayments(db);
        testing::ScriptedMessages messages;
        Frm_FindStruJF window;
        testing::type(window, boxes);
        if (!join.isEmpty())
            window.control<QRadioButton>(join)->setChecked(true);
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.texts(), QStringList());
        const ui::WindowFactory next = window.takeNext();
        QVERIFY(next);
        // The query window hands over a factory, not a window; the edit window is built here and
        // reads the statement that the click left in LastQuery.
        std::unique_ptr<ui::Window> edit = next(nullptr);
        QCOMPARE(edit->objectName(), u"Frm_UpdateStruJF"_s);
        edit->show();
        auto *grid = edit->control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->columns(), kColumns);
        QCOMPARE(sorted(grid->allRows()), found);
    }

    // Refused queries: a message titled "Warning", the window stays, LastQuery is unchanged.
    void refused_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing filled") << QStringList{} << kNoCondition;
        QTest::newRow("a column that is not offered")
            << QStringList{u"Combo1"_s, u"SemesterCost"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"3000"_s} << kNoCondition;
        // An unfinished condition is dropped, but a column that is not offered refuses the whole
        // query, even beside a condition that would do alone.
        QTest::newRow("a column not offered beside a valid condition")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"2004"_s,
                           u"Combo3"_s, u"Semester"_s, u"Combo4"_s, u"="_s, u"Text4"_s, u"2009-09-01"_s}
            << kNoCondition;
        // The operator is matched by letter case: " like " is accepted in query_data, LIKE is not.
        QTest::newRow("LIKE in capitals gives no condition")
            << QStringList{u"Combo1"_s, u"tName"_s, u"Combo2"_s, u"LIKE"_s, u"Text1"_s, u"Ann"_s} << kNoCondition;
        QTest::newRow("a column without an operator")
            << QStringList{u"Combo3"_s, u"Xue"_s, u"Text4"_s, u"3001"_s} << kNoCondition;
        // Both conditions are complete, so the missing choice between Option5 and Option6 is the
        // one thing left to complain about, and the message differs from the other rows.
        QTest::newRow("two conditions, no connective")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"2004"_s,
                           u"Combo3"_s, u"Xue"_s, u"Combo4"_s, u"="_s, u"Text4"_s, u"3001"_s}
            << kChooseJoin;
    }

    void refused()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        testing::TestDatabase db;
        addPayments(db);
        const store::Statement earlier{u"select * from Paying_Table where Xue = ?"_s, {u"3002"_s}};
        Module1::LastQuery = earlier;
        testing::ScriptedMessages messages;
        Frm_FindStruJF window;
        testing::type(window, boxes);
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.only(), (ui::Message{message, u"Warning"_s}));
        QVERIFY(!window.takeNext());
        QCOMPARE(Module1::LastQuery.statement().sql, earlier.sql);
        QCOMPARE(Module1::LastQuery.statement().values, earlier.values);
        for (qsizetype i = 0; i + 1 < boxes.size(); i += 2)
            QCOMPARE(ui::textOf(window.control(boxes.at(i))), boxes.at(i + 1));
    }

    void backAndExit()
    {
        testing::TestDatabase db;
        auto edit = editWindow({u"select * from Paying_Table"_s, {}});
        testing::click(*edit, u"Command3"_s);
        const ui::WindowFactory next = edit->takeNext();
        // Going back leaves a factory for the query window, while Command2 further down leaves
        // none: that is how the two buttons are told apart.
        QVERIFY(next);
        QCOMPARE(next(nullptr)->objectName(), u"Frm_FindStruJF"_s);
        auto again = editWindow({u"select * from Paying_Table"_s, {}});
        testing::click(*again, u"Command2"_s);
        QVERIFY(!again->takeNext());
    }

    // A click on a row copies it into the fields, but not into the pickers.
    void gridClickCopiesTheRow()
    {
        testing::TestDatabase db;
        addPayments(db);
        auto edit = editWindow({u"select * from Paying_Table where Grade = ?"_s, {u"2004"_s}});
        edit->control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(*edit, kBob));
        QStringList shown = kBob;
        // Positions 4 and 5 are the pickers. They keep the date they opened with, 2004-05-11,
        // although Bob's record has dates of its own.
        shown[4] = shown[5] = u"2004-05-11"_s;
        QCOMPARE(fieldTexts(*edit), shown);
    }

    // A correction through a grid click: the record of that class and number gets the typed
    // texts; a picker's date is written only when the user changed the picker.
    void correction_data()
    {
        QTest::addColumn<QStringList>("changes"); // field=value after the click
        QTest::addColumn<QStringList>("after");   // Ann's record of class 2004 afterwards
        QStringList amounts = kAnn;
        // Positions in a record and control names are one apart here: index 7 is Text8 and index 8
        // is Text9.
        amounts[7] = u"3000"_s;
        amounts[8] = u"0"_s;
        QTest::newRow("amounts corrected, both dates kept")
            << QStringList{u"Text8=3000"_s, u"Text9=0"_s} << amounts;
        QStringList semester = amounts;
        // Only the semester moves on from the previous expectation. Position 5 is still Ann's
        // stored payment date, not the date that the untouched picker shows.
        semester[4] = u"2010-02-01"_s;
        QTest::newRow("the semester picked, the payment date kept")
            << QStringList{u"Text8=3000"_s, u"Text9=0"_s, u"DTPicker1=2010-02-01"_s} << semester;
        QStringList both = kAnn;
        both[2] = u"Ann Wu"_s;
        both[4] = u"2009-09-02"_s;
        both[5] = u"2009-09-30"_s;
        QTest::newRow("a name corrected, both dates picked")
            << QStringList{u"Text3=Ann Wu"_s, u"DTPicker1=2009-09-02"_s, u"DTPicker2=2009-09-30"_s} << both;
        // The user chose the date that the picker opens with: that is a change too.
        QStringList opening = kAnn;
        opening[4] = u"2004-05-11"_s;
        // Two steps, because the picker already shows 2004-05-11 and setting that date at once
        // would change nothing. The date has to be stored, so a comparison with the opening date
        // is not enough to detect a change.
        QTest::newRow("a picker set back to its opening date")
            << QStringList{u"DTPicker1=2004-05-12"_s, u"DTPicker1=2004-05-11"_s} << opening;
    }

    void correction()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, after);
        testing::TestDatabase db;
        addPayments(db);
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        // The number 3001 occurs in two classes, so the grid lists kAnn and kAnnLi. That kAnnLi is
        // unchanged afterwards shows that the class is part of the key.
        auto edit = editWindow({u"select * from Paying_Table where Xue = ?"_s, {u"3001"_s}});
        edit->control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(*edit, kAnn));
        for (const QString &change : changes) {
            const QString field = change.section(u'=', 0, 0);
            // Takes everything after the first equals sign, so a value may itself contain one.
            const QString value = change.section(u'=', 1);
            // The typed lookup gives null for a control that is not a date picker, which sends the
            // text fields to the other branch.
            if (auto *picker = edit->control<ui::DatePicker>(field))
                picker->setDate(QDate::fromString(value, Qt::ISODate));
            else
                ui::setTextOf(edit->control(field), value);
        }
        testing::click(*edit, u"Command1"_s);
        QCOMPARE(messages.only(), (ui::Message{kQuestion, u"Tips"_s, ui::Buttons::YesNo, ui::Icon::None,
                                               ui::Answer::Yes}));
        // Class and number are not among the changes, so the corrected record keeps its place in
        // front of the other two.
        QCOMPARE(records(db), (QList<QStringList>{after, kBob, kAnnLi}));
        // The grid then lists every payment record, the new values included; the text fields are emptied.
        QCOMPARE(sorted(edit->control<ui::Grid>(u"DataGrid1"_s)->allRows()), sorted({after, kBob, kAnnLi}));
        const QStringList left = fieldTexts(*edit);
        // Leaves out 4 and 5: the pickers always hold a date and are not emptied like the text
        // fields.
        for (int field : {0, 1, 2, 3, 6, 7, 8})
            QCOMPARE(left.at(field), QString());
    }

    // Laws that change nothing: answered No, or a key that no record holds.
    void nothingChanged_data()
    {
        QTest::addColumn<QString>("xue"); // Text2 after the click on Ann's record of class 2004
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("answered No") << u"3001"_s << false << QStringList{kQuestion};
        QTest::newRow("a number without a record in the class") << u"3003"_s << true << QStringList{kQuestion, kNoRow};
        // The key is compared as typed: the trailing blank makes it another number, so the answer
        // Yes still changes nothing.
        QTest::newRow("a number typed with a blank") << u"3001 "_s << true << QStringList{kQuestion, kNoRow};
    }

    void nothingChanged()
    {
        QFETCH(QString, xue);
        QFETCH(bool, yes);
        QFETCH(QStringList, shown);
        testing::TestDatabase db;
        addPayments(db);
        testing::ScriptedMessages messages;
        messages.answer(yes ? ui::Answer::Yes : ui::Answer::No);
        auto edit = editWindow({u"select * from Paying_Table where Grade = ?"_s, {u"2004"_s}});
        edit->control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(*edit, kAnn));
        ui::setTextOf(edit->control(u"Text2"_s), xue);
        // An amount that no record holds, so a write that should not have happened would show in
        // records().
        ui::setTextOf(edit->control(u"Text8"_s), u"9999"_s);
        testing::click(*edit, u"Command1"_s);
        QCOMPARE(messages.texts(), shown);
        QCOMPARE(records(db), (QList<QStringList>{kAnn, kBob, kAnnLi}));
        // The query listed the two records of class 2004. Three rows now mean that the grid was
        // read again without the condition, after No as well as after a key that was not found.
        QCOMPARE(edit->control<ui::Grid>(u"DataGrid1"_s)->allRows().size(), 3); // the whole table
        QCOMPARE(ui::textOf(edit->control(u"Text1"_s)), QString());
    }

    void requiredInputs_data()
    {
        QTest::addColumn<int>("blank");
        // The seven text fields; 4 and 5 are pickers and cannot be left blank. kColumns and
        // kFields share their positions, so the index gives both the row's name and its control.
        for (int field : {0, 1, 2, 3, 6, 7, 8})
            QTest::newRow(qPrintable(kColumns.at(field))) << field;
    }

    // The message names the student-file table: it is this window's own text.
    void requiredInputs()
    {
        QFETCH(int, blank);
        testing::TestDatabase db;
        addPayments(db);
        testing::ScriptedMessages messages;
        // No answer is scripted, because the refusal has to come before the question is asked.
        auto edit = editWindow({u"select * from Paying_Table"_s, {}});
        edit->control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(*edit, kAnn));
        ui::setTextOf(edit->control(kFields.at(blank)), u"  "_s);
        // Taken after the field is blanked and before the click, so the comparison shows that the
        // refusal neither empties the fields nor trims the blanks.
        const QStringList typed = fieldTexts(*edit);
        testing::click(*edit, u"Command1"_s);
        QCOMPARE(messages.only(), (ui::Message{kRequired, u"Corvane"_s}));
        QCOMPARE(fieldTexts(*edit), typed);
        QCOMPARE(records(db), (QList<QStringList>{kAnn, kBob, kAnnLi}));
    }

    // A "Users" account sees the rows and may click them, but every Laws is refused first.
    void usersMayNotChange()
    {
        testing::TestDatabase db;
        addPayments(db);
        // Takes back the flag that init() set for this test.
        Module1::AdminFlag = 0;
        testing::ScriptedMessages messages;
        auto edit = editWindow({u"select * from Paying_Table where Grade = ?"_s, {u"2004"_s}});
        const ui::Message refused{kNoAuthority, u"Tips"_s, ui::Buttons::Ok, ui::Icon::Exclamation};
        // Clicked with nothing filled in: the refusal is about authority and not about required
        // inputs, so authority is tested first.
        testing::click(*edit, u"Command1"_s);
        QCOMPARE(messages.only(), refused);
        edit->control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(*edit, kBob));
        ui::setTextOf(edit->control(u"Text8"_s), u"1"_s);
        // Forgets the first refusal; otherwise only() would find two messages after the second
        // click.
        messages.shown.clear();
        testing::click(*edit, u"Command1"_s);
        QCOMPARE(messages.only(), refused);
        // Bob's number is still in its field and the grid below still has two rows, so a refusal
        // for lack of authority skips the emptying and the new reading that follow an answered
        // question.
        QCOMPARE(ui::textOf(edit->control(u"Text2"_s)), u"3002"_s);
        QCOMPARE(edit->control<ui::Grid>(u"DataGrid1"_s)->allRows().size(), 2); // still the query's rows
        QCOMPARE(records(db), (QList<QStringList>{kAnn, kBob, kAnnLi}));
    }
};

VELMORA_TEST(FindUpdateStruJFTest)
#include "FindUpdateStruJFTest.moc"
