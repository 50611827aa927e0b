// A window table that names a control, column or key that does not exist is caught when the
// window is built, not when "Increase" quietly stores nothing.

#include "kinds/StudentKind.h"
#include "kinds/ClassKind.h"
#include "forms/EditForm.h"
#include "forms/EntryForm.h"
#include "forms/QueryForm.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

// Builds entry, edit and query windows from declarative tables and checks the problems that each
// window reports about its own table. A sound entry table is the base; each fault spoils a fresh
// copy of it in one place, and the window's joined problem texts must then contain the wrong name.
// The control list below serves the entry, edit and query tables alike, so adding or renaming a
// control can change what all of them report. The fatal setting is off while the tests run,
// because a window with a faulty table must still come into being to be asked for its problems.
const QList<ui::ControlDef> kEntryControls{
    {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {120, 120, 1500, 375}},
    {.name = u"Text2"_s, .kind = Kind::TextBox, .box = {1800, 120, 1500, 375}},
    {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {3480, 120, 1500, 375}},
    {.name = u"DataGrid1"_s, .kind = Kind::Grid, .box = {120, 1100, 5700, 2800}},
    {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {1200, 4200, 1215, 495}},
    {.name = u"Command2"_s, .kind = Kind::Button, .caption = u"Remove"_s, .box = {2600, 4200, 1215, 495}},
    {.name = u"Command3"_s, .kind = Kind::Button, .caption = u"Exit"_s, .box = {4000, 4200, 1215, 495}},
};

// Returns a new table on each call, so a test may spoil its own without touching the next one. The
// order of the fields matters: the faults reach Text2 as fields[1] and Combo1 as fields[2].
forms::EntryTable entryTable()
{
    return {
        .className = u"Frm_Checked"_s,
        .caption = u"Checked"_s,
        .size = {6000, 5000},
        .controls = kEntryControls,
        .kind = &students::recordKind(),
        .fields = {{u"Text1"_s, u"Xue"_s, true}, {u"Text2"_s, u"tName"_s, true}, {u"Combo1"_s, u"Gender"_s}},
        .gridQuery = store::Select{.table = u"Student_records"_s},
        .gridCopy = {{u"Text1"_s, u"Xue"_s}},
    };
}

// Gives the entry window a constructor that needs only a table; without a parent, the window can
// live on the test's stack and end with its scope.
struct Checked : forms::EntryForm {
    explicit Checked(const forms::EntryTable &table) : forms::EntryForm(table, nullptr) {}
};

} // namespace

class TableCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The setting is static, so this one call covers the windows of every test below; Qt Test runs
    // it once, before the first of them.
    void initTestCase() { ui::Window::setTableProblemsFatal(false); }
    void cleanupTestCase() { ui::Window::setTableProblemsFatal(true); }

    // The number selects a case in the switch of the test; 0 matches none and leaves the table
    // sound.
    void entryTableNames_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("named"); // what the problem must name; empty: no problem
        QTest::newRow("sound") << 0 << QString();
        QTest::newRow("misspelt field control") << 1 << u"Txet2"_s;
        QTest::newRow("column of another table") << 2 << u"Counsellors"_s;
        QTest::newRow("key column without a field") << 3 << u"tName"_s;
        QTest::newRow("grid copy into no control") << 4 << u"Text9"_s;
        QTest::newRow("grid copy of no column") << 5 << u"Xeu"_s;
        QTest::newRow("emptied control that is not there") << 6 << u"Combo7"_s;
    }

    void entryTableNames()
    {
        QFETCH(int, fault);
        QFETCH(QString, named);
        forms::EntryTable table = entryTable();
        // Each case breaks one thing. Case 1 turns fields[1] from Text2 into Txet2, which no
        // control is called, so a problem must say Txet2. Cases 4 and 5 each pair one good name
        // with one bad one, so that only the bad half can be the cause.
        switch (fault) {
        case 1: table.fields[1].control = u"Txet2"_s; break;
        case 2: table.fields[2].column = u"Counsellors"_s; break;
        case 3: table.fields.removeAt(1); break;
        case 4: table.gridCopy << forms::GridCopy{u"Text9"_s, u"Xue"_s}; break;
        case 5: table.gridCopy << forms::GridCopy{u"Text2"_s, u"Xeu"_s}; break;
        case 6: table.emptiedAfterRequired = {u"Combo7"_s}; break;
        }
        // Made before the window and so destroyed after it: the database is there for the window's
        // whole life.
        testing::TestDatabase db;
        Checked window(table);
        const QString problems = window.tableProblems().join(u"; "_s);
        // A sound table must give no problem at all, while a faulty one may give several, as long
        // as one of them contains the name.
        if (named.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
        else
            QVERIFY2(problems.contains(named), qPrintable(problems));
    }

    // A combo box bound to a column with fixed choices offers them; its own entries win.
    void comboBoxesOfferTheKindsChoices()
    {
        testing::TestDatabase db;
        forms::EntryTable table = entryTable();
        Checked offered(table);
        auto *combo = offered.control<QComboBox>(u"Combo1"_s);
        // The table gives Combo1 no items, so these two come from the choices of the Gender
        // column; index -1 means that none is chosen beforehand.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), u"F"_s);
        QCOMPARE(combo->currentIndex(), -1);
        // Three items of its own must give a count of 3, not 5: they replace the column's choices
        // and are not added to them.
        table.controls[2].items = {u"female"_s, u"male"_s, u"other"_s};
        Checked own(table);
        QCOMPARE(own.control<QComboBox>(u"Combo1"_s)->count(), 3);
    }

    void editAndQueryTables()
    {
        testing::TestDatabase db;
        // Two faults in one table: tName is written although it belongs to the key, and Tel is
        // written although no field supplies it.
        const forms::EditTable edit{
            .className = u"Frm_CheckedEdit"_s,
            .caption = u"Checked"_s,
            .size = {6000, 5000},
            .controls = kEntryControls,
            .kind = &students::recordKind(),
            .fields = {{u"Text1"_s, u"Xue"_s, true}, {u"Text2"_s, u"tName"_s, true}},
            .written = {{u"tName"_s}, {u"Tel"_s}},
            .listQuery = store::Select{.table = u"Student_records"_s},
        };
        struct Edit : forms::EditForm {
            explicit Edit(const forms::EditTable &t) : forms::EditForm(t, nullptr) {}
        } editWindow(edit);
        const QString editProblems = editWindow.tableProblems().join(u"; "_s);
        QVERIFY2(editProblems.contains(u"key column tName is among the written"_s), qPrintable(editProblems));
        QVERIFY2(editProblems.contains(u"written column Tel is none of the fields"_s), qPrintable(editProblems));

        // Grade is a column of the class kind and Gradee is not; neither option button is among
        // the shared controls.
        const forms::QueryTable query{
            .className = u"Frm_CheckedQuery"_s,
            .caption = u"Checked"_s,
            .size = {6000, 5000},
            .controls = kEntryControls,
            .kind = &classes::recordKind(),
            .columns = {u"Grade"_s, u"Gradee"_s},
            .andButton = u"Option1"_s,
            .orButton = u"Option2"_s,
        };
        struct Query : forms::QueryForm {
            explicit Query(const forms::QueryTable &t) : forms::QueryForm(t, nullptr) {}
        } queryWindow(query);
        const QString queryProblems = queryWindow.tableProblems().join(u"; "_s);
        // Combo3 appears nowhere in the table above: the query window looks for that control of
        // its own accord, and the shared list ends at Combo1.
        for (const QString &named : {u"Gradee"_s, u"Option1"_s, u"Combo3"_s})
            QVERIFY2(queryProblems.contains(named), qPrintable(queryProblems));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class.
VELMORA_TEST(TableCheckTest)
#include "TableCheckTest.moc"
