// The results query and edit windows: "=" only, the time query over a date column and over
// the free-text ExaminationTime, the edit window's swapped pickers and its grid, and a
// "Users" account refused by "Laws" through the main menu.

#include "ResultsFixture.h"
#include "results/Frm_FindChengJ.h"
#include "results/Frm_UpdateChengJ.h"
#include "shell/Frm_Login.h"
#include "shell/Frm_Main.h"
#include "store/Module1.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace results_test;

namespace {

const QString kLaws = u"You Determined To Laws？"_s;
// Appears after the question was answered with Yes: a number that matches no row is noticed only
// when the update is carried out.
const QString kNoRow = u"No result has this Xue; nothing was changed."_s;

// Runs the query typed into a fresh query window; the student numbers of the rows the edit
// window then shows, sorted, or the messages shown when the query was refused.
QStringList enquire(const QStringList &boxes, const QStringList &options, QStringList *messageTexts = nullptr)
{
    // Plays the user's path through both windows. The query window either refuses with a message
    // or leaves a factory for the window that follows it; calling the factory builds the edit
    // window, whose first grid column is returned.
    Frm_FindChengJ query;
    testing::type(query, boxes);
    for (const QString &option : options)
        query.control<QRadioButton>(option)->setChecked(true);
    testing::ScriptedMessages messages;
    testing::click(query, u"Command1"_s);
    // Copied before the early return, so the caller gets the refusal text as well.
    if (messageTexts)
        *messageTexts = messages.texts();
    // Empty when the query was refused. The marker returned then cannot be confused with an empty
    // list, which would mean a query that ran and found nothing.
    const ui::WindowFactory next = query.takeNext();
    if (!next)
        return {u"<refused>"_s};
    // Built without a parent, so the unique_ptr is its sole owner and destroys it on return. The
    // query itself remains in the shared module state, which editGrid() depends on.
    std::unique_ptr<ui::Window> edit = next(nullptr);
    edit->show();
    QStringList xue;
    for (const QStringList &row : edit->control<ui::Grid>(u"DataGrid1"_s)->allRows())
        xue << row.value(0);
    // Expected lists are written in ascending order, so the tests do not depend on how the query
    // orders its rows.
    xue.sort();
    return xue;
}

QStringList timeBoxes(const QString &column, const QString &from, const QString &to)
{
    // Both dates need exactly two hyphens, since the parts are taken by index. "2004-6-1" gives
    // 2004, 6 and 1, typed without leading zeros into Combo6 to Combo8; the end date fills Combo9
    // to Combo11.
    const QStringList f = from.split(u'-');
    const QStringList t = to.split(u'-');
    return {u"Combo5"_s, column, u"Combo6"_s, f[0], u"Combo7"_s, f[1], u"Combo8"_s, f[2],
            u"Combo9"_s, t[0],   u"Combo10"_s, t[1], u"Combo11"_s, t[2]};
}

// Every box of a result that "Laws" writes over the row with this student number.
QStringList changed(const QString &xue)
{
    // Apart from the student number, each value differs from what the fixture rows hold, so a
    // column that was not overwritten shows up in the comparison.
    return {u"Text1"_s, xue,        u"Text2"_s, u"Li Hua"_s,   u"Text3"_s,  u"G9"_s,         u"Text4"_s, u"Art"_s,
            u"Text6"_s, u"Friday"_s, u"Text7"_s, u"Hall 9"_s, u"Combo2"_s, u"Volunteers"_s, u"Text8"_s, u"91"_s};
}

} // namespace

