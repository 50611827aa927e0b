// The date pickers of the edit windows: a date the user set is written by every later "Laws"
// of that window, as the picker keeps showing it; a picker never touched is never written.

#include "courses/Frm_UpdateGrean.h"
#include "forms/EditForm.h"
#include "payments/Frm_UpdateStruJF.h"
#include "results/Frm_UpdateChengJ.h"
#include "store/Module1.h"
#include "students/Frm_UpdateDangA.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"

#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kChosen{2006, 9, 1}; // no sample row holds it in a date column

QString columnList(const store::RecordKind &kind) { return kind.columnNames().join(u", "_s); }

// The kind's rows as stored, every column in table order, by key.
QList<QStringList> stored(testing::TestDatabase &db, const store::RecordKind &kind)
{
    return db.rows(u"select %1 from %2 order by %3"_s.arg(columnList(kind), kind.table, kind.key.join(u", "_s)));
}

// Stores the kind's first three sample rows and gives them back as the database reads them.
QList<QStringList> storeSamples(testing::TestDatabase &db, const store::RecordKind &kind)
{
    QStringList marks;
    for (qsizetype i = 0; i < kind.columns.size(); ++i)
        marks << u"?"_s;
    for (int i = 0; i < 3; ++i)
        db.exec(u"insert into %1 (%2) values (%3)"_s.arg(kind.table, columnList(kind), marks.join(u", "_s)),
                kind.sampleRow(i));
    return stored(db, kind);
}

// Types ROW's values into the window's fields, the date pickers left as they are.
void typeRecord(forms::EditForm &window, const store::RecordKind &kind, const QStringList &row)
{
    for (const forms::Field &field : window.table().fields) {
        QWidget *control = window.control(field.control);
        if (!qobject_cast<ui::DatePicker *>(control))
            ui::setTextOf(control, row.at(kind.columnNames().indexOf(field.column)));
    }
}

} // namespace

class PickerKeptTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::AdminFlag = 1; }
    void cleanup() { Module1::AdminFlag = 0; }

    void setOnceWrittenByEveryLaws_data()
    {
        QTest::addColumn<ui::WindowFactory>("window");
        QTest::addColumn<QString>("picker");
        QTest::newRow("course semester") << ui::factoryOf<Frm_UpdateGrean>() << u"DTPicker1"_s;
        QTest::newRow("result semester") << ui::factoryOf<Frm_UpdateChengJ>() << u"DTPicker2"_s;
        QTest::newRow("payment semester") << ui::factoryOf<Frm_UpdateStruJF>() << u"DTPicker1"_s;
        QTest::newRow("payment date") << ui::factoryOf<Frm_UpdateStruJF>() << u"DTPicker2"_s;
        QTest::newRow("student birth") << ui::factoryOf<Frm_UpdateDangA>() << u"DTPicker1"_s;
        QTest::newRow("student admission") << ui::factoryOf<Frm_UpdateDangA>() << u"DTPicker2"_s;
    }

    // The user sets PICKER once, changes the first record, then the second without touching
    // the picker: both get its date, as it shows; the third record, not changed, keeps its
    // own; every other picker of the window, never touched, writes nothing.
    void setOnceWrittenByEveryLaws()
    {
        QFETCH(ui::WindowFactory, window);
        QFETCH(QString, picker);
        testing::TestDatabase db;
        const std::unique_ptr<ui::Window> opened = window(nullptr);
        auto &edit = *qobject_cast<forms::EditForm *>(opened.get());
        const store::RecordKind &kind = *edit.table().kind;
        const QList<QStringList> before = storeSamples(db, kind);
        Module1::LastQuery = {u"select * from %1"_s.arg(kind.table), {}};
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));

        auto *chosen = edit.control<ui::DatePicker>(picker);
        QVERIFY(chosen);
        const QList<forms::Field> &fields = edit.table().fields;
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const forms::Field &each) { return each.control == picker; });
        QVERIFY(field != fields.end());
        const qsizetype column = kind.columnNames().indexOf(field->column);

        typeRecord(edit, kind, before.at(0));
        chosen->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(chosen, kChosen.toString(Qt::ISODate));
        QCOMPARE(chosen->date(), kChosen);
        testing::click(edit, u"Command1"_s);
        typeRecord(edit, kind, before.at(1));
        QCOMPARE(chosen->date(), kChosen); // still shown after the first change
        testing::click(edit, u"Command1"_s);

        QCOMPARE(messages.texts(), (QStringList{forms::EditForm::kQuestion, forms::EditForm::kQuestion}));
        QList<QStringList> after = before;
        after[0][column] = kChosen.toString(Qt::ISODate);
        after[1][column] = kChosen.toString(Qt::ISODate);
        QCOMPARE(stored(db, kind), after);
        QCOMPARE(chosen->date(), kChosen);
    }
};

VELMORA_TEST(PickerKeptTest)
#include "PickerKeptTest.moc"
