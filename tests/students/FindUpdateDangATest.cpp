// What the student-file query and edit windows have of their own.

#include "store/Module1.h"
#include "students/Frm_FindDangA.h"
#include "students/Frm_UpdateDangA.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how the query window hands its result to the edit window, and how the edit window writes
// one student file back. The writing tests insert three sample files, set Module1::LastQuery,
// build the window, type into it and press Command1, then compare table contents. LastQuery is
// global and has to be set before the window is constructed. The column names, sample rows and
// kFields share one order of fourteen positions, so index 5 is the birth date and 12 the admission
// date in all of them.
const QStringList kColumns{u"Xue"_s,    u"tName"_s,  u"Grade"_s,  u"Professional"_s, u"Gender"_s,
                           u"DateBirth"_s, u"National"_s, u"Origin"_s, u"PoliticalLandscape"_s,
                           u"HomeAddress"_s, u"PostalCode"_s, u"Tel"_s, u"AdmissionTime"_s, u"Remarks"_s};

// Two files share the student number 1001.
const QStringList kLi{u"1001"_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"M"_s, u"1990-03-07"_s, u"Han"_s,
                      u"Hebei"_s, u"Members"_s, u"1 Long Road"_s, u"050000"_s, u"111"_s, u"2008-09-01"_s,
                      u"good"_s};
// A write that matched on Xue alone would change this row along with Li Ming's. The birth date
// lies exactly on the upper end of the range used in birthDateRange.
const QStringList kWang{u"1001"_s, u"Wang Fang"_s, u"G2"_s, u"Physics"_s, u"F"_s, u"1991-05-05"_s, u"Han"_s,
                        u"Hunan"_s, u"Nothing"_s, u"2 River Street"_s, u"410000"_s, u"222"_s, u"2009-09-01"_s,
                        u" "_s};
// Born one day before that range starts, so this file must be left out of its result.
const QStringList kZhao{u"1002"_s, u"Zhao Li"_s, u"G1"_s, u"Maths"_s, u"F"_s, u"1989-12-31"_s, u"Hui"_s,
                        u"Gansu"_s, u"Party members"_s, u"3 Hill Lane"_s, u"730000"_s, u"333"_s, u"2007-09-01"_s,
                        u" "_s};

// The statement has fourteen placeholders and names no columns, so each row needs exactly fourteen
// values in the table's own order.
void addStudents(testing::TestDatabase &db)
{
    for (const QStringList &row : {kLi, kWang, kZhao}) {
        QVariantList values(row.begin(), row.end());
        db.exec(u"insert into Student_records values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, values);
    }
}

// The double sort gives comparisons a fixed order: Li Ming, Wang Fang, then Zhao Li. Xue alone
// would leave the two files numbered 1001 in no certain order.
QList<QStringList> files(testing::TestDatabase &db)
{
    return db.rows(u"select * from Student_records order by Xue, tName"_s);
}

// The edit fields in the order of the columns they stand for.
const QStringList kFields{u"Text1"_s, u"Text2"_s, u"Text3"_s,  u"Text4"_s,  u"Combo2"_s,    u"DTPicker1"_s, u"Text7"_s,
                          u"Text8"_s, u"Combo1"_s, u"Text9"_s, u"Text10"_s, u"Text11"_s, u"DTPicker2"_s, u"Text13"_s};

// Pairs each value with the field at the same position. The list may be shorter than kFields,
// leaving the remaining fields untouched, but must not be longer.
void typeFile(ui::Window &window, const QStringList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The code relies on this lookup giving null for a control that is not a date picker; that
        // sends text boxes and combo boxes to the other branch.
        if (auto *picker = window.control<ui::DatePicker>(kFields.at(i))) {
            if (!values.at(i).isEmpty()) // an empty value leaves the picker untouched
                picker->setDate(QDate::fromString(values.at(i), Qt::ISODate));
        }
        else
            ui::setTextOf(window.control(kFields.at(i)), values.at(i));
    }
}

// Returns texts in kFields order, so the result can be compared with a sample row position by
// position. Pickers contribute their date as yyyy-MM-dd.
QStringList fieldTexts(ui::Window &window)
{
    QStringList texts;
    for (const QString &field : kFields)
        texts << ui::textOf(window.control(field));
    return texts;
}

