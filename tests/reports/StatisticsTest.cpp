// The statistics windows: criteria to statement to report, through the windows and a fixture.
#include "ReportFixture.h"
#include "classes/Frm_CountClass.h"
#include "courses/Frm_CountGrean.h"
#include "payments/Frm_CountJiaoF.h"
#include "results/Frm_CountChengJ.h"
#include "students/Frm_CountDangA.h"
#include "reports/CountForm.h"
#include "reports/Dat_Main.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What criteria() needs to drive one window kind: the factory builds the window from its name in
// the data row, and the tag field tells print() which report field to read back.
struct WindowKind {
    ui::WindowFactory factory;
    QString tagField; // the report field that carries each fixture row's tag
};

// The names are compared in turn and the last return has no test of its own, so each name not
// matched above it gives the payments window. A further window kind needs its branch before that
// return.
WindowKind kindOf(const QString &name)
{
    if (name == u"Frm_CountClass")
        return {ui::factoryOf<Frm_CountClass>(), u"txtRemarks"_s};
    if (name == u"Frm_CountDangA")
        return {ui::factoryOf<Frm_CountDangA>(), u"txtTel"_s};
    if (name == u"Frm_CountGrean")
        return {ui::factoryOf<Frm_CountGrean>(), u"txtClassTime"_s};
    if (name == u"Frm_CountChengJ")
        return {ui::factoryOf<Frm_CountChengJ>(), u"txtProfessional"_s};
    return {ui::factoryOf<Frm_CountJiaoF>(), u"txtSemesterCost"_s};
}

// Types VALUE into the control NAME as a user would (a date picker takes yyyy-MM-dd).
void enter(ui::Window &window, const QString &name, const QString &value)
{
    // The control is looked up without a type because the steps below choose by its real class. A
    // failed check in here leaves only this helper: the test is marked as failed, but its caller
    // carries on with the next statement.
    QWidget *control = window.control(name);
    QVERIFY2(control, qPrintable(name));
    // A date picker is set through setDate() and left at once, since it is neither a line edit nor
    // a combo box and would fail the check for a text box further down.
    if (auto *picker = qobject_cast<QDateEdit *>(control)) {
        picker->setDate(QDate::fromString(value, Qt::ISODate));
        return;
    }
    // For a combo box this cast gives null and the box is taken from the combo's own line edit
    // instead. A combo that is not editable has no line edit, so the check after it stops that
    // case as well.
    QLineEdit *box = qobject_cast<QLineEdit *>(control);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        box = combo->lineEdit();
    QVERIFY2(box, qPrintable(name));
    // Emptied first, so that VALUE replaces what the box held instead of being added to it.
    box->clear();
    bool ascii = true;
    for (const QChar c : value)
        ascii = ascii && c.unicode() < 0x80;
    // One character from 0x80 up sends the whole value through insert(). "Physics" is typed key by
    // key, while "历史" goes in as one piece, because simulated key clicks are made for plain key
    // characters.
    if (ascii)
        QTest::keyClicks(box, value);
    else
        box->insert(value); // as an input method would

}

// Presses " Statistics Print" and returns the tags the report lists (or "<no preview>").
QStringList print(ui::Window &window, const QString &tagField)
{
    // This stands until a report preview replaces it, which keeps two results apart: an empty list
    // means that a report opened without rows, "<no preview>" that no report opened at all.
    QStringList tags{u"<no preview>"_s};
    // The recorder must exist before the button is clicked. The tags are returned straight after
    // the click, so the callback has to read the preview while the click is still being handled.
    testing::ModalRecorder recorder([&](QDialog &dialog) {
        if (auto *preview = qobject_cast<reports::ReportPreview *>(&dialog))
            tags = reportfixture::fieldTexts(*preview, tagField);
    });
    window.control<QPushButton>(u"Command1"_s)->click();
    return tags;
}

} // namespace

