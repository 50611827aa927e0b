// The edit-window family, through the class edit window.

#include "kinds/PaymentKind.h"
#include "classes/Frm_FindClass.h"
#include "classes/Frm_UpdateClass.h"
#include "forms/EditForm.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace {

// Expected when Command1 is pressed while any of the first four fields is blank. The fifth,
// Remarks, may be empty.
const QString kRequired = u"Please fill out to LawsClassThe content of information！"_s;
const QString kNoClass = u"No class has this Grade and Professional; nothing was changed."_s;
// Compared as a whole, so title, buttons, icon and answer must match as well as the text.
const ui::Message kQuestion{u"You Determined To Laws？"_s, u"Tips"_s, ui::Buttons::YesNo, ui::Icon::None, ui::Answer::Yes};

// Three classes; two share a Grade. The query selects the class of Maths only.
void addClasses(testing::TestDatabase &db)
{
    // C2 is inserted first on purpose of no order: classes() returns C1/Computing, C1/Physics,
    // C2/Maths whatever the insertion order.
    db.exec(u"insert into Class_Table values ('C2', 'Maths', '30', 'Zhao', 'old remarks'), "
            "('C1', 'Computing', '28', 'Wang', ' '), ('C1', 'Physics', '25', 'Li', 'lab')"_s);
    // LastQuery is global state that the window reads for its first rows, so it must be set before
    // the window is made. The bound value is lower-case "maths" while the row holds "Maths"; the
    // match relies on the database ignoring letter case.
    Module1::LastQuery = {u"select * from Class_Table where Professional = ?"_s, {u"maths"_s}};
}

QList<QStringList> classes(testing::TestDatabase &db)
{
    // Sorting by both key columns fixes the order of the two C1 rows, so lists taken before and
    // after a press can be compared position by position.
    return db.rows(u"select * from Class_Table order by Grade, Professional"_s);
}

// Fills the boxes from Text1 onwards. A shorter list leaves the later boxes as they are, so four
// texts leave Remarks alone; a list may hold at most five, the size of the array.
void type(ui::Window &window, const QStringList &texts)
{
    const QString boxes[] = {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s};
    for (qsizetype i = 0; i < texts.size(); ++i)
        ui::setTextOf(window.control(boxes[i]), texts.at(i));
}

// Reads the boxes in the order type() fills them, so a full list of five typed texts can be
// compared directly with the result.
QStringList fieldTexts(ui::Window &window)
{
    QStringList texts;
    for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s})
        texts << ui::textOf(window.control(box));
    return texts;
}

const QStringList kEmptyFields{QString(), QString(), QString(), QString(), QString()};

void pressLaws(ui::Window &window) { testing::click(window, u"Command1"_s); }

QList<QStringList> gridRows(ui::Window &window) { return window.control<ui::Grid>(u"DataGrid1"_s)->allRows(); }

// The rows of the list query "select * from Class_Table order by Grade" as the grid shows them.
QList<QStringList> listed(testing::TestDatabase &db)
{
    // Ordering by Grade alone does not say which C1 row comes first. Expectations for the reloaded
    // grid therefore run this same query instead of using classes(), whose order may differ.
    return db.rows(u"select * from Class_Table order by Grade"_s);
}

