// What only the student-file entry window has: the combo boxes' lists, the two date pickers
// and what a grid click copies (every column but the dates).

#include "store/Paging.h"
#include "students/Frm_AddDangA.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the entry window through its named controls against a database created in each test, then
// compares stored rows, message texts and what the controls hold afterwards. The helpers fill the
// text controls and read back lists, while the tests set the pickers themselves. A click on
// Command1 performs the add. The order of setup matters: rows the grid should list go in before
// the window is built, and the scripted messages exist before the click that reports.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Types a complete student file with this Xue, gender and political status.
void fill(Frm_AddDangA &window, const QString &xue, const QString &gender = u"F"_s,
          const QString &political = u"Nothing"_s)
{
    // The pickers have no entry here, so a test can set its dates before or after calling this.
    // Combo2 and Combo1 receive typed text, not a chosen list entry.
    const std::pair<const char16_t *, QString> values[] = {
        {u"Text1", xue},          {u"Text2", u"Li Na"_s},  {u"Text3", u"2004"_s},
        {u"Text4", u"Physics"_s}, {u"Combo2", gender},     {u"Text7", u"Han"_s},
        {u"Text8", u"Hunan"_s},   {u"Combo1", political},  {u"Text9", u"2 Hill Street"_s},
        {u"Text10", u"410000"_s}, {u"Text11", u"7654321"_s}, {u"Text12", u"note"_s},
    };
    for (const auto &[name, text] : values)
        ui::setTextOf(window.control(QString::fromUtf16(name)), text);
}

// Callers dereference the result at once, so the name must belong to a date picker.
ui::DatePicker *picker(Frm_AddDangA &window, const QString &name) { return window.control<ui::DatePicker>(name); }

} // namespace

class AddDangATest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening();
    void comboTexts_data();
    void comboTexts();
    void datesWritten_data();
    void datesWritten();
    void gridClickKeepsDates();
    void gridFollowsWritesWhileCounting_data();
    void gridFollowsWritesWhileCounting();
    void gridJumpsBeforeTheCount_data();
    void gridJumpsBeforeTheCount();
};

void AddDangATest::opening()
{
    testing::TestDatabase db;
    Frm_AddDangA window;
    // The order counts as well as the content, because comboTexts picks entries by index.
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo2"_s)), (QStringList{u"M"_s, u"F"_s}));
    QCOMPARE(itemsOf(window.control<QComboBox>(u"Combo1"_s)),
             (QStringList{u"Members"_s, u"Party members"_s, u"Nothing"_s}));
    for (const QString &combo : {u"Combo1"_s, u"Combo2"_s}) {
        // An editable box can show text that differs from its current entry, so blank text alone
        // would not prove that nothing is selected.
        QCOMPARE(ui::textOf(window.control(combo)), QString());
        QCOMPARE(window.control<QComboBox>(combo)->currentIndex(), -1); // no entry preselected
    }
    // gridClickKeepsDates relies on this fixed opening date for the picker it leaves alone.
    for (const QString &name : {u"DTPicker2"_s, u"DTPicker3"_s})
        QCOMPARE(picker(window, name)->date(), QDate(2004, 5, 11));
    QVERIFY(window.control<QPushButton>(u"Command1"_s)->isEnabled());
    QVERIFY(!window.control<QPushButton>(u"Command2"_s)->isEnabled());
    // No student file has been inserted here, so the grid must have its fourteen headings even
    // without rows.
    QCOMPARE(window.control<ui::Grid>(u"DataGrid1"_s)->columns(),
             (QStringList{u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Gender"_s, u"DateBirth"_s,
                          u"National"_s, u"Origin"_s, u"PoliticalLandscape"_s, u"HomeAddress"_s, u"PostalCode"_s,
                          u"Tel"_s, u"AdmissionTime"_s, u"Remarks"_s}));
}

void AddDangATest::comboTexts_data()
{
    QTest::addColumn<int>("genderIndex"); // -1: typed
    QTest::addColumn<QString>("gender");
    QTest::addColumn<int>("politicalIndex");
    QTest::addColumn<QString>("political");
    // For a picked entry the text is only the expected value and must agree with the list: index 1
    // of M, F is F, and index 1 of Members, Party members, Nothing is Party members.
    QTest::newRow("picked from the lists") << 1 << u"F"_s << 1 << u"Party members"_s;
    QTest::newRow("typed, not in the lists") << -1 << u"Female"_s << -1 << u"League member"_s;
    // Both texts come close to a list entry. Storing M or Nothing instead, or dropping the
    // trailing blank, would fail the comparison.
    QTest::newRow("typed in other letter case") << -1 << u"m"_s << -1 << u"nothing "_s;
}