// Each test that opens a window makes its own TestDatabase first, so rows added or tables dropped
// in one test do not reach the next. The expected tags are those given by reportfixture::fill().
class StatisticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void criteria_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("typed"); // control=value
        // Compared as a whole list, so the order of the tags and any repeated tag count too, not
        // just which rows are present.
        QTest::addColumn<QStringList>("listed");
        using L = QStringList;

        // Rows whose Grade or Professional holds no value (c6, c7) are never listed.
        QTest::newRow("class: nothing checked") << u"Frm_CountClass"_s << L{} << L{}
                                                << L{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s};
        QTest::newRow("class: text typed but unchecked") << u"Frm_CountClass"_s << L{} << L{u"Text2=Physics"_s}
                                                         << L{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s};
        QTest::newRow("class: number") << u"Frm_CountClass"_s << L{u"Check1"_s} << L{u"Text1=2005"_s}
                                       << L{u"c2"_s, u"c3"_s};
        // The box is ticked, yet "A01" is no number, so the result is the same seven rows as with
        // nothing checked.
        QTest::newRow("class: not a number, left out")
            << u"Frm_CountClass"_s << L{u"Check1"_s} << L{u"Text1=A01"_s}
            << L{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s};
        // Covers a box that takes a number and one that takes text: ticked but empty, neither
        // narrows the result.
        QTest::newRow("class: empty box, left out")
            << u"Frm_CountClass"_s << L{u"Check1"_s, u"Check2"_s} << L{}
            << L{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s};
        // Blanks alone are no number, but are not empty: used as typed.
        QTest::newRow("class: blanks are no number")
            << u"Frm_CountClass"_s << L{u"Check1"_s} << L{u"Text1=  "_s}
            << L{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s};
        // The same two blanks that drop a number criterion are a real value for a text one, and
        // only c9 matches them.
        QTest::newRow("class: blanks as text") << u"Frm_CountClass"_s << L{u"Check2"_s} << L{u"Text2=  "_s}
                                               << L{u"c9"_s};
        // A number with blanks around it passes the test and is compared as typed.
        QTest::newRow("class: number with blanks") << u"Frm_CountClass"_s << L{u"Check1"_s} << L{u"Text1= 2005 "_s}
                                                   << L{u"c8"_s};
        QTest::newRow("class: letter case ignored") << u"Frm_CountClass"_s << L{u"Check2"_s}
                                                    << L{u"Text2=computing"_s} << L{u"c1"_s, u"c2"_s};
        QTest::newRow("class: Chinese text") << u"Frm_CountClass"_s << L{u"Check2"_s} << L{u"Text2=历史"_s}
                                             << L{u"c4"_s};
        // Criteria are joined by "and". The rows around this one show it: 2005 alone lists c2 and
        // c3, size 40 with Wang lists c1 and c3, and only c3 is in both.
        QTest::newRow("class: all four") << u"Frm_CountClass"_s
                                         << L{u"Check1"_s, u"Check2"_s, u"Check3"_s, u"Check4"_s}
                                         << L{u"Text1=2005"_s, u"Text2=Physics"_s, u"Text3=40"_s, u"Text4=Wang"_s}
                                         << L{u"c3"_s};
        QTest::newRow("class: size and counsellor") << u"Frm_CountClass"_s << L{u"Check3"_s, u"Check4"_s}
                                                    << L{u"Text3=40"_s, u"Text4=Wang"_s} << L{u"c1"_s, u"c3"_s};
        // Expects an empty list and not "<no preview>": a statement without matching rows still
        // opens its report.
        QTest::newRow("class: nothing matches") << u"Frm_CountClass"_s << L{u"Check4"_s} << L{u"Text4=Nobody"_s}
                                                << L{};

        QTest::newRow("files: nothing checked") << u"Frm_CountDangA"_s << L{} << L{}
                                                << L{u"s1"_s, u"s2"_s, u"s3"_s};
        // Ticking the box is enough here, because the picker already holds a date when the window
        // opens (2004-05-13, as textlessCriteriaStayApplied() checks).
        QTest::newRow("files: picker untouched") << u"Frm_CountDangA"_s << L{u"Check4"_s} << L{}
                                                 << L{u"s1"_s, u"s3"_s};
        QTest::newRow("files: picked day") << u"Frm_CountDangA"_s << L{u"Check4"_s} << L{u"DTPicker1=1990-01-02"_s}
                                           << L{u"s2"_s};
        QTest::newRow("files: name and major") << u"Frm_CountDangA"_s << L{u"Check2"_s, u"Check3"_s}
                                               << L{u"Text2=Ann"_s, u"Text3=Physics"_s} << L{u"s3"_s};
        QTest::newRow("files: number") << u"Frm_CountDangA"_s << L{u"Check1"_s} << L{u"Text1=1002"_s}
                                       << L{u"s2"_s};
        QTest::newRow("files: not a number") << u"Frm_CountDangA"_s << L{u"Check1"_s} << L{u"Text1=10x2"_s}
                                             << L{u"s1"_s, u"s2"_s, u"s3"_s};

        QTest::newRow("courses: nothing checked") << u"Frm_CountGrean"_s << L{} << L{}
                                                  << L{u"k1"_s, u"k2"_s, u"k3"_s};
        QTest::newRow("courses: kind from the list") << u"Frm_CountGrean"_s << L{u"Check2"_s}
                                                     << L{u"Combo1=Compulsory"_s} << L{u"k1"_s, u"k3"_s};
        QTest::newRow("courses: major and title") << u"Frm_CountGrean"_s << L{u"Check1"_s, u"Check4"_s}
                                                  << L{u"Text1=Computing"_s, u"Text3=Networks"_s} << L{u"k2"_s};
        // The combo box takes free text, and what was typed is used as the criterion even when no
        // row has it, so the report opens empty.
        QTest::newRow("courses: kind typed, none such") << u"Frm_CountGrean"_s << L{u"Check2"_s}
                                                        << L{u"Combo1=Volunteers"_s} << L{};

        QTest::newRow("results: nothing checked") << u"Frm_CountChengJ"_s << L{} << L{}
                                                  << L{u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s, u"r5"_s};
        // 59 and 12.5 fail; 60 passes; the row without a score is no failure.
        QTest::newRow("results: failures") << u"Frm_CountChengJ"_s << L{u"Check4"_s} << L{} << L{u"r1"_s, u"r4"_s};
        // Both failures are Ann's, so this lists the same rows as failures alone. The Bob row
        // after it is the one that shows the name narrowing the result.
        QTest::newRow("results: one student's failures") << u"Frm_CountChengJ"_s << L{u"Check2"_s, u"Check4"_s}
                                                         << L{u"Text2=Ann"_s} << L{u"r1"_s, u"r4"_s};
        QTest::newRow("results: a student without failures") << u"Frm_CountChengJ"_s << L{u"Check2"_s, u"Check4"_s}
                                                             << L{u"Text2=Bob"_s} << L{};
        QTest::newRow("results: examination") << u"Frm_CountChengJ"_s << L{u"Check3"_s} << L{u"Text3=Final"_s}
                                              << L{u"r1"_s, u"r2"_s, u"r5"_s};
        QTest::newRow("results: number") << u"Frm_CountChengJ"_s << L{u"Check1"_s} << L{u"Text1=2003"_s}
                                         << L{u"r3"_s};

        QTest::newRow("payments: nothing checked") << u"Frm_CountJiaoF"_s << L{} << L{}
                                                   << L{u"p1"_s, u"p2"_s, u"p3"_s};
        QTest::newRow("payments: paid and owing") << u"Frm_CountJiaoF"_s << L{u"Check3"_s, u"Check4"_s}
                                                  << L{u"Text3=1000"_s, u"Text4=0"_s} << L{u"p1"_s, u"p3"_s};
        // "abc" drops the criterion without a message, and all three payments are listed.
        QTest::newRow("payments: owing not a number") << u"Frm_CountJiaoF"_s << L{u"Check4"_s} << L{u"Text4=abc"_s}
                                                      << L{u"p1"_s, u"p2"_s, u"p3"_s};
        QTest::newRow("payments: number and name") << u"Frm_CountJiaoF"_s << L{u"Check1"_s, u"Check2"_s}
                                                   << L{u"Text1=3002"_s, u"Text2=Bob"_s} << L{u"p2"_s};
    }
    void criteria()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, listed);
        testing::TestDatabase db;
        reportfixture::fill(db);
        const WindowKind kind = kindOf(window);
        // Built without a parent, so the unique_ptr is the sole owner and the window is gone
        // before the database declared above it.
        std::unique_ptr<ui::Window> form = kind.factory(nullptr);
        for (const QString &check : checked)
            form->control<QCheckBox>(check)->setChecked(true);
        for (const QString &entry : typed) {
            // Split at the first "=" and not trimmed, so blanks reach the control: "Text1= 2005 "
            // types " 2005 " into Text1. Each entry needs its "=".
            const qsizetype equals = entry.indexOf(u'=');
            enter(*form, entry.left(equals), entry.mid(equals + 1));
        }
        testing::ScriptedMessages messages;
        QCOMPARE(print(*form, kind.tagField), listed);
        // A criterion that is left out must be left out silently, so no data row may bring up a
        // message.
        QCOMPARE(messages.shown.size(), 0);
    }

    // The window opens empty and unchecked; after a preview the boxes are empty again while
    // the check boxes keep their state, and the next report shows only the next statement's rows.
    void secondRunShowsOnlyItsOwnRows()
    {
        testing::TestDatabase db;
        reportfixture::fill(db);
        Frm_CountClass form;
        for (const QString &name : {u"Check1"_s, u"Check2"_s, u"Check3"_s, u"Check4"_s})
            QVERIFY(!form.control<QCheckBox>(name)->isChecked());
        form.control<QCheckBox>(u"Check2"_s)->setChecked(true);
        enter(form, u"Text2"_s, u"Physics"_s);
        // Check3 stays unticked, so the 40 does not act as a criterion. It is there to show that
        // the boxes of unticked criteria are emptied after a preview too.
        enter(form, u"Text3"_s, u"40"_s);
        QCOMPARE(print(form, u"txtRemarks"_s), QStringList{u"c3"_s});
        for (const QString &name : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s})
            QCOMPARE(form.control<QLineEdit>(name)->text(), QString());
        QVERIFY(form.control<QCheckBox>(u"Check2"_s)->isChecked());

        enter(form, u"Text2"_s, u"Computing"_s);
        QCOMPARE(print(form, u"txtRemarks"_s), (QStringList{u"c1"_s, u"c2"_s}));
        // The typed text travels as a bound value beside the statement. Exactly one value shows
        // that "Physics" from the first run is not carried over.
        QCOMPARE(reports::Dat_Main::instance().command(u"Dat_Class"_s)->statement().statement().values, QVariantList{u"Computing"_s});
        // With the box emptied the text criterion is left out.
        QCOMPARE(print(form, u"txtRemarks"_s),
                 (QStringList{u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c8"_s, u"c9"_s}));
    }

    // "Failure" and the date need no text, so they stay applied in the next run.
    void textlessCriteriaStayApplied()
    {
        testing::TestDatabase db;
        reportfixture::fill(db);
        Frm_CountChengJ form;
        form.control<QCheckBox>(u"Check2"_s)->setChecked(true);
        form.control<QCheckBox>(u"Check4"_s)->setChecked(true);
        enter(form, u"Text2"_s, u"Bob"_s);
        QCOMPARE(print(form, u"txtProfessional"_s), QStringList{});
        // The first run emptied Text2, so the name criterion drops out although Check2 is still
        // ticked. Failure still applies, and the list goes from no rows to r1 and r4.
        QCOMPARE(print(form, u"txtProfessional"_s), (QStringList{u"r1"_s, u"r4"_s}));

        Frm_CountGrean courses;
        QCOMPARE(courses.control<QComboBox>(u"Combo1"_s)->currentText(), QString());
        // The list has three kinds to offer although the box opens with no text, so none is chosen
        // beforehand.
        QCOMPARE(courses.control<QComboBox>(u"Combo1"_s)->count(), 3);
        QCOMPARE(courses.control<QComboBox>(u"Combo1"_s)->itemText(0), u"Compulsory"_s);
        courses.control<QCheckBox>(u"Check2"_s)->setChecked(true);
        enter(courses, u"Combo1"_s, u"Elective"_s);
        QCOMPARE(print(courses, u"txtClassTime"_s), QStringList{u"k2"_s});
        QCOMPARE(courses.control<QComboBox>(u"Combo1"_s)->currentText(), QString());

        // The picked day stays for the next run, and with it the date criterion.
        Frm_CountDangA files;
        QCOMPARE(files.control<QDateEdit>(u"DTPicker1"_s)->date(), QDate(2004, 5, 13));
        files.control<QCheckBox>(u"Check4"_s)->setChecked(true);
        files.control<QCheckBox>(u"Check3"_s)->setChecked(true);
        enter(files, u"DTPicker1"_s, u"1990-01-02"_s);
        enter(files, u"Text3"_s, u"Computing"_s);
        // Both criteria apply in this run and no row meets them together. Afterwards Text3 is
        // empty and the picker is not, so the second run filters by the day alone and finds s2.
        QCOMPARE(print(files, u"txtTel"_s), QStringList{});
        QCOMPARE(files.control<QDateEdit>(u"DTPicker1"_s)->date(), QDate(1990, 1, 2));
        QCOMPARE(print(files, u"txtTel"_s), QStringList{u"s2"_s});
    }

    // A refused statement is reported with the database's reason; no report, nothing lost.
    void refusedStatement()
    {
        testing::TestDatabase db;
        reportfixture::fill(db);
        // Dropped after filling and before the window is used, so the statement the window builds
        // is one the database must refuse.
        db.exec(u"drop table Results_Table"_s);
        Frm_CountChengJ form;
        form.control<QCheckBox>(u"Check2"_s)->setChecked(true);
        enter(form, u"Text2"_s, u"Ann"_s);
        testing::ScriptedMessages messages;
        QCOMPARE(print(form, u"txtProfessional"_s), QStringList{u"<no preview>"_s});
        QVERIFY2(messages.only().text.contains(u"Results_Table"_s), qPrintable(messages.only().text));
        // Only a report that was shown empties the boxes. After a refusal the typed text stays,
        // and the user can try again without retyping it.
        QCOMPARE(form.control<QLineEdit>(u"Text2"_s)->text(), u"Ann"_s);
    }

    // Blanks are accepted around a number but not inside it or alone, a digit before the point is
    // not required, and a thousands comma makes the text no number.
    void numberTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("digits") << u"2004"_s << true;
        QTest::newRow("blanks around") << u" 12 "_s << true;
        QTest::newRow("sign and point") << u"-3.5"_s << true;
        QTest::newRow("point first") << u".5"_s << true;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("blanks") << u"   "_s << false;
        QTest::newRow("letters") << u"12a"_s << false;
        QTest::newRow("two numbers") << u"1 2"_s << false;
        QTest::newRow("thousands") << u"1,000"_s << false;
    }
    void numberTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(reports::readsAsNumber(text), number);
    }

    void exitCloses()
    {
        testing::TestDatabase db;
        Frm_CountJiaoF form;
        // Shown first, because a window that was never shown is not visible either and the check
        // at the end would pass without the button doing anything.
        form.show();
        form.control<QPushButton>(u"Command2"_s)->click();
        QVERIFY(!form.isVisible());
    }
};

// The .moc include below is needed because this Q_OBJECT class is defined in a source file. Qt
// Test finds the test slots, and the _data slot belonging to each, through the meta-object code it
// brings in.
VELMORA_TEST(StatisticsTest)
#include "StatisticsTest.moc"
