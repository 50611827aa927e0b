// The payment entry window: its payment key (class and student number, whatever the semester),
// the amounts stored as typed, the pickers that a grid click leaves alone, and removal.

#include "PaymentFixture.h"
#include "payments/Frm_AddStruJF.h"
#include "support/Driving.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace paymentfixture;

namespace {

const QString kAdded = u"AddSuccess!"_s;
const QString kDuplicate = u"hasPaying，Please Re - Input！"_s;
const QString kAddRequired = u"PayingInformation can not be empty, please fill outComplete！"_s;
const QString kRemoveRequired = u"Please fill out to RemoveStudentsPayingInformation！"_s;
const QString kRemoveQuestion = u"You Determined To Remove？"_s;
const QString kNothingRemoved = u"Without this record, nothing was Removed."_s;

// The row of the grid that shows the record of class GRADE and student number XUE.
int gridRow(ui::Window &window, const QString &grade, const QString &xue)
{
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    const QList<QStringList> rows = grid->allRows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).at(0) == grade && rows.at(row).at(1) == xue)
            return row;
    }
    return -1;
}

} // namespace

class AddStruJFTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opening()
    {
        testing::TestDatabase db;
        addPayments(db);
        Frm_AddStruJF window;
        QCOMPARE(window.windowTitle(), u"StudentsPay increase"_s);
        QStringList empty(kFields.size());
        empty[4] = empty[5] = u"2004-05-11"_s;
        QCOMPARE(fieldTexts(window), empty);
        QVERIFY(!window.control<QPushButton>(u"Command2"_s)->isEnabled());
        auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
        QCOMPARE(grid->columns(), kColumns);
        QCOMPARE(grid->allRows(), (QList<QStringList>{kAnn, kBob, kAnnLi})); // ordered by class
    }

    // Whether a new record is refused, by the class and student number it is typed with.
    void paymentKey_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("xue");
        QTest::addColumn<bool>("added");
        QTest::newRow("same class and number, another semester") << u"2004"_s << u"3001"_s << false;
        QTest::newRow("same key with blanks around it") << u" 2004 "_s << u"3001  "_s << false;
        QTest::newRow("same key in other letter case") << u"g1"_s << u"a7"_s << false;
        QTest::newRow("same number in another class") << u"2006"_s << u"3001"_s << true;
        QTest::newRow("another number in the class") << u"2004"_s << u"3003"_s << true;
        QTest::newRow("a new key is stored with its blanks") << u" 2006"_s << u"3009 "_s << true;
        QTest::newRow("the class only differs by an inner blank") << u"20 04"_s << u"3001"_s << true;
    }

    void paymentKey()
    {
        QFETCH(QString, grade);
        QFETCH(QString, xue);
        QFETCH(bool, added);
        testing::TestDatabase db;
        addPayments(db, {kAnn, kBob, {u"G1"_s, u"A7"_s, u"Cid"_s, u"Art"_s, u"2009-09-01"_s, u"2009-09-01"_s,
                                       u"1"_s, u"1"_s, u"0"_s}});
        const QList<QStringList> before = records(db);
        testing::ScriptedMessages messages;
        Frm_AddStruJF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList typed{grade, xue, u"Dan"_s, u"Computing"_s, u"2010-02-01"_s, u"2010-02-02"_s,
                                u"3000"_s, u"1500"_s, u"1500"_s};
        typePayment(window, typed);
        testing::click(window, u"Command1"_s);
        if (added) {
            QCOMPARE(messages.only(), (ui::Message{kAdded, u"Corvane"_s}));
            QList<QStringList> after = before;
            after << typed;
            std::sort(after.begin(), after.end());
            QList<QStringList> stored = records(db);
            std::sort(stored.begin(), stored.end());
            QCOMPARE(stored, after);
            // The grid shows the new record; the text fields are emptied, the pickers keep their dates.
            QVERIFY(gridRow(window, grade, xue) >= 0);
            QStringList emptied(kFields.size());
            emptied[4] = typed[4];
            emptied[5] = typed[5];
            QCOMPARE(fieldTexts(window), emptied);
        } else {
            QCOMPARE(messages.only(), (ui::Message{kDuplicate, u"Corvane"_s}));
            QCOMPARE(records(db), before);
            QCOMPARE(fieldTexts(window), typed);
            QCOMPARE(window.focusWidget()->objectName(), u"Text1"_s);
        }
    }

    // The amounts are free text: no numeric test and no sum; they are stored exactly as typed.
    void amountsAsTyped_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("fee, payment and an owed sum that does not add up") << QStringList{u"3000"_s, u"2000"_s, u"500"_s};
        QTest::newRow("letters and decimals") << QStringList{u"abc"_s, u"2000.00"_s, u" 1,000 yuan "_s};
    }

    void amountsAsTyped()
    {
        QFETCH(QStringList, amounts);
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        Frm_AddStruJF window;
        const QStringList typed = QStringList{u"2004"_s, u"3005"_s, u"Eve"_s, u"Computing"_s, u"2009-09-01"_s,
                                              u"2009-10-01"_s} + amounts;
        typePayment(window, typed);
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.texts(), QStringList{kAdded});
        QCOMPARE(records(db), QList<QStringList>{typed});
    }

    // Every input is required, tested trimmed; a refusal writes nothing and keeps the inputs.
    void requiredInputs_data()
    {
        QTest::addColumn<int>("blank");
        for (int field : {0, 1, 2, 3, 6, 7, 8})
            QTest::newRow(qPrintable(kColumns.at(field))) << field;
    }

    void requiredInputs()
    {
        QFETCH(int, blank);
        testing::TestDatabase db;
        addPayments(db, {kAnn});
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_AddStruJF window;
        QStringList typed = kBob;
        typed[blank] = u"   "_s;
        typePayment(window, typed);
        testing::click(window, u"Command1"_s);
        QCOMPARE(messages.only(), (ui::Message{kAddRequired, u"Corvane"_s}));
        QCOMPARE(fieldTexts(window), typed);

        // Remove, once enabled by a grid click, asks the same of its inputs.
        window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(0);
        ui::setTextOf(window.control(kFields.at(blank)), u" "_s);
        messages.shown.clear();
        testing::click(window, u"Command2"_s);
        QCOMPARE(messages.only(), (ui::Message{kRemoveRequired, u"Corvane"_s}));
        QCOMPARE(records(db), QList<QStringList>{kAnn});
    }

    // A grid click copies every column but the two dates; the pickers keep what they show.
    void gridClickLeavesThePickers()
    {
        testing::TestDatabase db;
        addPayments(db);
        Frm_AddStruJF window;
        typePayment(window, {{}, {}, {}, {}, u"2011-03-01"_s, u"2011-03-02"_s});
        auto *remove = window.control<QPushButton>(u"Command2"_s);
        window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(window, u"2005"_s, u"3001"_s));
        QStringList shown = kAnnLi;
        shown[4] = u"2011-03-01"_s;
        shown[5] = u"2011-03-02"_s;
        QCOMPARE(fieldTexts(window), shown);
        QVERIFY(remove->isEnabled());
    }

    // Remove deletes the one record whose class and student number stand in the fields, as they stand.
    void removal_data()
    {
        QTest::addColumn<QString>("xue");     // Text2 after the click on Ann's record of class 2004
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<QStringList>>("left");
        const QStringList asked{kRemoveQuestion};
        QTest::newRow("the clicked record") << u"3001"_s << true << asked << QList<QStringList>{kBob, kAnnLi};
        QTest::newRow("answered No") << u"3001"_s << false << asked << QList<QStringList>{kAnn, kBob, kAnnLi};
        QTest::newRow("a number typed with a blank names no record")
            << u"3001 "_s << true << QStringList{kRemoveQuestion, kNothingRemoved}
            << QList<QStringList>{kAnn, kBob, kAnnLi};
        QTest::newRow("another number of the class") << u"3002"_s << true << asked
                                                     << QList<QStringList>{kAnn, kAnnLi};
    }

    void removal()
    {
        QFETCH(QString, xue);
        QFETCH(bool, yes);
        QFETCH(QStringList, shown);
        QFETCH(QList<QStringList>, left);
        testing::TestDatabase db;
        addPayments(db);
        testing::ScriptedMessages messages;
        messages.answer(yes ? ui::Answer::Yes : ui::Answer::No);
        Frm_AddStruJF window;
        window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(gridRow(window, u"2004"_s, u"3001"_s));
        ui::setTextOf(window.control(u"Text2"_s), xue);
        testing::click(window, u"Command2"_s);
        QCOMPARE(messages.texts(), shown);
        QCOMPARE(messages.shown.first(), (ui::Message{kRemoveQuestion, u"Tips"_s, ui::Buttons::YesNo, ui::Icon::None,
                                                      ui::Answer::Yes}));
        QCOMPARE(records(db), left);
        // Whatever the answer the grid is read again and the text fields are emptied.
        QList<QStringList> listed = window.control<ui::Grid>(u"DataGrid1"_s)->allRows();
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, left);
        QStringList emptied(kFields.size());
        emptied[4] = emptied[5] = u"2004-05-11"_s;
        QCOMPARE(fieldTexts(window), emptied);
        QVERIFY(window.control<QPushButton>(u"Command2"_s)->isEnabled());
    }
};

VELMORA_TEST(AddStruJFTest)
#include "AddStruJFTest.moc"
