// What the class query and edit windows have of their own, and the query → edit → Back chain.

#include "classes/Frm_FindClass.h"
#include "classes/Frm_UpdateClass.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The head counts '30', '030' and '30.0' are equal as numbers but differ as text, which shows how
// a query compares them. C4 alone has a remark.
void addClasses(testing::TestDatabase &db)
{
    db.exec(u"insert into Class_Table values ('C1', 'Maths', '30', 'Wang Wei', ' '), "
            "('C2', 'Maths', '030', 'Zhang San', ' '), ('C3', 'Physics', '30.0', 'Li Si', ' '), "
            "('C4', 'Computing', '30', 'Zhao Liu', 'night class')"_s);
}

// Runs the query the window left in LastQuery, on a connection of its own, and returns the first
// column of each row.
QStringList grades()
{
    store::Connection connection;
    const auto rows = connection.select(Module1::LastQuery.statement());
    QStringList keys;
    // A select that fails counts as no rows, so it shows up as an empty list of keys.
    for (const auto &row : rows ? rows->rows : QList<QVariantList>())
        keys << row.value(0).toString();
    // Sorted so that the expected lists can be written in key order; the order of the query itself
    // is not checked here.
    keys.sort();
    return keys;
}

} // namespace

class FindUpdateClassTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and data row, also when a check has returned
    // early, so the flag set for the chain does not leak into another test.
    void cleanup() { Module1::AdminFlag = 0; }

    void opening()
    {
        testing::TestDatabase db;
        Frm_FindClass window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // "Enquiries" is first in the tab order.
        QCOMPARE(window.focusWidget()->objectName(), u"Command1"_s);
        auto *columns = window.control<QComboBox>(u"Combo3"_s);
        QStringList items;
        for (int i = 0; i < columns->count(); ++i)
            items << columns->itemText(i);
        QCOMPARE(items, (QStringList{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s}));
        // Nothing is preselected, although the list offers four columns.
        QCOMPARE(columns->currentText(), QString());
        // control() is expected to give null for a name the window does not have: there is no
        // third option and no fifth combo here.
        QVERIFY(!window.control(u"Option3"_s));
        QVERIFY(!window.control(u"Combo5"_s));
        QVERIFY(window.control<QRadioButton>(u"Option1"_s)->font().bold());
    }

    void query_data()
    {
        // A flat list of pairs, a control's name followed by the text to put into it.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("grades");
        // "maths" is typed in small letters and still finds the two classes stored under "Maths".
        QTest::newRow("every class of a major")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"maths"_s} << QString()
            << QString() << QStringList{u"C1"_s, u"C2"_s};
        // Only the exact text "30" matches, in C1 and C4. Compared as numbers, '030' and '30.0'
        // would bring in C2 and C3 as well.
        QTest::newRow("PeopleNumber compared as text")
            << QStringList{u"Combo1"_s, u"PeopleNumber"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"30"_s} << QString()
            << QString() << QStringList{u"C1"_s, u"C4"_s};
        // Only the second condition is filled in, and it has to work alone. "ang" occurs inside
        // "Wang Wei" and "Zhang San", so like finds a text anywhere in the value.
        QTest::newRow("part of a counsellor's name")
            << QStringList{u"Combo3"_s, u"Counsellors"_s, u"Combo4"_s, u"like"_s, u"Text2"_s, u"ang"_s} << QString()
            << QString() << QStringList{u"C1"_s, u"C2"_s};
        // Remarks is not among the columns the combo offers. It is refused even though C4 has
        // exactly this text.
        QTest::newRow("Remarks typed by hand")
            << QStringList{u"Combo1"_s, u"Remarks"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"night class"_s}
            << QString() << u"Please enterEnquiries categories！"_s << QStringList();
        // Maths gives C1 and C2, the count "30" gives C1 and C4. AND keeps what they share, C1; OR
        // in the next row keeps all three.
        QTest::newRow("AND is Option1")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"Maths"_s,
                           u"Combo3"_s, u"PeopleNumber"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"30"_s}
            << u"Option1"_s << QString() << QStringList{u"C1"_s};
        QTest::newRow("OR is Option2")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"Maths"_s,
                           u"Combo3"_s, u"PeopleNumber"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"30"_s}
            << u"Option2"_s << QString() << QStringList{u"C1"_s, u"C2"_s, u"C4"_s};
        // Two complete conditions without a chosen option are refused; neither connective is taken
        // as a default.
        QTest::newRow("no connective")
            << QStringList{u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"Maths"_s,
                           u"Combo3"_s, u"PeopleNumber"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"30"_s}
            << QString() << u"Please select a connectionWay！"_s << QStringList();
    }

    void query()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, option);
        QFETCH(QString, message);
        QFETCH(QStringList, grades);
        testing::TestDatabase db;
        addClasses(db);
        // LastQuery outlives the window and the data row. Emptying it lets the check after a
        // refusal prove that no query was left behind.
        Module1::LastQuery = {};
        testing::ScriptedMessages messages;
        Frm_FindClass window;
        testing::type(window, boxes);
        if (!option.isEmpty())
            window.control<QRadioButton>(option)->setChecked(true);
        window.control<QPushButton>(u"Command1"_s)->click();
        if (!message.isEmpty()) {
            QCOMPARE(messages.only(), (ui::Message{message, u"Warning"_s}));
            QCOMPARE(Module1::LastQuery, store::Statement());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        // The fetched variable hides the function of the same name, hence the leading colons.
        QCOMPARE(::grades(), grades);
        // The query window does not open the edit window itself: it leaves a factory, which its
        // caller runs after it has closed.
        const ui::WindowFactory next = window.takeNext();
        QVERIFY(next);
        QCOMPARE(next(nullptr)->objectName(), u"Frm_UpdateClass"_s);
    }

    // The menu command's chain: query, edit, Back, query, … many times over, then Exit. Each
    // window opens after the one before has closed, never inside it.
    void chainDoesNotNest()
    {
        testing::TestDatabase db;
        addClasses(db);
        Module1::AdminFlag = 1;
        testing::ScriptedMessages messages;
        constexpr int rounds = 60;
        // depth counts the callbacks now running. A window opened from inside another's click
        // would raise it to 2, and deepest keeps the highest value seen.
        int depth = 0, deepest = 0, edits = 0;
        // Problems are collected and checked at the end because a QCOMPARE inside the lambda would
        // only return from the lambda.
        QStringList problems;
        testing::ModalRecorder recorder([&](QDialog &dialog) {
            deepest = std::max(deepest, ++depth);
            // The cast is unchecked and relies on this chain opening nothing but ui::Window
            // dialogs.
            auto &window = static_cast<ui::Window &>(dialog);
            if (window.objectName() == u"Frm_FindClass"_s) {
                // Each query window opens afresh, whatever the one before held.
                if (!ui::textOf(window.control(u"Text1"_s)).isEmpty())
                    problems << u"query window not fresh"_s;
                // edits counts the edit windows already left. It does not change between a query
                // and its edit window, so both see the same parity: even asks for Computing (one
                // class, C4), odd for Maths (two, C1 and C2).
                const QString major = edits % 2 ? u"Maths"_s : u"Computing"_s;
                testing::type(window, {u"Combo1"_s, u"Professional"_s, u"Combo2"_s, u"="_s, u"Text1"_s, major});
                window.control<QPushButton>(u"Command1"_s)->click();
            } else {
                window.show();
                const int expected = edits % 2 ? 2 : 1;
                if (window.control<ui::Grid>(u"DataGrid1"_s)->rowCount() != expected)
                    problems << u"edit window %1 shows the wrong rows"_s.arg(edits);
                // Half of 60 is 30, an even number, so this round lists Computing and C4 is there
                // to be changed.
                if (edits == rounds / 2) {
                    // One change along the way, confirmed.
                    testing::type(window, {u"Text1"_s, u"C4"_s, u"Text2"_s, u"Computing"_s, u"Text3"_s, u"31"_s,
                                  u"Text4"_s, u"Zhao Liu"_s});
                    // Scripted before the click, because the question is asked while the click is
                    // still running.
                    messages.answer(ui::Answer::Yes);
                    window.control<QPushButton>(u"Command1"_s)->click();
                }
                ++edits;
                // edits has just been raised: rounds 1 to 59 press Command3 to go back to the
                // query, and the 60th presses Command2, which ends the chain.
                window.control<QPushButton>(edits < rounds ? u"Command3"_s : u"Command2"_s)->click();
                window.hide();
            }
            --depth;
        });
        ui::runChain(ui::factoryOf<Frm_FindClass>(), nullptr);

        QCOMPARE(problems, QStringList());
        QCOMPARE(deepest, 1);
        // One query window and one edit window a round, 120 in all, alternating from the query
        // window at index 0.
        QCOMPARE(recorder.opened.size(), 2 * rounds);
        for (int i = 0; i < recorder.opened.size(); ++i)
            QCOMPARE(recorder.opened.at(i), i % 2 ? u"Frm_UpdateClass"_s : u"Frm_FindClass"_s);
        // The whole chain asks one question, the one for the change to C4.
        QCOMPARE(messages.texts(), QStringList{u"You Determined To Laws？"_s});
        QCOMPARE(db.rows(u"select PeopleNumber from Class_Table where Grade = 'C4'"_s).value(0).value(0), u"31"_s);
    }
};

VELMORA_TEST(FindUpdateClassTest)
#include "FindUpdateClassTest.moc"