// A member of the family whose grid click copies the row into the fields (not the date).
const forms::EditTable kPayingLike{
    .className = u"Frm_PayingLike"_s,
    .caption = u"Paying"_s,
    .size = {6000, 5000},
    .controls = {
        {.name = u"Text1"_s, .kind = ui::Kind::TextBox, .box = {120, 120, 1500, 375}},
        {.name = u"Text2"_s, .kind = ui::Kind::TextBox, .box = {1800, 120, 1500, 375}},
        {.name = u"DTPicker1"_s, .kind = ui::Kind::DatePicker, .box = {3480, 120, 1500, 375}},
        {.name = u"Text7"_s, .kind = ui::Kind::TextBox, .box = {120, 600, 1500, 375}},
        {.name = u"DataGrid1"_s, .kind = ui::Kind::Grid, .box = {120, 1100, 5700, 2800}},
        {.name = u"Command1"_s, .kind = ui::Kind::Button, .caption = u"Laws"_s, .box = {1200, 4200, 1215, 495}},
        {.name = u"Command3"_s, .kind = ui::Kind::Button, .caption = u"Back"_s, .box = {2600, 4200, 1215, 495}},
        {.name = u"Command2"_s, .kind = ui::Kind::Button, .caption = u"Exit"_s, .box = {4000, 4200, 1215, 495}},
    },
    .kind = &payments::recordKind(),
    .fields = {{u"Text1"_s, u"Grade"_s, true},
               {u"Text2"_s, u"Xue"_s, true},
               {u"DTPicker1"_s, u"Semester"_s},
               {u"Text7"_s, u"SemesterCost"_s}},
    .written = {{u"Semester"_s}, {u"SemesterCost"_s}},
    .gridCopy = {{u"Text1"_s, u"Grade"_s}, {u"Text2"_s, u"Xue"_s}, {u"Text7"_s, u"SemesterCost"_s}},
    .listQuery = store::Select{.table = u"Paying_Table"_s},
    .requiredMessage = u"required"_s,
};

// The description is a constant of this file, so it outlives each window built from it.
struct PayingLike : forms::EditForm {
    PayingLike()
        : forms::EditForm(kPayingLike, nullptr)
    {
    }
};

} // namespace

