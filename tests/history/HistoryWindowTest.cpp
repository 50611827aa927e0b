// The record-history window: what it shows of an entry, the filters, a removal brought back and
// a change undone, each through the window as an administrator uses it.

#include "payments/Frm_AddStruJF.h"
#include "shell/Frm_History.h"
#include "store/Module1.h"
#include "students/Frm_UpdateDangA.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kStudentColumns = u"Xue, tName, Grade, Professional, Gender, DateBirth, National, Origin, "
                                "PoliticalLandscape, HomeAddress, PostalCode, Tel, AdmissionTime, Remarks"_s;
const QStringList kLi{u"1001"_s, u"Li Ming"_s, u"G1"_s, u"Maths"_s, u"M"_s, u"1990-03-07"_s, u"Han"_s,
                      u"Hebei"_s, u"Members"_s, u"1 Long Road"_s, u"050000"_s, u"111"_s, u"2008-09-01"_s,
                      u"good"_s};
// Blanks and letters beyond ASCII where the values are free text, so "as it was" means every byte.
const QStringList kPayment{u"2005"_s, u"3001"_s, u" Ann  Lí "_s, u"Maths"_s, u"2011-03-01"_s, u"2011-03-02"_s,
                           u"4 800,00"_s, u"4800\t"_s, u"０"_s};
const QString kPaymentDuplicate = u"hasPaying，Please Re - Input！"_s;

void addStudent(testing::TestDatabase &db, const QStringList &row)
{
    db.exec(u"insert into Student_records (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(kStudentColumns),
            QVariantList(row.begin(), row.end()));
}

void addPayment(testing::TestDatabase &db, const QStringList &row)
{
    db.exec(u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, QVariantList(row.begin(), row.end()));
}

// An entry written as the triggers write it, at a moment of the test's choosing.
void addEntry(testing::TestDatabase &db, const QString &atLocal, const QString &account, const QString &kind,
              const QString &action, const QString &rowKey)
{
    const QString json = testing::onTestServer() ? u"CAST(? AS jsonb)"_s : u"?"_s;
    db.exec(u"insert into History (AtUtc, AtLocal, Account, Kind, Action, RowKey, Before, After) "
            "values (?, ?, ?, ?, ?, %1, NULL, %1)"_s.arg(json),
            {atLocal.left(19) + u".000Z"_s, atLocal, account, kind, action, rowKey, u"{}"_s});
}

ui::Grid *entries(Frm_History &window) { return window.control<ui::Grid>(u"DataGrid1"_s); }

// The entries the window lists, each as "account kind action".
QStringList listed(Frm_History &window)
{
    QStringList shown;
    for (const QStringList &row : entries(window)->allRows())
        shown << row.mid(2, 3).join(u' ');
    return shown;
}

// The row of the newest entry of KIND and ACTION, -1 for none.
int newest(Frm_History &window, const QString &kind, const QString &action)
{
    const QList<QStringList> rows = entries(window)->allRows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).at(3) == kind && rows.at(row).at(4) == action)
            return row;
    }
    return -1;
}