// A picked entry and a typed text are stored alike, as they read in the box.
void AddDangATest::comboTexts()
{
    QFETCH(int, genderIndex);
    QFETCH(QString, gender);
    QFETCH(int, politicalIndex);
    QFETCH(QString, political);
    testing::TestDatabase db;
    Frm_AddDangA window;
    fill(window, u"1001"_s);
    auto *genderBox = window.control<QComboBox>(u"Combo2"_s);
    auto *politicalBox = window.control<QComboBox>(u"Combo1"_s);
    // fill has already typed F and Nothing. A negative index replaces that with typed text, any
    // other index chooses the list entry.
    genderIndex < 0 ? ui::setTextOf(genderBox, gender) : genderBox->setCurrentIndex(genderIndex);
    politicalIndex < 0 ? ui::setTextOf(politicalBox, political) : politicalBox->setCurrentIndex(politicalIndex);
    testing::ScriptedMessages messages;
    window.control<QPushButton>(u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    // The expected list holds one row, so this also proves that the click added exactly one file.
    QCOMPARE(db.rows(u"select Gender, PoliticalLandscape from Student_records"_s),
             (QList<QStringList>{{gender, political}}));
    QCOMPARE(genderBox->currentText(), QString());
    QCOMPARE(politicalBox->currentText(), QString());
    // Emptied boxes choose nothing: the arrow key starts again from the first entry.
    QTest::keyClick(genderBox, Qt::Key_Down);
    QTest::keyClick(politicalBox, Qt::Key_Down);
    // Had emptying cleared only the text and left index 1 behind, the arrow key would move the
    // political box on to index 2, Nothing, instead of Members.
    QCOMPARE(genderBox->currentText(), u"M"_s);
    QCOMPARE(politicalBox->currentText(), u"Members"_s);
}

void AddDangATest::datesWritten_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("admission");
    QTest::newRow("opening dates") << QDate(2004, 5, 11) << QDate(2004, 5, 11);
    // Birth and admission differ here and in the next row, so storing them in each other's columns
    // would be noticed; the opening dates, being equal, cannot show that.
    QTest::newRow("leap day") << QDate(1988, 2, 29) << QDate(2006, 9, 1);
    QTest::newRow("earliest and latest") << QDate(1601, 1, 1) << QDate(9999, 12, 31);
}

// The pickers' dates are stored as yyyy-MM-dd; the pickers keep them after the add.
void AddDangATest::datesWritten()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, admission);
    testing::TestDatabase db;
    Frm_AddDangA window;
    // The dates go in before the text fields, so filling those must not disturb the pickers.
    picker(window, u"DTPicker2"_s)->setDate(birth);
    picker(window, u"DTPicker3"_s)->setDate(admission);
    fill(window, u"1001"_s);
    testing::ScriptedMessages messages;
    window.control<QPushButton>(u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(db.rows(u"select DateBirth, AdmissionTime from Student_records"_s),
             (QList<QStringList>{{birth.toString(Qt::ISODate), admission.toString(Qt::ISODate)}}));
    QCOMPARE(picker(window, u"DTPicker2"_s)->date(), birth);
    QCOMPARE(picker(window, u"DTPicker3"_s)->date(), admission);
}

