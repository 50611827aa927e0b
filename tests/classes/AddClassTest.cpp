// The class entry window's own button states: "Increase" starts disabled, follows every change
// of Text1 and is disabled by a grid click; "Remove" is enabled by the first grid click.

#include "classes/Frm_AddClass.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class AddClassTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonStates_data();
    void buttonStates();
    void noIncreaseUntilTyped();
};

void AddClassTest::buttonStates_data()
{
    // Each step is a small command, with an optional argument after a blank, that buttonStates()
    // carries out in order. The two flags are the enabled states expected after the last step.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<bool>("remove");

    QTest::newRow("opened") << QStringList{} << false << false;
    QTest::newRow("a character typed") << QStringList{u"type"_s} << true << false;
    QTest::newRow("row chosen") << QStringList{u"click"_s} << false << true;
    QTest::newRow("row chosen, then a character typed") << QStringList{u"click"_s, u"type"_s} << true << true;
    // The typed character enables "Increase" and the second row click disables it again, while
    // "Remove" stays enabled throughout.
    QTest::newRow("another row chosen") << QStringList{u"click"_s, u"type"_s, u"click 1"_s} << false << true;
    QTest::newRow("added") << QStringList{u"fill"_s, u"increase"_s} << true << false;
    // Typing a character and deleting it again leaves Text1 with the chosen row's value but counts
    // as a change, so "Increase" can be pressed for a class that already exists. The refusal
    // leaves it enabled.
    QTest::newRow("refused as a duplicate") << QStringList{u"click"_s, u"type"_s, u"backspace"_s, u"increase"_s}
                                            << true << true;
    // The row click disables "Increase", yet it ends up enabled whether the removal is answered
    // Yes or No.
    QTest::newRow("removed") << QStringList{u"click"_s, u"remove yes"_s} << true << true;
    QTest::newRow("removal answered No") << QStringList{u"click"_s, u"remove no"_s} << true << true;
    // Text3 is blanked rather than Text1, because a change of Text1 would itself enable
    // "Increase". The refused removal leaves that button as the row click set it.
    QTest::newRow("removal refused, a field blank") << QStringList{u"click"_s, u"blank Text3"_s, u"remove yes"_s}
                                                    << false << true;
}

void AddClassTest::buttonStates()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, increase);
    QFETCH(bool, remove);
    testing::TestDatabase db;
    // Two rows are needed because "click 1" chooses the second one.
    db.exec(u"insert into Class_Table values ('2004', 'Computer', '45', 'Wang', ' ')"_s);
    db.exec(u"insert into Class_Table values ('2005', 'Physics', '38', 'Li', ' ')"_s);
    Frm_AddClass window;
    auto *text1 = window.control<QLineEdit>(u"Text1"_s);
    testing::ScriptedMessages messages;
    // A plain "click" has no second section, and toInt() of the empty text gives 0, so it means
    // the first row. "blank Text3" takes the box name from the same place.
    for (const QString &step : steps) {
        if (step == u"type"_s)
            QTest::keyClicks(text1, u"x"_s);
        else if (step == u"backspace"_s)
            QTest::keyClick(text1, Qt::Key_Backspace);
        else if (step.startsWith(u"click"_s))
            window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(step.section(u' ', 1).toInt());
        else if (step == u"fill"_s) {
            for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s})
                ui::setTextOf(window.control(box), u"new"_s);
        } else if (step.startsWith(u"blank "_s))
            ui::setTextOf(window.control(step.section(u' ', 1)), {});
        else if (step == u"increase"_s)
            window.control<QPushButton>(u"Command1"_s)->click();
        else if (step.startsWith(u"remove"_s)) {
            // The answer is set before the button is pressed because click() runs the handler,
            // question included, before it returns.
            messages.answer(step.endsWith(u"yes"_s) ? ui::Answer::Yes : ui::Answer::No);
            window.control<QPushButton>(u"Command2"_s)->click();
        }
    }
    QCOMPARE(window.control<QPushButton>(u"Command1"_s)->isEnabled(), increase);
    QCOMPARE(window.control<QPushButton>(u"Command2"_s)->isEnabled(), remove);
}

// A complete class typed into every box but Text1 is not added until Text1 changes.
void AddClassTest::noIncreaseUntilTyped()
{
    testing::TestDatabase db;
    Frm_AddClass window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &box : {u"Text2"_s, u"Text3"_s, u"Text4"_s})
        ui::setTextOf(window.control(box), u"new"_s);
    testing::ScriptedMessages messages;
    auto *increase = window.control<QPushButton>(u"Command1"_s);
    QTest::mouseClick(increase, Qt::LeftButton);
    // No message at all, not even a refusal, shows that the press never reached the add.
    QCOMPARE(messages.shown.size(), 0);

    QTest::keyClicks(window.control(u"Text1"_s), u"2"_s);
    QTest::mouseClick(increase, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    // The table started empty, so this single row is the class just added. Remarks was never typed
    // and is stored as one blank.
    QCOMPARE(db.rows(u"select Grade, Remarks from Class_Table"_s), (QList<QStringList>{{u"2"_s, u" "_s}}));
}

VELMORA_TEST(AddClassTest)
#include "AddClassTest.moc"