// The chosen entry's fields as "<mark>|field|before|after", and the changed ones' accessible texts.
QStringList fieldRows(Frm_History &window)
{
    auto *table = window.control<QTableWidget>(u"DataGrid2"_s);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << table->item(row, column)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

QPushButton *button(Frm_History &window, const QString &name) { return window.control<QPushButton>(name); }

QList<QStringList> payments(testing::TestDatabase &db) { return db.rows(u"select * from Paying_Table"_s); }

// Removes the payment of class GRADE and number XUE through the entry window, as a user does.
void removePaymentInWindow(const QString &grade, const QString &xue)
{
    testing::ScriptedMessages messages;
    messages.answer(ui::Answer::Yes);
    Frm_AddStruJF window;
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    const QList<QStringList> rows = grid->allRows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).at(0) == grade && rows.at(row).at(1) == xue)
            grid->clickRow(row);
    }
    testing::click(window, u"Command2"_s);
}

} // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::AdminFlag = 1; }
    void cleanup() { Module1::AdminFlag = 0; }

    // An address corrected in the student edit window: the change is listed first, and chosen it
    // shows every field before and after, the address alone marked (in bold, and so told).
    void correctedAddressIsMarked()
    {
        testing::TestDatabase db;
        addStudent(db, kLi);
        {
            Module1::LastQuery = {u"select * from Student_records"_s, {}};
            testing::ScriptedMessages messages;
            messages.answer(ui::Answer::Yes);
            Frm_UpdateDangA edit;
            edit.show();
            // Every field as it stands, the address corrected (the dates' pickers left untouched).
            const QStringList fields{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Combo2"_s, {}, u"Text7"_s,
                                     u"Text8"_s, u"Combo1"_s, u"Text9"_s, u"Text10"_s, u"Text11"_s, {}, u"Text13"_s};
            QStringList corrected = kLi;
            corrected[9] = u"9 Sea Street"_s;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (!fields.at(i).isEmpty())
                    ui::setTextOf(edit.control(fields.at(i)), corrected.at(i));
            }
            testing::click(edit, u"Command1"_s);
            QCOMPARE(messages.texts(), QStringList{u"You Determined To Laws？"_s});
            QCOMPARE(db.rows(u"select HomeAddress from Student_records"_s), QList<QStringList>{{u"9 Sea Street"_s}});
        }
        testing::ScriptedMessages messages;
        Frm_History window;
        QCOMPARE(newest(window, u"Student_records"_s, u"change"_s), 0);
        entries(window)->clickRow(0);
        const QStringList rows = fieldRows(window);
        QCOMPARE(rows.size(), kLi.size());
        QVERIFY2(rows.contains(u"*|HomeAddress|1 Long Road|9 Sea Street"_s), qPrintable(rows.join(u"; "_s)));
        QVERIFY2(rows.contains(u"|tName|Li Ming|Li Ming"_s), qPrintable(rows.join(u"; "_s)));
        QCOMPARE(rows.filter(u"*|"_s).size(), 1);
        auto *table = window.control<QTableWidget>(u"DataGrid2"_s);
        const int address = int(rows.indexOf(u"*|HomeAddress|1 Long Road|9 Sea Street"_s));
        QVERIFY(table->item(address, 1)->font().bold());
        QVERIFY(!table->item(address == 0 ? 1 : 0, 1)->font().bold());
        QVERIFY(table->item(address, 0)->data(Qt::AccessibleTextRole).toString().contains(u"changed"_s));
        QVERIFY(button(window, u"Command3"_s)->isEnabled());
        QVERIFY(!button(window, u"Command2"_s)->isEnabled());
        QCOMPARE(messages.texts(), QStringList());
    }

    // A payment removed in its entry window comes back exactly as it was, with an entry of its own;
    // while another record holds its key, the entry window's duplicate message refuses it.
    void removedPaymentBroughtBack_data()
    {
        QTest::addColumn<bool>("keyTakenAgain");
        QTest::newRow("key free") << false;
        QTest::newRow("key taken again") << true;
    }

    void removedPaymentBroughtBack()
    {
        QFETCH(bool, keyTakenAgain);
        testing::TestDatabase db;
        addPayment(db, kPayment);
        const QList<QStringList> stored = payments(db);
        removePaymentInWindow(u"2005"_s, u"3001"_s);
        QCOMPARE(payments(db), QList<QStringList>());
        QStringList other = kPayment;
        other[2] = u"Someone Else"_s;
        if (keyTakenAgain)
            addPayment(db, other);

        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_History window;
        const int removal = newest(window, u"Paying_Table"_s, u"remove"_s);
        QVERIFY(removal >= 0);
        entries(window)->clickRow(removal);
        QVERIFY(!button(window, u"Command3"_s)->isEnabled());
        QVERIFY(button(window, u"Command2"_s)->isEnabled());
        testing::click(window, u"Command2"_s);
        if (keyTakenAgain) {
            QCOMPARE(messages.texts(), (QStringList{u"Bring the removed record back as it was?"_s, kPaymentDuplicate}));
            QCOMPARE(payments(db), (QList<QStringList>{other}));
            return;
        }
        QCOMPARE(messages.texts(), (QStringList{u"Bring the removed record back as it was?"_s, Frm_History::kBroughtBack}));
        QCOMPARE(payments(db), stored);
        QCOMPARE(payments(db), (QList<QStringList>{kPayment}));
        // The bringing back is an add of its own, now the newest entry.
        QCOMPARE(newest(window, u"Paying_Table"_s, u"add"_s), 0);
    }

    // Undo puts the earlier values back only while the row holds what the change wrote;
    // otherwise it names what changed since and writes nothing.
    void undo_data()
    {
        QTest::addColumn<QString>("laterCounsellor"); // empty: no later change
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("untouched since") << QString() << Frm_History::kUndone
                                         << QStringList{u"2004"_s, u"Maths"_s, u"40"_s, u"Ms Wu"_s, u"first"_s};
        QTest::newRow("changed since")
            << u"Mr Qian"_s
            << Frm_History::kChangedSince.arg(u"Counsellors now holds \"Mr Qian\", where this change left \"Ms Wu\"."_s)
            << QStringList{u"2004"_s, u"Maths"_s, u"40"_s, u"Mr Qian"_s, u"second"_s};
    }

    void undo()
    {
        QFETCH(QString, laterCounsellor);
        QFETCH(QString, said);
        QFETCH(QStringList, row);
        testing::TestDatabase db;
        db.exec(u"insert into Class_Table values ('2004', 'Maths', '40', 'Ms Wu', 'first')"_s);
        db.exec(u"update Class_Table set Remarks = 'second'"_s);
        if (!laterCounsellor.isEmpty())
            db.exec(u"update Class_Table set Counsellors = ?"_s, {laterCounsellor});
        testing::ScriptedMessages messages;
        messages.answer(ui::Answer::Yes);
        Frm_History window;
        // The first change: the remarks.
        const QList<QStringList> rows = entries(window)->allRows();
        int first = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).at(3) == u"Class_Table"_s && rows.at(i).at(4) == u"change"_s)
                first = i;
        }
        QVERIFY(first >= 0);
        entries(window)->clickRow(first);
        QVERIFY(fieldRows(window).contains(u"*|Remarks|first|second"_s));
        const QString count = u"select count(*) from History"_s;
        const int before = db.rows(count).first().first().toInt();
        testing::click(window, u"Command3"_s);
        QCOMPARE(messages.texts(), (QStringList{u"Undo this change and put the earlier values back?"_s, said}));
        QCOMPARE(db.rows(u"select * from Class_Table"_s), QList<QStringList>{row});
        // An undo is a change with an entry of its own; a refused one writes nothing.
        QCOMPARE(db.rows(count).first().first().toInt(), before + (laterCounsellor.isEmpty() ? 1 : 0));
    }

    // The filters, each alone and together, over entries of known moments and accounts.
    void filters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("from"); // empty: open
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("shown");
        const QString first = u"anna Class_Table change"_s;
        const QString second = u"ben Student_records remove"_s;
        const QString third = u"anna Paying_Table add"_s;
        QTest::newRow("kind") << u"Paying_Table"_s << QString() << QString() << QString() << QString() << QStringList{third};
        QTest::newRow("key text") << QString() << u"10o1"_s << QString() << QString() << QString() << QStringList{second};
        QTest::newRow("account, newest first") << QString() << QString() << u"anna"_s << QString() << QString()
                                               << QStringList{third, first};
        QTest::newRow("account and kind") << u"Class_Table"_s << QString() << u"anna"_s << QString() << QString()
                                          << QStringList{first};
        QTest::newRow("up to a day, that day included") << QString() << QString() << QString() << QString()
                                                        << u"2024-03-15"_s << QStringList{second, first};
        QTest::newRow("a range") << QString() << QString() << QString() << u"2024-03-02"_s << u"2024-04-02"_s
                                 << QStringList{third, second};
        QTest::newRow("a key's quote is only text") << QString() << u"\"2004\""_s << QString() << QString() << QString()
                                                    << QStringList{first};
    }

    void filters()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, account);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, shown);
        testing::TestDatabase db;
        addEntry(db, u"2024-03-01T10:00:00.000+02:00"_s, u"anna"_s, u"Class_Table"_s, u"change"_s, u"[\"2004\", \"Maths\"]"_s);
        addEntry(db, u"2024-03-15T23:59:00.000+02:00"_s, u"ben"_s, u"Student_records"_s, u"remove"_s,
                 u"[\"10O1\", \"Li\"]"_s);
        addEntry(db, u"2024-04-02T08:00:00.000+02:00"_s, u"anna"_s, u"Paying_Table"_s, u"add"_s, u"[\"2005\", \"3001\"]"_s);
        testing::ScriptedMessages messages;
        Frm_History window;
        QVERIFY(window.control<QComboBox>(u"Combo1"_s)->findText(u"Paying_Table"_s) >= 0);
        QVERIFY(window.control<QComboBox>(u"Combo2"_s)->findText(u"ben"_s) >= 0);
        ui::setTextOf(window.control(u"Combo1"_s), kind);
        ui::setTextOf(window.control(u"Text1"_s), key);
        ui::setTextOf(window.control(u"Combo2"_s), account);
        if (!from.isEmpty()) {
            window.control<QCheckBox>(u"Check1"_s)->setChecked(true);
            window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate(QDate::fromString(from, Qt::ISODate));
        }
        if (!to.isEmpty()) {
            window.control<QCheckBox>(u"Check2"_s)->setChecked(true);
            window.control<ui::DatePicker>(u"DTPicker2"_s)->setDate(QDate::fromString(to, Qt::ISODate));
        }
        testing::click(window, u"Command1"_s);
        QCOMPARE(listed(window), shown);
        QCOMPARE(messages.texts(), QStringList());
    }

    // An account's entry is shown, but neither brought back nor undone: the window says why.
    void accountEntryShownOnly()
    {
        testing::TestDatabase db;
        db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
        db.exec(u"delete from Profile where tUser = 'clerk'"_s);
        testing::ScriptedMessages messages;
        Frm_History window;
        const int removal = newest(window, u"Profile"_s, u"remove"_s);
        QVERIFY(removal >= 0);
        entries(window)->clickRow(removal);
        QVERIFY(fieldRows(window).contains(u"|tUser|clerk|"_s));
        QVERIFY(!button(window, u"Command2"_s)->isEnabled());
        QVERIFY(!button(window, u"Command3"_s)->isEnabled());
        QCOMPARE(window.control<QLabel>(u"Label5"_s)->text(), Frm_History::kAccountShownOnly);
        for (const QString &row : fieldRows(window))
            QVERIFY2(!row.contains(u"secret"_s) && !row.startsWith(u"|tPassword"_s), qPrintable(row));
    }

    // A Users account is refused the window, and nothing of the history is read for it.
    void usersAccountRefused()
    {
        testing::TestDatabase db;
        Module1::AdminFlag = 0;
        testing::ScriptedMessages messages;
        Frm_History window;
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        window.show();
        QVERIFY(!window.isVisible());
        QCOMPARE(messages.texts(), (QStringList{Frm_History::kNotAdministrator, Frm_History::kNotAdministrator}));
        QCOMPARE(entries(window)->rowCount(), 0);
    }
};

VELMORA_TEST(HistoryWindowTest)
#include "HistoryWindowTest.moc"