// A click copies the twelve text columns, not the dates; adding after it stores the dates the
// pickers show, not the clicked row's.
void AddDangATest::gridClickKeepsDates()
{
    testing::TestDatabase db;
    // The row's dates, 1986-03-02 and 2004-09-01, differ from what either picker shows below, so a
    // copied date would stand out. The remark is a single blank, which must reach Text12
    // unchanged.
    db.exec(u"insert into Student_records values ('1001', 'Zhang San', '2004', 'Computer', 'M', '1986-03-02', "
            "'Han', 'Beijing', 'Members', '1 Lake Road', '100000', '5551234', '2004-09-01', ' ')"_s);
    Frm_AddDangA window;
    // One picker is moved and the other keeps its opening date, so both situations are covered by
    // the one click.
    picker(window, u"DTPicker2"_s)->setDate({1990, 6, 15});
    window.control<ui::Grid>(u"DataGrid1"_s)->clickRow(0);

    // These follow the table's column order with DateBirth and AdmissionTime left out, which is
    // why Text7, for National, comes straight after Combo2, for Gender.
    const QStringList boxes{u"Text1"_s, u"Text2"_s, u"Text3"_s,  u"Text4"_s,  u"Combo2"_s, u"Text7"_s,
                            u"Text8"_s, u"Combo1"_s, u"Text9"_s, u"Text10"_s, u"Text11"_s, u"Text12"_s};
    QStringList copied;
    for (const QString &box : boxes)
        copied << ui::textOf(window.control(box));
    QCOMPARE(copied, (QStringList{u"1001"_s, u"Zhang San"_s, u"2004"_s, u"Computer"_s, u"M"_s, u"Han"_s,
                                  u"Beijing"_s, u"Members"_s, u"1 Lake Road"_s, u"100000"_s, u"5551234"_s, u" "_s}));
    QCOMPARE(picker(window, u"DTPicker2"_s)->date(), QDate(1990, 6, 15));
    QCOMPARE(picker(window, u"DTPicker3"_s)->date(), QDate(2004, 5, 11));

    // The new name lets the query below find the added row alone. Xue stays 1001, so the add must
    // accept a second file with the same number.
    ui::setTextOf(window.control(u"Text2"_s), u"Zhang Si"_s);
    testing::ScriptedMessages messages;
    window.control<QPushButton>(u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    QCOMPARE(db.rows(u"select DateBirth, AdmissionTime from Student_records where tName = 'Zhang Si'"_s),
             (QList<QStringList>{{u"1990-06-15"_s, u"2004-05-11"_s}}));
}

void AddDangATest::gridFollowsWritesWhileCounting_data()
{
    QTest::addColumn<bool>("removing");
    QTest::addColumn<bool>("held"); // the first walk along the order held back (then a read walks itself)
    QTest::addColumn<bool>("jumped"); // the grid scrolled to its middle before the write
    for (const bool removing : {false, true}) {
        for (const bool held : {false, true}) {
            for (const bool jumped : {false, true}) {
                QTest::newRow(qPrintable(u"%1, the walk %2%3"_s.arg(removing ? u"Remove"_s : u"Increase"_s,
                                                                    held ? u"held"_s : u"running"_s,
                                                                    jumped ? u", the middle shown"_s : QString())))
                    << removing << held << jumped;
            }
        }
    }
}

// A long table's grid is read again after Increase or Remove while the walk along its order
// goes on (or is held back), also when the middle was shown before: the row added shows at its
// place and the one removed is gone, and every row around them and across the walk's anchors
// and parts is the table's own, in order.
void AddDangATest::gridFollowsWritesWhileCounting()
{
    QFETCH(bool, removing);
    QFETCH(bool, held);
    QFETCH(bool, jumped);
    testing::TestDatabase db;
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 5999) "
            "insert into Student_records (Xue, tName) select 'S' || (10000 + 2 * i), 'N' || i from n"_s);
    store::PagedQuery::setThreadSpan(300); // 6,000 rows are walked on several threads
    if (held)
        store::PagedQuery::holdCounting();
    const auto asDelivered = qScopeGuard([held] {
        store::PagedQuery::setThreadSpan(0);
        if (held)
            store::PagedQuery::releaseCounting();
    });
    Frm_AddDangA window;
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    grid->resize(600, 300);
    grid->show();
    if (jumped) {
        // Before the walk has counted, the middle may be read at an estimated place: the rows
        // shown are still the order's own, one after the other.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
        const int top = grid->shownRowAt(1);
        const int number = grid->value(top, 0).mid(1).toInt();
        QVERIFY(number >= 10000 && number % 2 == 0);
        for (const int below : {1, 2, 20})
            QCOMPARE(grid->value(top + below, 0), u"S%1"_s.arg(number + 2 * below));
    }
    testing::ScriptedMessages messages;
    if (removing) {
        grid->clickRow(0); // Remove is offered once a row is chosen
        fill(window, u"S15000"_s);
        ui::setTextOf(window.control(u"Text2"_s), u"N2500"_s);
        messages.answer(ui::Answer::Yes);
        window.control<QPushButton>(u"Command2"_s)->click();
        QCOMPARE(messages.texts(), QStringList{u"You Determined To Remove？"_s});
        QCOMPARE(db.rows(u"select count(*) from Student_records"_s), (QList<QStringList>{{u"5999"_s}}));
    } else {
        fill(window, u"S15001"_s);
        window.control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
    }
    const QList<QStringList> expected = db.rows(u"select Xue from Student_records order by Xue"_s);
    const int last = int(expected.size()) - 1;
    for (const int row : {2501, 2500, 2499, 0, 1023, 1024, 1025, 2047, 2048, 3071, 3072, 4500, last})
        QCOMPARE(grid->value(row, 0), expected.at(row).first());
    QCOMPARE(grid->rowCount(), expected.size());
    QCOMPARE(grid->value(last, 0), u"S21998"_s);
}