void pressLaws(ui::Window &window) { testing::click(window, u"Command1"_s); }

} // namespace

class FindUpdateDangATest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before each test and each data row, and cleanup afterwards even when a
    // comparison failed, so the raised flag does not leak into later tests.
    void init() { Module1::AdminFlag = 1; }
    void cleanup() { Module1::AdminFlag = 0; }

    // The birth-date range, and the fourteen columns the edit window then shows.
    void birthDateRange()
    {
        testing::TestDatabase db;
        addStudents(db);
        testing::ScriptedMessages messages;
        Frm_FindDangA query;
        // Names and values alternate. The range runs from 1990-1-1 to 1991-5-5: Li Ming
        // (1990-03-07) is inside, Wang Fang (1991-05-05) is on the included end, and Zhao Li
        // (1989-12-31) is outside. Months and days are given without leading zeros; compared as
        // plain text, 1990-1-1 would sort after 1990-03-07 and lose Li Ming.
        testing::type(query, {u"Combo5"_s, u"DateBirth"_s, u"Combo6"_s, u"1990"_s, u"Combo7"_s, u"1"_s, u"Combo8"_s, u"1"_s,
                     u"Combo9"_s, u"1991"_s, u"Combo10"_s, u"5"_s, u"Combo11"_s, u"5"_s});
        query.control<QRadioButton>(u"Option4"_s)->setChecked(true);
        query.control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(messages.texts(), QStringList());
        // The query window supplies a factory instead of a finished window. The test builds the
        // window itself and owns it through the unique_ptr.
        const ui::WindowFactory next = query.takeNext();
        QVERIFY(next);
        std::unique_ptr<ui::Window> edit = next(nullptr);
        QCOMPARE(edit->objectName(), u"Frm_UpdateDangA"_s);
        edit->show();
        auto *grid = edit->control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->columns(), kColumns);
        QList<QStringList> rows = grid->allRows();
        // Sorting makes the check independent of the order in which the query returns its rows.
        // Lists compare element by element, so with equal Xue the name decides and Li Ming comes
        // first.
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<QStringList>{kLi, kWang}));
    }

    void opening()
    {
        testing::TestDatabase db;
        // The query is a statement plus its bound values; without placeholders the second part is
        // empty.
        Module1::LastQuery = {u"select * from Student_records"_s, {}};
        Frm_UpdateDangA window;
        QStringList empty(kFields.size());
        // Positions 5 and 12 are the pickers, which show a date from the start while the other
        // twelve fields are empty.
        empty[5] = empty[12] = u"2004-05-11"_s;
        QCOMPARE(fieldTexts(window), empty);
        auto *gender = window.control<QComboBox>(u"Combo2"_s);
        QCOMPARE(gender->count(), 2);
        QCOMPARE(gender->itemText(1), u"F"_s);
        QCOMPARE(window.control<QComboBox>(u"Combo1"_s)->itemText(1), u"Party members"_s);
    }

    // What "Laws" writes: every shown field but the key, of the one file whose Xue and tName
    // were typed. The remarks only when their box is not empty.
    void writtenColumns_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("after"); // the file of Li Ming afterwards
        // Xue and tName must stay as stored because they select the file. Apart from them and the
        // gender, each value differs from Li Ming's, so a column left unwritten would show.
        const QStringList changed{u"1001"_s, u"Li Ming"_s, u"G9"_s, u"Art"_s, u"M"_s, u"1990-04-08"_s, u"Man"_s,
                                  u"Jilin"_s, u"Nothing"_s, u"9 New Road"_s, u"130000"_s, u"999"_s, u"2010-09-01"_s,
                                  u"moved"_s};
        QTest::newRow("every field") << changed << changed;
        QStringList keepRemarks = changed;
        keepRemarks[13] = QString();
        QStringList kept = changed;
        kept[13] = u"good"_s;
        QTest::newRow("empty remarks keep the stored ones") << keepRemarks << kept;
        // Only positions 0, 1 and 4 are filled, the ones requiredFields shows to be compulsory.
        QStringList least(kFields.size());
        least[0] = u"1001"_s;
        least[1] = u"Li Ming"_s;
        least[4] = u"F"_s;
        // Empty text fields do overwrite what is stored: the grade G1, for example, becomes empty.
        // Just the two dates and the remarks keep their old values.
        QStringList blanks = least;
        blanks[5] = kLi[5]; // untouched pickers keep the stored dates
        blanks[12] = kLi[12];
        blanks[13] = u"good"_s;
        QTest::newRow("only the required fields; pickers untouched") << least << blanks;
        QStringList typedGender = changed;
        typedGender[4] = u"female"_s;
        QTest::newRow("a gender typed by hand") << typedGender << typedGender;
    }

    void writtenColumns()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, after);
        testing::TestDatabase db;
        addStudents(db);
        // This query lists only file 1002 although the test edits one numbered 1001, so the write
        // has to follow the typed key and not the rows in the grid.
        Module1::LastQuery = {u"select * from Student_records where Xue = ?"_s, {u"1002"_s}};
        testing::ScriptedMessages messages;
        // Queued before the button is pressed, because the question appears while the click is
        // being handled.
        messages.answer(ui::Answer::Yes);
        Frm_UpdateDangA window;
        window.show();
        typeFile(window, typed);
        // A listed entry is picked from the list rather than typed.
        for (const QString &name : {u"Combo1"_s, u"Combo2"_s}) {
            auto *combo = window.control<QComboBox>(name);
            // findText matches the whole text and its letter case by default. F is found at index
            // 1 and chosen, whereas female gives -1 and stays as typed.
            if (const int entry = combo->findText(combo->currentText()); entry >= 0)
                combo->setCurrentIndex(entry);
        }
        pressLaws(window);
        QCOMPARE(messages.texts(), QStringList{u"You Determined To Laws？"_s});
        // The other two files must come through unchanged, above all Wang Fang's, which has the
        // same Xue.
        QCOMPARE(files(db), (QList<QStringList>{after, kWang, kZhao}));
        // The grid then lists every file by Xue; the text fields are emptied, the pickers keep their dates.
        QCOMPARE(window.control<ui::Grid>(u"DataGrid1"_s)->rowCount(), 3);
        QStringList emptied(kFields.size());
        // The picker positions take what the pickers show now, so a single list comparison can
        // check that the twelve other fields are empty.
        emptied[5] = ui::textOf(window.control(u"DTPicker1"_s));
        emptied[12] = ui::textOf(window.control(u"DTPicker2"_s));
        QCOMPARE(fieldTexts(window), emptied);
        for (const QString &combo : {u"Combo1"_s, u"Combo2"_s})
            QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1); // no entry stays chosen
    }

    // Correcting a file never resets a stored date: a picker's date is written only when the
    // user changed that picker since the window opened or was last cleared.
    void datesWrittenOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("birth");     // typed into DTPicker1; empty: untouched
        QTest::addColumn<QString>("admission"); // typed into DTPicker2; empty: untouched
        QTest::addColumn<QStringList>("stored"); // DateBirth and AdmissionTime afterwards
        QTest::newRow("address corrected") << QString() << QString() << QStringList{kLi[5], kLi[12]};
        QTest::newRow("birth date changed") << u"1990-03-08"_s << QString() << QStringList{u"1990-03-08"_s, kLi[12]};
        QTest::newRow("admission changed") << QString() << u"2008-09-02"_s << QStringList{kLi[5], u"2008-09-02"_s};
        // The chosen date equals the one the picker opens with, so comparing dates would not
        // reveal the change; the picker has to remember that it was altered.
        QTest::newRow("set to the opening date") << u"2004-05-11"_s << QString() << QStringList{u"2004-05-11"_s, kLi[12]};
    }

    void datesWrittenOnlyWhenChanged()
    {
        QFETCH(QString, birth);
        QFETCH(QString, admission);
        QFETCH(QStringList, stored);
        testing::TestDatabase db;
        addStudents(db);
        Module1::LastQuery = {u"select * from Student_records"_s, {}};
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_UpdateDangA window;
        window.show();
        QStringList typed = kLi;
        typed[5] = birth;
        // The new address makes each data row a real update, even where neither date is touched.
        typed[9] = u"5 Harbour Road"_s;
        typed[12] = admission;
        auto *birthPicker = window.control<ui::DatePicker>(u"DTPicker1"_s);
        // The picker goes from 2004-05-11 to 2001-01-01, and typeFile then sets it back, so it
        // ends on its opening value but has been changed on the way.
        if (birth == u"2004-05-11"_s)
            birthPicker->setDate({2001, 1, 1}); // away and back to the date it opened with
        typeFile(window, typed);
        pressLaws(window);
        // Both key columns are needed, since Xue 1001 alone would also return Wang Fang's row.
        const QString where = u" from Student_records where Xue = '1001' and tName = 'Li Ming'"_s;
        QCOMPARE(db.rows(u"select DateBirth, AdmissionTime, HomeAddress"_s + where),
                 (QList<QStringList>{stored + QStringList{u"5 Harbour Road"_s}}));

        // After "Laws" the fields are cleared, and the pickers count as untouched again.
        messages.answer(ui::Answer::Yes);
        // With both dates empty, typeFile leaves the pickers alone this time. The whole file is
        // typed again because the first write emptied the text fields, Xue and tName included.
        typed[5] = typed[12] = QString();
        typed[9] = u"6 Harbour Road"_s;
        typeFile(window, typed);
        pressLaws(window);
        QCOMPARE(db.rows(u"select DateBirth, AdmissionTime"_s + where), (QList<QStringList>{stored}));
    }

    void requiredFields_data()
    {
        // The number is a position in kFields.
        QTest::addColumn<int>("blank");
        QTest::newRow("Xue") << 0;
        QTest::newRow("tName") << 1;
        QTest::newRow("Gender") << 4;
    }

    void requiredFields()
    {
        QFETCH(int, blank);
        testing::TestDatabase db;
        addStudents(db);
        Module1::LastQuery = {u"select * from Student_records"_s, {}};
        testing::ScriptedMessages messages;
        Frm_UpdateDangA window;
        window.show();
        QStringList typed = kLi;
        // Two blanks instead of an empty text: a field holding only spaces has to count as not
        // filled in.
        typed[blank] = u"  "_s;
        typeFile(window, typed);
        pressLaws(window);
        // This must be the sole message, so the window refuses before it asks for confirmation;
        // that is why no answer is queued.
        QCOMPARE(messages.only(),
                 (ui::Message{u"Please fill out to LawsStudent_recordsThe content of information！"_s, u"Corvane"_s}));
        QCOMPARE(files(db), (QList<QStringList>{kLi, kWang, kZhao}));
    }

    void gridClickLeavesTheFields()
    {
        testing::TestDatabase db;
        addStudents(db);
        Module1::LastQuery = {u"select * from Student_records order by Xue"_s, {}};
        Frm_UpdateDangA window;
        window.show();
        // Two values suffice here, and the other fields keep their opening state. The typed key is
        // not that of the row clicked next.
        typeFile(window, {u"1002"_s, u"Zhao"_s});
        const QStringList before = fieldTexts(window);
        // Sorted by Xue, the rows are 1001, 1001, 1002, so row 1 is a file numbered 1001. Copying
        // it would replace the typed 1002 and be noticed.
        window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(1);
        QCOMPARE(fieldTexts(window), before);
    }

    void keyWithTrailingBlank()
    {
        testing::TestDatabase db;
        addStudents(db);
        Module1::LastQuery = {u"select * from Student_records"_s, {}};
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_UpdateDangA window;
        window.show();
        QStringList typed = kLi;
        // The typed key is compared with its trailing blank kept, so it matches no stored file.
        typed[0] = u"1001 "_s;
        // A changed grade makes an unwanted write visible: Li Ming's G1 would turn into G9.
        typed[2] = u"G9"_s;
        typeFile(window, typed);
        pressLaws(window);
        // The order shows that the missing file is reported only after the question has been
        // answered with Yes.
        QCOMPARE(messages.texts(), (QStringList{u"You Determined To Laws？"_s,
                                                u"No student file has this Xue and tName; nothing was changed."_s}));
        QCOMPARE(files(db), (QList<QStringList>{kLi, kWang, kZhao}));
    }
};

VELMORA_TEST(FindUpdateDangATest)
#include "FindUpdateDangATest.moc"