// Each test makes its own database before its window, so the window is destroyed first and never
// outlives the tables it reads. A slot ending in _data supplies the rows for the test of the same
// name.
class EditFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row. Tests therefore start with the right to change
    // records, and a test of refusal must clear the flag itself.
    void init() { Module1::AdminFlag = 1; }
    // Runs even when a comparison fails and leaves the test early, so the global flag does not
    // leak into later tests.
    void cleanup() { Module1::AdminFlag = 0; }

    // Follows the grid through its two states: the rows of LastQuery at opening, then the whole
    // table once the question has been answered.
    void showsTheQueryRowsOnce()
    {
        testing::TestDatabase db;
        addClasses(db);
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        // The query's row fills the grid only; the fields stay empty.
        QCOMPARE(fieldTexts(window), kEmptyFields);
        window.show();
        const QList<QStringList> queryRows{{u"C2"_s, u"Maths"_s, u"30"_s, u"Zhao"_s, u"old remarks"_s}};
        QCOMPARE(gridRows(window), queryRows);
        QCOMPARE(window.control<ui::Grid>(u"DataGrid1"_s)->columns(),
                 (QStringList{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s}));

        // A message box does not bring the query's rows back, nor does showing the window again.
        pressLaws(window);
        QCOMPARE(messages.only().text, kRequired);
        QCOMPARE(gridRows(window), queryRows);
        // Only four texts are given, so Remarks stays empty, which the required-field check
        // accepts.
        type(window, {u"C1"_s, u"Physics"_s, u"26"_s, u"Li"_s});
        // The answer is scripted before the press because the question is asked and answered
        // during the click.
        messages.answer(ui::Answer::No);
        pressLaws(window);
        // Answering No writes nothing but still reloads the grid, which goes from the one Maths
        // row to all three classes.
        QCOMPARE(gridRows(window), listed(db));
        window.hide();
        window.show();
        // Waiting for exposure lets the pending show events run, so a reload triggered by showing
        // would be visible in the next comparison.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(gridRows(window), listed(db));
    }

    void noRowsGiveAnEmptyGridWithHeadings()
    {
        testing::TestDatabase db;
        addClasses(db);
        Module1::LastQuery = {u"select * from Class_Table where Grade = ?"_s, {u"nobody"_s}};
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        window.show();
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->rowCount(), 0);
        // The headings come from the query's columns, not from its rows, so all five are present
        // with no row found.
        QCOMPARE(grid->columns().size(), 5);
        QCOMPARE(messages.texts(), QStringList());
    }

    void refusedQueryIsReported()
    {
        testing::TestDatabase db;
        Module1::LastQuery = {u"select * from No_Such_Table"_s, {}};
        // Must exist before the window, because the failed query is reported while the window
        // opens, with no button pressed.
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        window.show();
        QCOMPARE(messages.shown.size(), 1);
        // Only the table name is looked for, since the rest of the reason is the database's own
        // wording.
        QVERIFY(messages.only().text.contains(u"No_Such_Table"_s));
        QCOMPARE(messages.only().icon, ui::Icon::Exclamation);
    }

    // A user without the right is refused before anything else is looked at.
    void withoutAuthority_data()
    {
        QTest::addColumn<QStringList>("typed");
        // Empty fields would otherwise bring the required-field message, so this row shows that
        // the right is tested first.
        QTest::newRow("every field empty") << kEmptyFields;
        // This change names a stored class and would be written if the user had the right.
        QTest::newRow("a complete change") << QStringList{u"C2"_s, u"Maths"_s, u"99"_s, u"X"_s, u"new"_s};
    }

    void withoutAuthority()
    {
        QFETCH(QStringList, typed);
        testing::TestDatabase db;
        addClasses(db);
        const auto before = classes(db);
        Module1::AdminFlag = 0;
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        window.show();
        type(window, typed);
        pressLaws(window);
        QCOMPARE(messages.only(), (ui::Message{u"Sorry，You Without this authority！"_s, u"Tips"_s, ui::Buttons::Ok,
                                                ui::Icon::Exclamation}));
        QCOMPARE(classes(db), before);
        QCOMPARE(fieldTexts(window), typed);
        // Still the single Maths row: a refusal does not reload the grid with the whole table.
        QCOMPARE(gridRows(window).size(), 1);
    }

    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("typed");
        // Two blanks count as not filled in, just like an empty text. No row here leaves Remarks
        // out, because that field is optional.
        QTest::newRow("Grade blank") << QStringList{u"  "_s, u"Maths"_s, u"31"_s, u"Zhao"_s, u"r"_s};
        QTest::newRow("Professional empty") << QStringList{u"C2"_s, u""_s, u"31"_s, u"Zhao"_s, u"r"_s};
        QTest::newRow("PeopleNumber blank") << QStringList{u"C2"_s, u"Maths"_s, u" "_s, u"Zhao"_s, u"r"_s};
        QTest::newRow("Counsellors empty") << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u""_s, u"r"_s};
    }

    void requiredFields()
    {
        QFETCH(QStringList, typed);
        testing::TestDatabase db;
        addClasses(db);
        const auto before = classes(db);
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        window.show();
        type(window, typed);
        pressLaws(window);
        // Being the only message, it also proves that the question is not asked when a required
        // field is missing.
        QCOMPARE(messages.only(), (ui::Message{kRequired, u"Corvane"_s}));
        QCOMPARE(classes(db), before);
        QCOMPARE(fieldTexts(window), typed);
    }

    // Every answer to the question, and every key typed: what is written, what is said, and
    // that the grid then lists the whole table and the fields are emptied.
    void laws_data()
    {
        // The first two texts of "after" also tell laws() which stored row to expect changed, so
        // they must be spelled as stored, not as typed.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after"); // the row C2/Maths afterwards (or C1/Physics)
        QTest::addColumn<QString>("told");      // a message after the question

        const int yes = int(ui::Answer::Yes), no = int(ui::Answer::No);
        QTest::newRow("yes: written")
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new remarks"_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new remarks"_s} << QString();
        // The typed key only finds the row. The stored spelling C2/Maths survives, because the key
        // columns are not written.
        QTest::newRow("yes: key ignores letter case")
            << QStringList{u"c2"_s, u"MATHS"_s, u"31"_s, u"Qian"_s, u"new"_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new"_s} << QString();
        QTest::newRow("yes: empty remarks keep the stored ones")
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u""_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"old remarks"_s} << QString();
        QTest::newRow("yes: blank remarks are not empty")
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u" "_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u" "_s} << QString();
        // The quotes, the semicolon and the dashes must come back unchanged, which fails if values
        // are pasted into the SQL text. The blanks around 31 are kept too.
        QTest::newRow("yes: values as typed")
            << QStringList{u"C2"_s, u"Maths"_s, u" 31 "_s, u"O'Neil; --"_s, u"a'b"_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u" 31 "_s, u"O'Neil; --"_s, u"a'b"_s} << QString();
        QTest::newRow("no: nothing written")
            << QStringList{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new"_s} << no
            << QStringList{u"C2"_s, u"Maths"_s, u"30"_s, u"Zhao"_s, u"old remarks"_s} << QString();
        // The key is compared without trimming, unlike the duplicate test of the class entry
        // window, where surrounding blanks are ignored.
        QTest::newRow("yes: key with a trailing blank names no class")
            << QStringList{u"C2 "_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new"_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"30"_s, u"Zhao"_s, u"old remarks"_s} << kNoClass;
        // C2 and Physics both occur in the table but in different rows, so the key matches only
        // when both columns agree in one row.
        QTest::newRow("yes: a key no class has")
            << QStringList{u"C2"_s, u"Physics"_s, u"31"_s, u"Qian"_s, u"new"_s} << yes
            << QStringList{u"C2"_s, u"Maths"_s, u"30"_s, u"Zhao"_s, u"old remarks"_s} << kNoClass;
        // Were the row chosen by Grade alone, C1/Computing would change as well. The empty remarks
        // leave "lab" in place.
        QTest::newRow("yes: of two classes of one Grade only the one named")
            << QStringList{u"C1"_s, u"Physics"_s, u"26"_s, u"Sun"_s, u""_s} << yes
            << QStringList{u"C1"_s, u"Physics"_s, u"26"_s, u"Sun"_s, u"lab"_s} << QString();
    }

    void laws()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        QFETCH(QString, told);
        testing::TestDatabase db;
        addClasses(db);
        auto before = classes(db);
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer(answer));
        Frm_UpdateClass window;
        window.show();
        type(window, typed);
        pressLaws(window);

        // value(0) gives a default message when none was shown, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(messages.shown.value(0), kQuestion);
        // A successful write is silent: after the question, nothing more may be shown unless the
        // row expects a message.
        QCOMPARE(messages.texts().mid(1), told.isEmpty() ? QStringList() : QStringList{told});
        // Only the named row may change, and never its key.
        for (QStringList &row : before) {
            // Turns the earlier rows into the expected ones. For C1/Physics only that row becomes
            // 26, Sun, lab; for No or an unknown key, "after" equals the stored row and the list
            // stays as it was.
            if (row.at(0) == after.at(0) && row.at(1) == after.at(1))
                row = after;
        }
        QCOMPARE(classes(db), before);
        QCOMPARE(gridRows(window), listed(db));
        // The fields are emptied even after No or an unknown key; they keep their texts only when
        // a press is refused or fails.
        QCOMPARE(fieldTexts(window), kEmptyFields);
    }

    // Two rows whose keys differ in letter case only (kept by a file made before its keys were
    // unique) both match the typed key: neither is changed, the user is told how many hold it,
    // and the fields keep what was typed.
    void twinKeysAreNotChanged()
    {
        testing::TestDatabase db;
        // The unique index has to go first, or the insert of 'c2', 'MATHS' below would be refused
        // as a second C2/Maths.
        db.exec(u"DROP INDEX Class_keyUnique"_s);
        addClasses(db);
        db.exec(u"insert into Class_Table values ('c2', 'MATHS', '29', 'Sun', ' ')"_s);
        const auto before = classes(db);
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_UpdateClass window;
        window.show();
        const QStringList typed{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new"_s};
        type(window, typed);
        pressLaws(window);
        const ui::Message told{forms::EditForm::kSeveralChanged.arg(2), u"Corvane"_s};
        QCOMPARE(messages.shown, (QList<ui::Message>{kQuestion, told}));
        // The expected message above is built from the form's own constant, so this checks the
        // wording and the placing of the count separately.
        QVERIFY(told.text.startsWith(u"2 records hold this key, so nothing was changed."_s));
        QCOMPARE(classes(db), before);
        QCOMPARE(fieldTexts(window), typed);
    }

    // A write the database refuses is reported with its reason; nothing typed is lost and no
    // other message follows.
    void refusedWrite()
    {
        testing::TestDatabase db;
        addClasses(db);
        // Makes updates of this table fail with the given reason; the inserts above have already
        // been done.
        db.refuse(u"update"_s, u"Class_Table"_s, u"locked by the office"_s);
        testing::ScriptedMessages messages;
        Frm_UpdateClass window;
        window.show();
        const QStringList typed{u"C2"_s, u"Maths"_s, u"31"_s, u"Qian"_s, u"new"_s};
        type(window, typed);
        pressLaws(window);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.at(0), kQuestion);
        QVERIFY(messages.shown.at(1).text.contains(u"locked by the office"_s));
        QCOMPARE(fieldTexts(window), typed);
        // The grid still shows the query's one row, since a failed write does not reload it.
        QCOMPARE(gridRows(window).size(), 1);
        QCOMPARE(db.rows(u"select PeopleNumber from Class_Table where Grade = 'C2'"_s).value(0).value(0), u"30"_s);
    }

    // Where the window names columns to copy, a click copies them (a missing value gives an
    // empty field) and leaves the date picker; "Laws" then writes into the clicked row.
    void gridClickCopies()
    {
        testing::TestDatabase db;
        // Both rows share Grade and Semester, so Xue alone tells them apart. The null cost of S2
        // is the missing value for the click.
        db.exec(u"insert into Paying_Table (Grade, Xue, tName, Semester, SemesterCost) values "
                "('G1', 'S1', 'Li', '2003-09-01', '1200'), ('G1', 'S2', 'Wu', '2003-09-01', null)"_s);
        Module1::LastQuery = {u"select * from Paying_Table order by Xue"_s, {}};
        PayingLike window;
        window.show();
        // Differs from the stored 2003-09-01, so a click that copied the date would be noticed.
        window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate({2005, 3, 1});
        // Leftover text that the null cost of S2 must clear; without it, an untouched field would
        // look the same as an emptied one.
        ui::setTextOf(window.control(u"Text7"_s), u"typed"_s);
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        // Rows count from 0 and the query sorts by Xue, so row 1 is S2.
        grid->clickRow(1);
        const auto texts = [&] {
            QStringList all;
            for (const QString &name : {u"Text1"_s, u"Text2"_s, u"Text7"_s, u"DTPicker1"_s})
                all << ui::textOf(window.control(name));
            return all;
        };
        QCOMPARE(texts(), (QStringList{u"G1"_s, u"S2"_s, QString(), u"2005-03-01"_s}));
        grid->clickRow(0);
        QCOMPARE(texts(), (QStringList{u"G1"_s, u"S1"_s, u"1200"_s, u"2005-03-01"_s}));

        ui::setTextOf(window.control(u"Text7"_s), u"1300"_s);
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        pressLaws(window);
        QCOMPARE(messages.texts(), QStringList{u"You Determined To Laws？"_s});
        // S1 takes both the typed cost and the picker's date, so its Semester moves from
        // 2003-09-01 to 2005-03-01 although the click never copied it. S2 stays as inserted.
        QCOMPARE(db.rows(u"select Xue, Semester, SemesterCost from Paying_Table order by Xue"_s),
                 (QList<QStringList>{{u"S1"_s, u"2005-03-01"_s, u"1300"_s}, {u"S2"_s, u"2003-09-01"_s, QString()}}));
    }

    void backAndExit()
    {
        testing::TestDatabase db;
        addClasses(db);
        testing::ScriptedMessages messages;
        {
            Frm_UpdateClass window;
            window.control<QPushButton>(u"Command3"_s)->click();
            // Back does not open the next window itself: it leaves a factory, which the caller
            // takes and runs to make the window.
            const ui::WindowFactory next = window.takeNext();
            QVERIFY(next);
            QCOMPARE(next(nullptr)->objectName(), u"Frm_FindClass"_s);
        }
        {
            Frm_UpdateClass window;
            window.control<QPushButton>(u"Command2"_s)->click();
            // Exit leaves an empty factory, which tells the caller that no window follows.
            QVERIFY(!window.takeNext());
            QCOMPARE(window.result(), int(QDialog::Rejected));
        }
        QCOMPARE(messages.texts(), QStringList());
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, so its generated code must be compiled here.
VELMORA_TEST(EditFormTest)
#include "EditFormTest.moc"