void AddDangATest::gridJumpsBeforeTheCount_data()
{
    QTest::addColumn<QString>("then"); // what follows the jump while the places are estimated
    for (const char *then : {"the count arrives", "Ctrl+End", "Ctrl+Home and back", "Increase", "Remove"})
        QTest::newRow(then) << QString::fromLatin1(then);
}

// A jump to the middle before the walk along the order has counted shows at once a true run of
// the order from a place that is an estimate (four rows tie in each Xue: on the file in the
// order they were stored, on the server by name, which is the same here); once the count
// arrives the same records are shown at their true places, the current and the selected one
// staying on the same records. Ctrl+End and Ctrl+Home, a jump back and a write in that time all
// end on the rows' true places.
void AddDangATest::gridJumpsBeforeTheCount()
{
    QFETCH(QString, then);
    testing::TestDatabase db;
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 19999) "
            "insert into Student_records (Xue, tName) select 'S' || (10000 + i / 4), 'N' || (100000 + i) from n"_s);
    if (testing::onTestServer())
        db.exec(u"analyze Student_records"_s); // the statistics a server's estimate starts from
    // Fewer rows than the span of their row ids, and than the server's statistics hold: the
    // last rows, too, move when the count arrives.
    db.exec(u"delete from Student_records where substr(tName, 6, 2) = '07'"_s);
    // Ties in the grid's order: the file's in the order the rows were stored, the server's by name.
    const QString ties = testing::onTestServer() ? u"tName"_s : u"rowid"_s;
    const auto ordered = [&db, ties] {
        return db.rows(u"select Xue, tName from Student_records order by Xue, %1"_s.arg(ties));
    };
    QList<QStringList> expected = ordered();
    const qsizetype stored = expected.size();
    QCOMPARE(stored, 19800);
    store::PagedQuery::setThreadSpan(300); // 20,000 rows are walked on threads
    store::PagedQuery::holdCounting();
    auto release = qScopeGuard([] { store::PagedQuery::releaseCounting(); });
    const auto asDelivered = qScopeGuard([] { store::PagedQuery::setThreadSpan(0); });
    Frm_AddDangA window;
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    grid->resize(600, 300);
    grid->show();
    QScrollBar *bar = grid->verticalScrollBar();
    const auto recordAt = [grid](int row) { return QStringList{grid->value(row, 0), grid->value(row, 1)}; };
    const auto numberShownAt = [grid](int row) {
        return grid->model()->headerData(row - grid->shownRowAt(1) + grid->rowAt(1), Qt::Vertical).toString();
    };
    // Each row shown and a few around it, one after the other in the order, from the record
    // at the top: where that record truly stands.
    const auto checkRun = [&](int top) {
        const qsizetype place = expected.indexOf(recordAt(top));
        if (place < 0)
            return qsizetype(-1);
        for (int k = -8; k < 40; ++k) {
            if (top + k < 0 || place + k >= expected.size())
                continue;
            if (recordAt(top + k) != expected.at(place + k))
                return qsizetype(-1);
        }
        return place;
    };

    bar->setValue(bar->maximum() / 2);
    const int top = grid->shownRowAt(1);
    QCOMPARE(top, bar->maximum() / 2);
    const QStringList topRecord = recordAt(top);
    const qsizetype truePlace = checkRun(top);
    QVERIFY2(truePlace >= 0, qPrintable(topRecord.join(u' ')));
    QVERIFY(truePlace != top); // the estimate is some rows off here: the rows are seen to move
    QVERIFY(numberShownAt(top).isEmpty()); // numbered once its place is known
    QVERIFY(!grid->accessibleDescription().startsWith(u"Row"_s));
    grid->clickRow(top + 3);
    const QStringList chosen = recordAt(top + 3);
    QCOMPARE(window.control<QLineEdit>(u"Text1"_s)->text(), chosen.at(0));
    QCOMPARE(grid->accessibleDescription(), grid->rowValues(top + 3).join(u", "_s)); // its place not told yet

    if (then == u"the count arrives"_s) {
        release.dismiss();
        store::PagedQuery::releaseCounting();
        QTRY_VERIFY(!numberShownAt(grid->shownRowAt(1)).isEmpty());
        const int moved = grid->shownRowAt(1);
        QCOMPARE(qsizetype(moved), truePlace);
        QCOMPARE(recordAt(moved), topRecord);
        QCOMPARE(numberShownAt(moved), QString::number(truePlace + 1));
        QCOMPARE(bar->value(), moved);
        QCOMPARE(grid->currentRowIndex(), moved + 3);
        QCOMPARE(recordAt(grid->currentRowIndex()), chosen);
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(grid->shownRowAt(grid->visualRect(selected.first()).center().y()), moved + 3);
        QCOMPARE(checkRun(moved), truePlace);
        QCOMPARE(grid->accessibleDescription(),
                 u"Row %1 of %2: %3"_s.arg(moved + 4).arg(expected.size()).arg(grid->rowValues(moved + 3).join(u", "_s)));
    } else if (then == u"Ctrl+End"_s) {
        // The last rows are read from the end, placed before the count the bar spans until the
        // count is there.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        const int last = grid->currentRowIndex();
        QCOMPARE(grid->shownRowAt(grid->viewport()->height() - 2), last); // the last row at the bottom
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(recordAt(last), expected.last());
        QCOMPARE(recordAt(last - 30), expected.at(expected.size() - 31));
        QVERIFY(numberShownAt(last).isEmpty());
        bar->setValue(bar->maximum() - 3000); // still among the last rows, read from the end
        const int up = grid->shownRowAt(1);
        QCOMPARE(recordAt(up), expected.at(expected.size() - 1 - (last - up)));
        QCOMPARE(recordAt(up + 20), expected.at(expected.size() - 1 - (last - up - 20)));
        QVERIFY(numberShownAt(up).isEmpty());
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->currentRowIndex(), 0);
        QCOMPARE(recordAt(0), expected.first());
        QCOMPARE(numberShownAt(0), u"1"_s);
        bar->setValue(top); // the middle's rows as before
        QCOMPARE(recordAt(grid->shownRowAt(1)), topRecord);
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentRowIndex(), last);
        release.dismiss();
        store::PagedQuery::releaseCounting();
        QTRY_VERIFY(!numberShownAt(grid->currentRowIndex()).isEmpty());
        QCOMPARE(grid->currentRowIndex(), expected.size() - 1);
        QCOMPARE(recordAt(grid->currentRowIndex()), expected.last());
        QCOMPARE(numberShownAt(grid->currentRowIndex()), QString::number(expected.size()));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(grid->shownRowAt(grid->viewport()->height() - 2), expected.size() - 1);
    } else if (then == u"Ctrl+Home and back"_s) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->currentRowIndex(), 0);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(recordAt(0), expected.first());
        QCOMPARE(numberShownAt(0), u"1"_s);
        bar->setValue(top); // the same rows as before, at the same places
        QCOMPARE(recordAt(grid->shownRowAt(1)), topRecord);
        QCOMPARE(checkRun(top), truePlace);
        release.dismiss();
        store::PagedQuery::releaseCounting();
        QTRY_VERIFY(!numberShownAt(grid->shownRowAt(1)).isEmpty());
        QCOMPARE(recordAt(grid->shownRowAt(1)), topRecord);
        QCOMPARE(qsizetype(grid->shownRowAt(1)), truePlace);
        QCOMPARE(grid->currentRowIndex(), 0); // the first row stays the current one
    } else {
        testing::ScriptedMessages messages;
        const bool removing = then == u"Remove"_s;
        if (removing) {
            fill(window, chosen.at(0));
            ui::setTextOf(window.control(u"Text2"_s), chosen.at(1)); // the chosen record
            messages.answer(ui::Answer::Yes);
            window.control<QPushButton>(u"Command2"_s)->click();
            QCOMPARE(messages.texts(), QStringList{u"You Determined To Remove？"_s});
        } else {
            fill(window, u"S14000"_s); // in the middle, tied with four rows
            window.control<QPushButton>(u"Command1"_s)->click();
            QCOMPARE(messages.texts(), QStringList{u"AddSuccess!"_s});
        }
        expected = ordered();
        QCOMPARE(expected.size(), removing ? stored - 1 : stored + 1);
        QVERIFY(removing != expected.contains(chosen) || !removing);
        // Read again from the top: every row far down at its true place.
        for (const qsizetype row : {qsizetype(0), truePlace, truePlace + 3, qsizetype(16000), expected.size() - 1})
            QCOMPARE(recordAt(int(row)), expected.at(row));
        QCOMPARE(grid->rowCount(), expected.size());
    }
    release.dismiss();
    store::PagedQuery::releaseCounting();
    QCOMPARE(grid->rowCount(), expected.size());
    for (const qsizetype row : {qsizetype(1023), qsizetype(1024), truePlace, qsizetype(10000), qsizetype(16000), expected.size() - 1})
        QCOMPARE(recordAt(int(row)), expected.at(row));
}

VELMORA_TEST(AddDangATest)
#include "AddDangATest.moc"