// The query window passes its result on as a query that the edit window runs again, so most tests
// drive the two as a pair through enquire(). Tests of the edit window alone set Module1::LastQuery
// themselves. The last test goes through login, main menu and both dialogs to show that the flag
// set at sign-in reaches the edit window.
class FindUpdateChengJTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "Laws" writes only with this flag raised. usersAccountRefused() starts with it raised too,
    // so its sign-in has to bring it down to 0.
    void init() { Module1::AdminFlag = 1; }
    void cleanup() { Module1::AdminFlag = 0; }

    void opening()
    {
        testing::TestDatabase db;
        Frm_FindChengJ window;
        const auto items = [&](const QString &name) {
            auto *combo = window.control<QComboBox>(name);
            QStringList all;
            for (int i = 0; i < combo->count(); ++i)
                all << combo->itemText(i);
            return all;
        };
        QCOMPARE(items(u"Combo1"_s), (QStringList{u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s,
                                                  u"ExaminationTime"_s, u"TestSite"_s, u"naturecourses"_s,
                                                  u"ScoresSubjects"_s}));
        QCOMPARE(items(u"Combo4"_s), QStringList{u"="_s});
        QCOMPARE(items(u"Combo5"_s), (QStringList{u"Semester"_s, u"ExaminationTime"_s}));
        QCOMPARE(items(u"Combo9"_s).size(), 12);
        QCOMPARE(items(u"Combo9"_s).first(), u"1999"_s);
        // The day list runs to 31 whatever the month.
        QCOMPARE(items(u"Combo11"_s).last(), u"31"_s);
        // Nothing is preselected, neither in a list nor among the options, so a query cannot run
        // on defaults the user never chose.
        for (QComboBox *combo : window.findChildren<QComboBox *>())
            QCOMPARE(combo->currentText(), QString());
        for (QRadioButton *option : window.findChildren<QRadioButton *>())
            QVERIFY(!option->isChecked());
        // The two kinds of query exclude each other; so do AND and OR.
        window.control<QRadioButton>(u"Option3"_s)->setChecked(true);
        // Option1 is checked between Option3 and Option4. If all options shared one group,
        // checking Option4 would clear it; that it stays checked shows two separate groups.
        window.control<QRadioButton>(u"Option1"_s)->setChecked(true);
        window.control<QRadioButton>(u"Option4"_s)->setChecked(true);
        QVERIFY(!window.control<QRadioButton>(u"Option3"_s)->isChecked());
        QVERIFY(window.control<QRadioButton>(u"Option1"_s)->isChecked());
        QVERIFY(window.control<QRadioButton>(u"Option1"_s)->font().bold());
    }

    void category_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("messages");
        // The blanks around the operator and the value are ignored, so " = " and " 59 " find the
        // score 59 and not the 60 of row 1002.
        QTest::newRow("score equal")
            << QStringList{u"Combo1"_s, u"ScoresSubjects"_s, u"Combo2"_s, u" = "_s, u"Text1"_s, u" 59 "_s}
            << QStringList{u"Option3"_s} << QStringList{u"1001"_s} << QStringList();
        // The first condition row is left empty and no AND or OR is chosen; the second row works
        // by itself. The irregularity in Hall 2 stays out.
        QTest::newRow("second row alone, letter case ignored")
            << QStringList{u"Combo3"_s, u"TestSite"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"HALL 1"_s}
            << QStringList{u"Option3"_s} << QStringList{u"1001"_s, u"1002"_s} << QStringList();
        // Option2 joins the conditions with OR. No row has both numbers, so joining with AND would
        // find nothing.
        QTest::newRow("two conditions with OR")
            << QStringList{u"Combo1"_s, u"Xue"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"1001"_s,
                           u"Combo3"_s, u"Xue"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"2001"_s}
            << QStringList{u"Option3"_s, u"Option2"_s} << QStringList{u"1001"_s, u"2001"_s} << QStringList();
        // The operator is typed into the box, so the window has to check it and cannot rely on its
        // list. The refusal comes before any edit window exists.
        QTest::newRow("like is no operator here")
            << QStringList{u"Combo1"_s, u"tName"_s, u"Combo2"_s, u"like"_s, u"Text1"_s, u"Li"_s}
            << QStringList{u"Option3"_s} << QStringList{u"<refused>"_s} << QStringList{u"Please enterEnquiries categories！"_s};
        // Semester can be queried by time range only; typed here as a column it is treated like a
        // missing category.
        QTest::newRow("Semester is no condition column")
            << QStringList{u"Combo1"_s, u"Semester"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"2004-02-01"_s}
            << QStringList{u"Option3"_s} << QStringList{u"<refused>"_s} << QStringList{u"Please enterEnquiries categories！"_s};
        // The condition is complete, yet without Option3 or Option4 the window does not know which
        // half of the form to use.
        QTest::newRow("no kind of query chosen")
            << QStringList{u"Combo1"_s, u"Xue"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"1001"_s}
            << QStringList() << QStringList{u"<refused>"_s} << QStringList{u"Please selectEnquiriesWay！"_s};
    }

    void category()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, options);
        QFETCH(QStringList, found);
        QFETCH(QStringList, messages);
        testing::TestDatabase db;
        addResult(db, u"1001"_s, 59);
        addResult(db, u"1002"_s, 60);
        addIrregularity(db, u"2001"_s);
        QStringList shown;
        // enquire() fills shown during the call, so the found rows have to be compared first and
        // the messages after.
        QCOMPARE(enquire(boxes, options, &shown), found);
        QCOMPARE(shown, messages);
    }

    // Semester is a date column; ExaminationTime is free text, compared as a date: a text that
    // begins with yyyy-mm-dd, alone or followed by a time of day, counts as that day, and any
    // other text never lies in a range.
    void timeQuery_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        // Row 1004 has Semester 2005-01-01, one day past the end. The rows with unreadable times
        // all have 2003-01-01, so they stay out of both Semester queries.
        QTest::newRow("Semester over one year") << u"Semester"_s << u"2004-1-1"_s << u"2004-12-31"_s
                                                << QStringList{u"1001"_s, u"1002"_s, u"1003"_s};
        // Start and end are the same day and still find the row of that day, so both ends of a
        // range are inclusive.
        QTest::newRow("Semester, one day") << u"Semester"_s << u"2004-12-31"_s << u"2004-12-31"_s
                                           << QStringList{u"1003"_s};
        QTest::newRow("ExaminationTime over June") << u"ExaminationTime"_s << u"2004-6-1"_s << u"2004-6-30"_s
                                                   << QStringList{u"1001"_s, u"1002"_s, u"1003"_s};
        // Compared as plain text, "2004-06-30 16:30" sorts after "2004-06-30" and would fall out
        // of the range. Compared by day, it is still the 30th and is found.
        QTest::newRow("ExaminationTime, the last day with a time")
            << u"ExaminationTime"_s << u"2004-6-30"_s << u"2004-6-30"_s << QStringList{u"1002"_s, u"1003"_s};
        // The range is wide enough to take in any misread text, so finding just the four real
        // dates shows that the others count as no date at all.
        QTest::newRow("ExaminationTime, years typed outside the list")
            << u"ExaminationTime"_s << u"1990-1-1"_s << u"2030-12-31"_s
            << QStringList{u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s};
    }

    void timeQuery()
    {
        QFETCH(QString, column);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        testing::TestDatabase db;
        addResult(db, u"1001"_s, 50, u"2004-06-01"_s, u"2004-01-01"_s);
        addResult(db, u"1002"_s, 50, u"2004-06-30 16:30"_s, u"2004-05-11"_s);
        // Blanks around the text and a T before the time of day must not stop it from counting as
        // 30 June.
        addResult(db, u"1003"_s, 50, u" 2004-06-30T08:00:00 "_s, u"2004-12-31"_s);
        addResult(db, u"1004"_s, 50, u"2010-07-01"_s, u"2005-01-01"_s);
        // Texts that are no date in the yyyy-mm-dd form never match.
        const QStringList noDates{u"2004-6-15"_s, u"June 2004"_s, u"2004-06-31"_s, u"2004-02-30 09:00"_s,
                                  u"2453158"_s, u"now"_s, u"2004-06-15 afternoon"_s, u""_s};
        // The eight rows get the numbers 900 to 907, which no expected list contains. Several of
        // the texts look close to a date: one lacks the leading zero, two name days that do not
        // exist, and one has a word where the time should be.
        for (qsizetype i = 0; i < noDates.size(); ++i)
            addResult(db, u"90%1"_s.arg(i), 50, noDates.at(i), u"2003-01-01"_s);
        QStringList shown;
        QCOMPARE(enquire(timeBoxes(column, from, to), {u"Option4"_s}, &shown), found);
        QCOMPARE(shown, QStringList());
    }

    // The grid shows the query's columns until the first "Laws", then the list query's nine,
    // whatever the answer.
    void editGrid()
    {
        testing::TestDatabase db;
        addResult(db, u"1002"_s, 70);
        addIrregularity(db, u"1001"_s);
        // Called for its side effect as well: it leaves the query in the shared state, and the
        // edit window built next shows that query's single row.
        const QStringList found = enquire({u"Combo1"_s, u"Xue"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"1002"_s},
                                          {u"Option3"_s});
        QCOMPARE(found, QStringList{u"1002"_s});
        Frm_UpdateChengJ edit;
        edit.show();
        auto *grid = edit.control<ui::Grid>(u"DataGrid1"_s);
        // The query selects whole rows, so TypeDiscipline and Remarks come along with the nine
        // list columns.
        QCOMPARE(grid->columns().size(), 11);
        QCOMPARE(grid->allRows().size(), 1);
        testing::type(edit, changed(u"1002"_s));
        testing::ScriptedMessages messages;
        // Answering No still switches the grid to the list query, which explains the second row
        // below, while the stored name stays Li Ming.
        messages.answer(ui::Answer::No);
        testing::click(edit, u"Command1"_s);
        QCOMPARE(messages.texts(), QStringList{kLaws});
        QCOMPARE(grid->columns(), kResultColumns);
        QCOMPARE(grid->allRows().size(), 2);
        QCOMPARE(grid->allRows().first().first(), u"1001"_s);
        QCOMPARE(db.rows(u"select tName from Results_Table where Xue = '1002'"_s), (QList<QStringList>{{u"Li Ming"_s}}));
    }

    // "Laws" overwrites the eight columns of the row whose Xue was typed as stored; an
    // irregularity keeps its type and remarks. Semester comes from DTPicker2, and only when it
    // was changed; DTPicker1 has no column.
    void laws_data()
    {
        QTest::addColumn<QString>("xue");
        QTest::addColumn<QDate>("picker1");
        QTest::addColumn<QDate>("picker2");
        QTest::addColumn<QStringList>("after"); // the row of 1001 afterwards
        QTest::addColumn<QStringList>("messages");
        // A whole row in table order, 11 values: index 4 is Semester, and the last two are the
        // irregularity's own columns.
        const QStringList before{u"1001"_s, u"Wang Fang"_s, u"G2"_s, u"Physics"_s, u"2004-02-01"_s, u"July"_s,
                                 u"Hall 2"_s, {}, {}, u"Cribbing"_s, u"warned"_s};
        const QStringList written{u"1001"_s, u"Li Hua"_s, u"G9"_s, u"Art"_s, u"2008-09-01"_s, u"Friday"_s,
                                  u"Hall 9"_s, u"Volunteers"_s, u"91"_s, u"Cribbing"_s, u"warned"_s};
        QStringList semesterKept = written;
        semesterKept[4] = u"2004-02-01"_s;
        // An invalid QDate stands for a picker that is left untouched, so each row changes one
        // picker at most.
        QTest::newRow("Semester from DTPicker2") << u"1001"_s << QDate() << QDate(2008, 9, 1) << written
                                                 << QStringList{kLaws};
        QTest::newRow("DTPicker1 changes no column") << u"1001"_s << QDate(2008, 9, 1) << QDate() << semesterKept
                                                     << QStringList{kLaws};
        // The blank makes it another number, as in the entry window. The question is still asked,
        // then the update matches nothing and row 1001 keeps all its old values.
        QTest::newRow("leading blank names no row") << u" 1001"_s << QDate() << QDate(2008, 9, 1) << before
                                                    << QStringList{kLaws, kNoRow};
    }

    void laws()
    {
        QFETCH(QString, xue);
        QFETCH(QDate, picker1);
        QFETCH(QDate, picker2);
        QFETCH(QStringList, after);
        QFETCH(QStringList, messages);
        testing::TestDatabase db;
        addIrregularity(db, u"1001"_s);
        addResult(db, u"1002"_s, 70);
        // A snapshot of the neighbouring row, since an update with too wide a condition would
        // still give 1001 the expected values.
        const QList<QStringList> other = db.rows(u"select * from Results_Table where Xue = '1002'"_s);
        Module1::LastQuery = {u"select * from Results_Table"_s, {}};
        Frm_UpdateChengJ edit;
        edit.show();
        if (picker1.isValid())
            edit.control<ui::DatePicker>(u"DTPicker1"_s)->setDate(picker1);
        if (picker2.isValid())
            edit.control<ui::DatePicker>(u"DTPicker2"_s)->setDate(picker2);
        testing::type(edit, changed(xue));
        testing::ScriptedMessages shown;
        shown.answer(ui::Answer::Yes);
        testing::click(edit, u"Command1"_s);
        QCOMPARE(shown.texts(), messages);
        QCOMPARE(db.rows(u"select * from Results_Table where Xue = '1001'"_s), QList<QStringList>{after});
        QCOMPARE(db.rows(u"select * from Results_Table where Xue = '1002'"_s), other);
        // The boxes are emptied after a Yes, even when no row had the typed number.
        QCOMPARE(texts(edit, {u"Text1"_s, u"Combo2"_s, u"Text8"_s}), QStringList(3));
    }

    // A "Users" account signs in, opens the query from the menu, finds the rows, and is
    // refused by "Laws" whatever the boxes hold; nothing is written.
    void usersAccountRefused()
    {
        testing::TestDatabase db;
        db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
        addResult(db, u"1001"_s, 59);
        const QList<QStringList> before = db.rows(u"select * from Results_Table"_s);
        testing::ScriptedMessages messages;
        {
            Frm_Login login;
            login.show();
            testing::type(login, {u"Text1"_s, u"clerk"_s, u"Text2"_s, u"secret"_s, u"Combo1"_s, u"Users"_s});
            testing::click(login, u"Command1"_s);
        }
        // init() had set the flag to 1, so the 0 comes from this sign-in. The cast gives both
        // sides the same type, which QCOMPARE requires.
        QCOMPARE(Module1::AdminFlag, qint16(0));
        Frm_Main *main = nullptr;
        // The login window opens the main window by itself and hands out no pointer, so it is
        // looked up among the top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<Frm_Main *>(widget))
                main = window;
        }
        QVERIFY(main);
        // A value no grid can report, so the later check also fails if the edit window never
        // opened.
        int gridRows = -1;
        // Runs for each dialog as it opens and plays the user there. Clicking Command1 in the
        // query window leads on to the edit window, which brings the callback round again with the
        // other branch. The recorder has to exist before the menu command is triggered.
        testing::ModalRecorder windows([&](QDialog &dialog) {
            auto &window = static_cast<ui::Window &>(dialog);
            if (window.objectName() == u"Frm_FindChengJ") {
                testing::type(window, {u"Combo1"_s, u"Xue"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"1001"_s});
                window.control<QRadioButton>(u"Option3"_s)->setChecked(true);
                testing::click(window, u"Command1"_s);
            } else if (window.objectName() == u"Frm_UpdateChengJ") {
                window.show();
                gridRows = window.control<ui::Grid>(u"DataGrid1"_s)->rowCount();
                // Even with empty boxes the answer is the authority message and not the one about
                // missing content, so the account is checked before the input.
                testing::click(window, u"Command1"_s); // every box empty
                testing::type(window, changed(u"1001"_s));
                testing::click(window, u"Command1"_s);
            }
        });
        // A "Users" account may search but not add: the menu blocks entry outright, whereas the
        // edit window opens and refuses only when "Laws" is pressed.
        QVERIFY(main->command(u"Mun_FindChengJ"_s)->isEnabled());
        QVERIFY(!main->command(u"Mun_AddChengJ"_s)->isEnabled());
        // Returns only after the dialogs have closed, so everything recorded in the callback is
        // complete for the checks below.
        main->command(u"Mun_FindChengJ"_s)->trigger();
        QCOMPARE(windows.opened, (QStringList{u"Frm_FindChengJ"_s, u"Frm_UpdateChengJ"_s}));
        QCOMPARE(gridRows, 1);
        QCOMPARE(messages.texts(), (QStringList{u"Sorry，You Without this authority！"_s,
                                                u"Sorry，You Without this authority！"_s}));
        QCOMPARE(messages.shown.first().title, u"Tips"_s);
        QCOMPARE(messages.shown.first().icon, ui::Icon::Exclamation);
        QCOMPARE(db.rows(u"select * from Results_Table"_s), before);
        // The main window outlives the login window that opened it, and the test destroys it here
        // while the database still exists.
        delete main;
    }
};

VELMORA_TEST(FindUpdateChengJTest)
#include "FindUpdateChengJTest.moc"
