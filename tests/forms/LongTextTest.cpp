// Values as long as the database holds: a remark of a mebibyte pasted and added whole, in words
// or on one line without a blank; a key longer than a text box's usual limit copied from the
// grid whole (so Remove finds its row); the grid showing the start of a long cell while the
// window gets the whole value; a one-line mebibyte copied by a click and added again unchanged.

#include "classes/Frm_AddClass.h"
#include "store/Database.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A mebibyte of remark in one paragraph, wider than any box, as a paste from a document gives.
QString longRemark()
{
    QString remark;
    for (int i = 0; remark.size() < 1024 * 1024; ++i)
        remark += u"remark %1 备注 "_s.arg(i);
    return remark;
}

// A mebibyte on one line with no blank to wrap it at: Latin and Chinese letters, and a
// character outside the basic plane, so that a cut or a changed character shows.
QString oneLineRemark()
{
    QString remark;
    for (int i = 0; remark.size() < 1024 * 1024; ++i)
        remark += u"x%1备注𝄞"_s.arg(i);
    return remark;
}

// Longer than the 32,767 characters a text box takes unless told otherwise.
const QString kLongKey = QString(40000, u'7') + u"end"_s;

} // namespace

class LongTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pastedRemarkIsAddedWhole_data();
    void pastedRemarkIsAddedWhole();
    void gridClickCopiesLongValuesWhole();
    void oneLineRemarkSurvivesClickAndIncrease();
};

void LongTextTest::pastedRemarkIsAddedWhole_data()
{
    QTest::addColumn<QString>("remark");
    QTest::newRow("in words") << longRemark();
    QTest::newRow("on one line without a blank") << oneLineRemark();
}

void LongTextTest::pastedRemarkIsAddedWhole()
{
    QFETCH(QString, remark);
    testing::TestDatabase db;
    testing::Driver<Frm_AddClass> add;
    add.type({{u"Text1"_s, kLongKey}, {u"Text2"_s, u"Maths"_s}, {u"Text3"_s, u"30"_s}, {u"Text4"_s, u"Li"_s}});
    QApplication::clipboard()->setText(remark);
    auto *remarks = add.window.control<QPlainTextEdit>(u"Text5"_s);
    remarks->setFocus();
    remarks->paste();
    testing::ScriptedMessages boxes;
    add.click(u"Command1"_s);
    QCOMPARE(boxes.texts(), QStringList{u"AddSuccess!"_s});
    store::Connection connection;
    const auto stored = connection.select({u"select Grade, Remarks from Class_Table"_s, {}});
    QVERIFY(stored && stored->rows.size() == 1);
    QCOMPARE(stored->rows[0][0].toString(), kLongKey);
    QCOMPARE(stored->rows[0][1].toString(), remark);
}

void LongTextTest::gridClickCopiesLongValuesWhole()
{
    testing::TestDatabase db;
    const QString remark = longRemark();
    db.exec(u"insert into Class_Table values ('2004', 'Physics', '38', 'Wang', ' ')"_s);
    db.exec(u"insert into Class_Table values (?, 'Maths', '30', 'Li', ?)"_s, {kLongKey, remark});

    testing::Driver<Frm_AddClass> add;
    auto *grid = add.window.control<ui::Grid>(u"DataGrid1"_s);
    QCOMPARE(grid->rowCount(), 2);
    // The grid shows the start of each long cell, so drawing the row stays quick.
    const QString shownKey = grid->model()->index(1, 0).data().toString();
    const QString shownRemark = grid->model()->index(1, 4).data().toString();
    QVERIFY(kLongKey.startsWith(shownKey.left(100)) && shownKey.size() < 2000);
    QVERIFY(remark.startsWith(shownRemark.left(100)) && shownRemark.size() < 2000);
    QVERIFY(grid->model()->index(1, 0).data(Qt::ToolTipRole).toString().size() < 2000);

    grid->clickRow(1);
    QCOMPARE(add.text(u"Text1"_s), kLongKey);
    QCOMPARE(add.text(u"Text5"_s), remark);
    testing::ScriptedMessages boxes;
    boxes.answer(ui::Answer::Yes);
    add.click(u"Command2"_s);
    QCOMPARE(boxes.texts(), QStringList{u"You Determined To Remove？"_s});
    store::Connection connection;
    const auto left = connection.select({u"select Grade from Class_Table"_s, {}});
    QVERIFY(left);
    QCOMPARE(left->rows, (QList<QVariantList>{{u"2004"_s}}));
}

void LongTextTest::oneLineRemarkSurvivesClickAndIncrease()
{
    testing::TestDatabase db;
    const QString remark = oneLineRemark();
    db.exec(u"insert into Class_Table values ('2004', 'Maths', '30', 'Li', ?)"_s, {remark});

    testing::Driver<Frm_AddClass> add;
    add.window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(0);
    QCOMPARE(add.text(u"Text5"_s), remark);
    // The same class in another year: the remark goes into the new row as it came.
    add.type({{u"Text1"_s, u"2005"_s}});
    testing::ScriptedMessages boxes;
    add.click(u"Command1"_s);
    QCOMPARE(boxes.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(add.text(u"Text5"_s), QString());
    store::Connection connection;
    const auto stored = connection.select({u"select Remarks from Class_Table where Grade = '2005'"_s, {}});
    QVERIFY(stored && stored->rows.size() == 1);
    QCOMPARE(stored->rows[0][0].toString().toUtf8(), remark.toUtf8());
}

VELMORA_TEST(LongTextTest)
#include "LongTextTest.moc"
