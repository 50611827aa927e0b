// The toolkit adapter: controls made from tables, the date picker, the grid, the keys a dialog
// must not act on, and the modal chain that never nests.

#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/Paging.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"
#include "ui/Window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

const ui::ControlDef kControls[] = {
    {.name = u"Text1"_s, .kind = Kind::TextBox, .box = {120, 120, 1500, 375}},
    {.name = u"Combo1"_s, .kind = Kind::ComboBox, .box = {120, 600, 1500, 360}, .font = ui::kSong12,
     .items = {u"Administrator"_s, u"Users"_s}},
    {.name = u"DTPicker1"_s, .kind = Kind::DatePicker, .box = {120, 1080, 1500, 375}},
    {.name = u"Command1"_s, .kind = Kind::Button, .caption = u"Increase"_s, .box = {120, 1560, 1215, 495}},
};

class SampleWindow : public ui::Window {
public:
    explicit SampleWindow(QWidget *parent = nullptr)
        : ui::Window(u"SampleWindow"_s, u"Sample"_s, {4000, 2400}, parent)
    {
        ui::buildControls(this, kControls);
    }
};

} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsCarryTheirNamesAndPlaces();
    void comboKeepsTypedTextExactly();
    void comboListShowsTheBoxFace();
    void passwordBoxShowsStars();
    void enterAndEscapeDoNothingUnlessAsked();
    void songFaceAtTheLayoutSizes_data();
    void songFaceAtTheLayoutSizes();
    void datePickerRange_data();
    void datePickerRange();
    void gridShowsStatementRows();
    void gridReportsRefusal();
    void gridSpansEveryRow_data();
    void gridSpansEveryRow();
    void gridHoldsNoReadBetweenActions();
    void gridReportsAFailedRead();
    void gridWindowFollowsKeys_data();
    void gridWindowFollowsKeys();
    void gridWindowKeepsTheChosenRow();
    void gridWindowFitsItsHeight();
    void gridCountArrivesWhileScrolling();
    void gridShowsAContainsBeforeItIsListed();
    void chainDoesNotNest();
};

void ToolkitTest::controlsCarryTheirNamesAndPlaces()
{
    SampleWindow window;
    const double perTwip = window.logicalDpiX() / 1440.0;
    QCOMPARE(window.objectName(), u"SampleWindow"_s);
    QCOMPARE(window.size(), QSize(qRound(4000 * perTwip), qRound(2400 * perTwip)));
    auto *button = window.control<QPushButton>(u"Command1"_s);
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(qRound(120 * perTwip), qRound(1560 * perTwip), qRound(1215 * perTwip),
                                       qRound(495 * perTwip)));
    QCOMPARE(window.control<QComboBox>(u"Combo1"_s)->font().pointSizeF(), 12.0);
    QCOMPARE(window.control<QComboBox>(u"Combo1"_s)->currentText(), QString());
}

void ToolkitTest::comboKeepsTypedTextExactly()
{
    SampleWindow window;
    window.show();
    auto *combo = window.control<QComboBox>(u"Combo1"_s);
    QTest::keyClicks(combo, u"adm"_s);
    QCOMPARE(ui::textOf(combo), u"adm"_s); // no completion to "Administrator"
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->count(), 2); // Enter adds nothing to the list
    QCOMPARE(ui::textOf(combo), u"adm"_s);
}

void ToolkitTest::comboListShowsTheBoxFace()
{
    SampleWindow window;
    window.show();
    auto *combo = window.control<QComboBox>(u"Combo1"_s);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->font(), combo->font());
    QCOMPARE(list->model()->rowCount(), 2);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(ui::textOf(combo), u"Users"_s);
}

void ToolkitTest::passwordBoxShowsStars()
{
    QWidget window;
    const ui::ControlDef box[] = {{.name = u"Text2"_s, .kind = Kind::PasswordBox, .box = {0, 0, 1500, 375}}};
    ui::buildControls(&window, box);
    auto *password = window.findChild<QLineEdit *>(u"Text2"_s);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int(u'*'));
}

void ToolkitTest::enterAndEscapeDoNothingUnlessAsked()
{
    SampleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *button = window.control<QPushButton>(u"Command1"_s);
    QSignalSpy clicks(button, &QPushButton::clicked);
    auto *box = window.control<QLineEdit>(u"Text1"_s);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(window.isVisible());
    window.setCancelButton(button);
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 1);
}

void ToolkitTest::songFaceAtTheLayoutSizes_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("usual") << 10.5;
    QTest::newRow("combo boxes") << 12.0;
}

void ToolkitTest::songFaceAtTheLayoutSizes()
{
    QFETCH(double, points);
    // "宋体" is drawn in an installed Song-style face, never the platform's fallback sans.
    const QStringList songFaces{u"AR PL SungtiL GB"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s,
                                u"Noto Sans CJK SC"_s, u"WenQuanYi Zen Hei"_s};
    const QStringList installed = QFontDatabase::families();
    if (std::none_of(songFaces.begin(), songFaces.end(), [&](const QString &face) { return installed.contains(face); }))
        QSKIP("no Song-style face is installed here");
    const QFont font = ui::songFont({points, false});
    const QFontInfo info(font);
    QVERIFY2(songFaces.contains(info.family()), qPrintable(info.family()));
    QVERIFY2(std::abs(info.pointSizeF() - points) < 0.5, qPrintable(QString::number(info.pointSizeF()))); // pixel rounding
    QVERIFY(QFontMetrics(font).inFont(QChar(0x5B8B))); // 宋 itself
}

void ToolkitTest::datePickerRange_data()
{
    QTest::addColumn<QDate>("opening");
    QTest::newRow("usual") << QDate(2004, 5, 11);
    QTest::newRow("earliest") << QDate(1601, 1, 1);
    QTest::newRow("latest") << QDate(9999, 12, 31);
}

void ToolkitTest::datePickerRange()
{
    QFETCH(QDate, opening);
    ui::DatePicker picker(opening);
    QCOMPARE(picker.date(), opening);
    QCOMPARE(picker.minimumDate(), QDate(1601, 1, 1));
    QCOMPARE(picker.maximumDate(), QDate(9999, 12, 31));
    QCOMPARE(ui::textOf(&picker), opening.toString(u"yyyy-MM-dd"_s));
    QVERIFY(picker.calendarPopup());
    ui::clear(&picker); // a picker always holds a date
    QCOMPARE(picker.date(), opening);
}

void ToolkitTest::gridShowsStatementRows()
{
    testing::TestDatabase db;
    for (int i = 0; i < 600; ++i)
        db.exec(u"insert into Results_Table (Xue, tName, ScoresSubjects) values (?, ?, ?)"_s,
                {u"%1"_s.arg(i, 4, 10, QChar(u'0')), i % 2 ? QVariant(u"Ann"_s) : QVariant(), 50 + i % 50});
    ui::Grid grid;
    QSignalSpy clicks(&grid, &ui::Grid::rowClicked);
    QVERIFY(grid.run({u"select Xue, tName, tName, ScoresSubjects from Results_Table where Xue >= ? order by Xue"_s,
                      {u"0100"_s}}));
    QCOMPARE(grid.columns(), (QStringList{u"Xue"_s, u"tName"_s, u"tName"_s, u"ScoresSubjects"_s}));
    QCOMPARE(grid.model()->headerData(3, Qt::Horizontal).toString(), u"ScoresSubjects"_s);
    QCOMPARE(grid.currentRowIndex(), -1);
    grid.clickRow(1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(grid.currentRowIndex(), 1);
    QCOMPARE(grid.value(0), u"0101"_s);
    QCOMPARE(grid.value(1), u"Ann"_s);
    QCOMPARE(grid.rowValues(0), (QStringList{u"0100"_s, u""_s, u""_s, u"50"_s})); // no value reads as ""
    // A mouse click on a cell or on the row's selector makes that row current and tells the window.
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const auto rowMiddle = [&](int row) {
        return grid.verticalHeader()->sectionViewportPosition(row) + grid.verticalHeader()->sectionSize(row) / 2;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.columnViewportPosition(0) + 5, rowMiddle(3)));
    QCOMPARE(grid.currentRowIndex(), 3);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(grid.value(0), u"0103"_s);
    QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.verticalHeader()->width() / 2, rowMiddle(2)));
    QCOMPARE(grid.currentRowIndex(), 2);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(clicks.last().first().toInt(), 2);
    QCOMPARE(grid.value(0), u"0102"_s);
    QCOMPARE(grid.allRows().size(), 500);
    QCOMPARE(grid.allRows().last().first(), u"0599"_s);

    // A write on another connection while the grid holds its rows open, then a fresh run.
    db.exec(u"delete from Results_Table where Xue >= '0300'"_s);
    QVERIFY(grid.run({u"select Xue from Results_Table where Xue >= ? order by Xue"_s, {u"0100"_s}}));
    QCOMPARE(grid.allRows().size(), 200);
}

void ToolkitTest::gridReportsRefusal()
{
    testing::TestDatabase db;
    ui::Grid grid;
    const auto shown = grid.run({u"select * from Nowhere"_s, {}});
    QVERIFY(!shown);
    QVERIFY(shown.reason().contains(u"Nowhere"_s));
    QCOMPARE(grid.rowCount(), 0);
}

namespace {

// 3000 results with their numbers in a shuffled order, some names missing, scores from 30 to 99.
void fillShuffledResults(testing::TestDatabase &db)
{
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
            "insert into Results_Table (Xue, tName, ScoresSubjects) "
            "select substr('0000' || cast((i * 7919) % 3000 as text), length(cast((i * 7919) % 3000 as text)) + 1), "
            "case when i % 5 <> 0 then 'Ann ' || (i % 13) end, 30 + i % 70 "
            "from n"_s);
}

} // namespace

void ToolkitTest::gridSpansEveryRow_data()
{
    using store::Select;
    using store::Test;
    QTest::addColumn<store::Query>("query");
    QTest::newRow("whole table in a key order") << store::Query(Select{.table = u"Results_Table"_s, .order = u"Xue"_s});
    QTest::newRow("whole table as entered")
        << store::Query(Select{.table = u"Results_Table"_s, .columns = {u"Xue"_s, u"tName"_s}});
    QTest::newRow("a condition, as entered")
        << store::Query(Select{.table = u"Results_Table"_s, .where = {{Test::below(u"ScoresSubjects"_s, 50)}}});
    QTest::newRow("a condition in an order")
        << store::Query(Select{.table = u"Results_Table"_s,
                               .columns = {u"Xue"_s, u"ScoresSubjects"_s},
                               .where = {{Test::equals(u"tName"_s, u"ann 3"_s), Test::below(u"ScoresSubjects"_s, 50)},
                                         store::Filter::Join::Or},
                               .order = u"ScoresSubjects, Xue"_s});
    QTest::newRow("not one plain table")
        << store::Query(u"select distinct Xue, tName from Results_Table order by Xue desc"_s, {});
}

// The grid's rows are the statement's rows, in its order, however far the view jumps; its
// scroll range is the whole result, not the rows read so far.
void ToolkitTest::gridSpansEveryRow()
{
    QFETCH(store::Query, query);
    testing::TestDatabase db;
    fillShuffledResults(db);
    const store::Statement statement = query.statement();
    QList<QStringList> expected = db.rows(statement.sql, statement.values);
    if (query.select() && query.select()->order.isEmpty()) // no order asked: the order the rows were entered
        expected = db.rows(statement.sql + u" order by "_s + store::sql::rowId(), statement.values);
    QVERIFY(expected.size() > 500);

    ui::Grid grid;
    QVERIFY(grid.run(query));
    QCOMPARE(grid.rowCount(), expected.size());
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid.currentRowIndex(), expected.size() - 1);
    QCOMPARE(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
    QCOMPARE(grid.shownRowAt(grid.viewport()->height() - 2), expected.size() - 1);
    QCOMPARE(grid.rowValues(expected.size() - 1), expected.last());
    for (const int row : {0, int(expected.size()) / 2, 129, 127, int(expected.size()) - 130, 1})
        QCOMPARE(grid.rowValues(row), expected.at(row));
    QCOMPARE(grid.allRows(), expected);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid.currentRowIndex(), 0);
    QCOMPARE(grid.value(0), expected.first().first());
}

// Between two reads the grid holds nothing open on the file: another connection can write and
// fold the whole log back into the file at once.
void ToolkitTest::gridHoldsNoReadBetweenActions()
{
    testing::TestDatabase db;
    fillShuffledResults(db);
    for (const store::Query &query :
         {store::Query(store::Select{.table = u"Results_Table"_s, .order = u"Xue"_s}),
          store::Query(store::Select{.table = u"Results_Table"_s, .where = {{store::Test::hasValue(u"tName"_s)}}}),
          store::Query(u"select distinct Xue, tName from Results_Table"_s, {})}) {
        ui::Grid grid;
        QVERIFY(grid.run(query));
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        (void)grid.grab();
        db.exec(u"update Results_Table set Remarks = 'seen' where Xue = '0001'"_s);
        if (testing::onTestServer())
            continue; // a server keeps no log beside a file
        const auto folded = db.rows(u"pragma wal_checkpoint(truncate)"_s);
        QCOMPARE(folded.value(0).value(0), u"0"_s); // 0: not blocked by any reader
    }
}

void ToolkitTest::gridReportsAFailedRead()
{
    testing::TestDatabase db;
    fillShuffledResults(db);
    testing::ScriptedMessages messages;
    ui::Grid grid;
    QSignalSpy failures(&grid, &ui::Grid::readFailed);
    QVERIFY(grid.run({u"select * from Results_Table order by Xue"_s, {}}));
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    db.exec(u"drop table Results_Table"_s);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    (void)grid.grab();
    QVERIFY(!failures.isEmpty());
    QVERIFY(failures.first().first().toString().contains(u"Results_Table"_s));
    QTRY_COMPARE(messages.shown.size(), 1); // told once, after the paint that asked
    QVERIFY(messages.only().text.startsWith(u"The database did not carry out the request: "_s));
    QCOMPARE(grid.value(grid.rowCount() - 1, 0), QString()); // the rows that could not be read are empty
    QCOMPARE(grid.rowCount(), 3000);
    QCoreApplication::processEvents();
    QCOMPARE(messages.shown.size(), 1);
}


namespace {

// The grid's window over 3000 results in number order (row r holds number r), shown with room
// for ten rows in full and half of an eleventh.
constexpr int kInView = 10;

QString numberOf(int row) { return u"%1"_s.arg(row, 4, 10, QChar(u'0')); }

void showRowsHigh(ui::Grid &grid, double rows)
{
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int frame = grid.height() - grid.viewport()->height();
    grid.resize(500, frame + int(rows * grid.verticalHeader()->defaultSectionSize()));
    QCoreApplication::processEvents();
}

// The row that the view's selection holds, by the number its row selector shows; -1 for none.
int selectedByView(const ui::Grid &grid)
{
    const QModelIndexList rows = grid.selectionModel()->selectedRows();
    return rows.size() == 1 ? grid.model()->headerData(rows.first().row(), Qt::Vertical).toInt() - 1 : -1;
}

// What the grid draws: every row selector numbers its row's place in the whole result and the
// row beside it is that row; the rows fill the viewport from top to bottom; the scroll bar spans
// the whole result a row a step.
void checkDrawn(const ui::Grid &grid)
{
    const QAbstractItemModel *model = grid.model();
    const int height = grid.viewport()->height();
    for (int row = 0; row < model->rowCount(); ++row) {
        const int place = model->headerData(row, Qt::Vertical).toInt() - 1;
        QCOMPARE(model->data(model->index(row, 0)).toString(), numberOf(place));
        const int top = grid.rowViewportPosition(row);
        if (top + grid.rowHeight(row) > 0 && top < height) // drawn, if only in part
            QCOMPARE(grid.shownRowAt(std::max(0, top)), place);
    }
    const int rows = grid.rowCount();
    const int inView = height / grid.verticalHeader()->defaultSectionSize();
    QCOMPARE(grid.verticalScrollBar()->maximum(), std::max(0, rows - inView));
    QCOMPARE(grid.verticalScrollBar()->pageStep(), inView);
    if (rows > inView) {
        QVERIFY(grid.shownRowAt(1) >= 0);
        QVERIFY(grid.shownRowAt(height - 2) >= 0);
    }
}

QList<int> keys(std::initializer_list<std::pair<QKeyCombination, int>> pressed)
{
    QList<int> combined;
    for (const auto &[key, times] : pressed)
        combined << QList<int>(times, key.toCombined());
    return combined;
}

} // namespace

void ToolkitTest::gridWindowFollowsKeys_data()
{
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<int>("current");
    const QKeyCombination end(Qt::ControlModifier, Qt::Key_End);
    const QKeyCombination home(Qt::ControlModifier, Qt::Key_Home);
    QTest::newRow("Ctrl+End") << keys({{end, 1}}) << 2999;
    QTest::newRow("Ctrl+End, Ctrl+Home") << keys({{end, 1}, {home, 1}}) << 0;
    QTest::newRow("Ctrl+End, Page Up") << keys({{end, 1}, {Qt::Key_PageUp, 1}}) << 2999 - kInView;
    QTest::newRow("Ctrl+End, up past the top row") << keys({{end, 1}, {Qt::Key_Up, kInView + 1}}) << 2999 - kInView - 1;
    QTest::newRow("Ctrl+End, Page Up twice, Page Down")
        << keys({{end, 1}, {Qt::Key_PageUp, 2}, {Qt::Key_PageDown, 1}}) << 2999 - kInView;
    QTest::newRow("Page Down past the end") << keys({{end, 1}, {Qt::Key_PageUp, 1}, {Qt::Key_Up, 1}, {Qt::Key_PageDown, 2}})
                                            << 2999;
    QTest::newRow("down past the bottom row") << keys({{Qt::Key_Down, kInView + 2}}) << kInView + 2;
    QTest::newRow("Page Down three times, Page Up") << keys({{Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 1}}) << 2 * kInView;
    QTest::newRow("down and up past the first row") << keys({{Qt::Key_Down, 1}, {Qt::Key_Up, 2}}) << 0;
    QTest::newRow("Ctrl+End, End, Home: across only") << keys({{end, 1}, {Qt::Key_End, 1}, {Qt::Key_Home, 1}}) << 2999;
}

// The keys move the current and the selected row over the whole result; the window follows,
// the row reached is shown in full and drawn selected.
void ToolkitTest::gridWindowFollowsKeys()
{
    QFETCH(QList<int>, pressed);
    QFETCH(int, current);
    testing::TestDatabase db;
    fillShuffledResults(db);
    ui::Grid grid;
    QVERIFY(grid.run({u"select Xue, tName, ScoresSubjects from Results_Table order by Xue"_s, {}}));
    showRowsHigh(grid, kInView + 0.5);
    checkDrawn(grid);
    const int selectorsWide = grid.verticalHeader()->width();
    grid.setFocus(Qt::TabFocusReason); // the first row becomes current
    for (const int key : pressed)
        QTest::keyClick(&grid, QKeyCombination::fromCombined(key).key(), QKeyCombination::fromCombined(key).keyboardModifiers());
    QCOMPARE(grid.currentRowIndex(), current);
    QCOMPARE(grid.value(0), numberOf(current));
    QCOMPARE(selectedByView(grid), current);
    const QRect drawn = grid.visualRect(grid.currentIndex());
    QVERIFY(drawn.top() >= 0 && drawn.bottom() < grid.viewport()->height());
    QCOMPARE(grid.shownRowAt(drawn.center().y()), current);
    checkDrawn(grid);
    if (current == 2999)
        QCOMPARE(grid.shownRowAt(grid.viewport()->height() - 2), 2999); // the last row at the bottom
    QCOMPARE(grid.verticalHeader()->width(), selectorsWide);

    // A screen reader is told the row by its place in the whole result, with its values; the
    // cell it reads is the current one, headed by that place.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
    QCOMPARE(table->text(QAccessible::Description),
             u"Row %1 of 3000: %2"_s.arg(current + 1).arg(grid.rowValues(current).join(u", "_s)));
    QVERIFY(table->text(QAccessible::Description).contains(numberOf(current)));
    QAccessibleInterface *cell = table->focusChild();
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(cell->text(QAccessible::Name), grid.value(grid.currentIndex().column()));
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->rowHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->text(QAccessible::Name), QString::number(current + 1));
}

// A row chosen far down stays chosen while the grid scrolls away from it and back, by the scroll
// bar or the wheel; clicks and keys in a scrolled grid reach the rows drawn there.
// A long table's grid shows its first rows before its count: the scroll bar spans the span of
// its row ids (more than the rows, some having been removed) until the count arrives, and then
// the count, with the rows shown, the current and the selected row where the user left them.
// Ctrl+End before the count waits for it; so do a jump far down and the row count a window asks for.
void ToolkitTest::gridCountArrivesWhileScrolling()
{
    testing::TestDatabase db;
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
            "insert into Results_Table (Xue, tName) select substr('0000' || i, length('' || i) + 1), 'Ann' from n"_s);
    db.exec(u"delete from Results_Table where Xue >= '1000' and Xue < '1500'"_s);
    const QList<QStringList> expected = db.rows(u"select Xue from Results_Table order by Xue"_s);
    QCOMPARE(expected.size(), 2500);
    const bool countsLater = !testing::onTestServer(); // a server's grid is counted as it opens
    const store::Query whole = store::Select{.table = u"Results_Table"_s, .columns = {u"Xue"_s}, .order = u"Xue"_s};

    store::PagedQuery::setThreadSpan(300); // 3,000 rows are worth a thread
    const auto asDelivered = qScopeGuard([] { store::PagedQuery::setThreadSpan(0); });
    enum class First { Scroll, End, Middle };
    for (const First first : {First::Scroll, First::End, First::Middle}) {
        const bool endFirst = first == First::End;
        store::PagedQuery::holdCounting();
        auto release = qScopeGuard([] { store::PagedQuery::releaseCounting(); });
        ui::Grid grid;
        QVERIFY(grid.run(whole));
        showRowsHigh(grid, kInView + 0.5);
        QScrollBar *bar = grid.verticalScrollBar();
        QCOMPARE(bar->maximum(), (countsLater ? 3000 : 2500) - kInView);
        QCOMPARE(grid.value(0, 0), u"0000"_s);
        if (endFirst) {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(grid.currentRowIndex(), 2499);
            QCOMPARE(bar->maximum(), 2500 - kInView);
            QCOMPARE(bar->value(), bar->maximum());
            QCOMPARE(grid.shownRowAt(grid.viewport()->height() - 2), 2499);
            QCOMPARE(grid.value(0), expected.last().first());
            continue;
        }
        if (first == First::Middle) {
            // A jump far past the first rows before the walk has got there shows the rows there.
            bar->setValue(1250);
            QCOMPARE(grid.shownRowAt(1), 1250);
            QCOMPARE(grid.value(1251, 0), expected.at(1251).first());
            QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toInt(), 1251);
            QTRY_COMPARE(bar->maximum(), 2500 - kInView);
            QCOMPARE(bar->value(), 1250);
            QCOMPARE(grid.shownRowAt(1), 1250);
            continue;
        }
        bar->setValue(300);
        grid.clickRow(305);
        QCOMPARE(grid.shownRowAt(1), 300);
        QCOMPARE(grid.value(0), u"0305"_s);
        release.dismiss();
        store::PagedQuery::releaseCounting();
        QTRY_COMPARE(bar->maximum(), 2500 - kInView);
        QCOMPARE(bar->value(), 300);
        QCOMPARE(grid.shownRowAt(1), 300);
        QCOMPARE(grid.currentRowIndex(), 305);
        QCOMPARE(selectedByView(grid), 305);
        QCOMPARE(grid.value(0), u"0305"_s);
        QCOMPARE(grid.rowCount(), 2500);
        bar->setValue(1250);
        QCOMPARE(grid.shownRowAt(1), 1250);
        QCOMPARE(grid.value(1250, 0), expected.at(1250).first());
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toInt(), 1251);
    }
}

// A "contains" a search table narrows shows its first rows before all of them are listed: the
// scroll bar spans as many rows as there can be, then the rows found, the rows shown staying
// where they were; every row is the statement's own, in the table's order.
void ToolkitTest::gridShowsAContainsBeforeItIsListed()
{
    testing::TestDatabase db;
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
            "insert into Student_records (Xue, tName, Origin) select 'S' || i, 'N' || i, "
            "case when i % 3 = 0 then 'Town 7 ' || i else 'Village ' || i end from n"_s);
    store::Connection connection;
    const store::SearchTable *search = store::dialect().usableSearchTable(connection.database(), u"Student_records"_s);
    QVERIFY(search);
    const store::Select select{.table = u"Student_records"_s,
                               .columns = {u"Xue"_s},
                               .where = {{store::Test::contains(u"Origin"_s, u"Town 7"_s, search)}}};
    testing::HeldListing held; // the listing waits until let go
    ui::Grid grid;
    QVERIFY(grid.run(select));
    showRowsHigh(grid, kInView + 0.5);
    QScrollBar *bar = grid.verticalScrollBar();
    QVERIFY(bar->maximum() > 1000 - kInView);
    QCOMPARE(grid.value(0, 0), u"S0"_s);
    bar->setValue(40);
    QCOMPARE(grid.value(41, 0), u"S123"_s);
    held.release();
    QTRY_COMPARE(bar->maximum(), 1000 - kInView);
    QCOMPARE(bar->value(), 40);
    QCOMPARE(grid.shownRowAt(1), 40);
    QCOMPARE(grid.rowCount(), 1000);
    QCOMPARE(grid.value(999, 0), u"S2997"_s);
    QCOMPARE(grid.value(500, 0), u"S1500"_s);
}

void ToolkitTest::gridWindowKeepsTheChosenRow()
{
    testing::TestDatabase db;
    fillShuffledResults(db);
    ui::Grid grid;
    QSignalSpy clicks(&grid, &ui::Grid::rowClicked);
    QVERIFY(grid.run({u"select Xue, tName from Results_Table order by Xue"_s, {}}));
    showRowsHigh(grid, kInView + 0.5);
    grid.clickRow(2000);
    QCOMPARE(clicks.takeFirst().first().toInt(), 2000);
    QCOMPARE(selectedByView(grid), 2000);
    QScrollBar *bar = grid.verticalScrollBar();
    bar->setValue(0);
    QCOMPARE(grid.currentRowIndex(), 2000);
    QCOMPARE(grid.value(0), numberOf(2000));
    QCOMPARE(selectedByView(grid), -1); // out of view
    checkDrawn(grid);
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    QCOMPARE(grid.shownRowAt(1), bar->value());
    QVERIFY(bar->value() > 0);
    checkDrawn(grid);
    bar->setValue(1995);
    QCOMPARE(selectedByView(grid), 2000);
    QCOMPARE(grid.model()->headerData(grid.currentIndex().row(), Qt::Vertical).toInt(), 2001);
    checkDrawn(grid);
    bar->setValue(0);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Space); // chooses the current row, scrolled out of view
    QCOMPARE(clicks.takeFirst().first().toInt(), 2000);

    bar->setValue(1500);
    const auto rowMiddle = [&](int shown) { return grid.rowViewportPosition(shown) + grid.rowHeight(shown) / 2; };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.columnViewportPosition(1) + 5, rowMiddle(3)));
    QCOMPARE(clicks.takeFirst().first().toInt(), 1503);
    QCOMPARE(grid.currentRowIndex(), 1503);
    QCOMPARE(grid.value(0), numberOf(1503));
    QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.verticalHeader()->width() / 2, rowMiddle(5)));
    QCOMPARE(clicks.takeFirst().first().toInt(), 1505);
    QCOMPARE(selectedByView(grid), 1505);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.currentRowIndex(), 1506);
    QCOMPARE(selectedByView(grid), 1506);
    QVERIFY(clicks.isEmpty());
}

// Resizing changes the rows the grid holds and its scroll range; at the end of the result the
// last row stays at the bottom. A result shorter than the grid is shown whole, unscrolled.
void ToolkitTest::gridWindowFitsItsHeight()
{
    testing::TestDatabase db;
    fillShuffledResults(db);
    ui::Grid grid;
    QVERIFY(grid.run({u"select Xue, tName from Results_Table order by Xue"_s, {}}));
    showRowsHigh(grid, kInView + 0.5);
    QCOMPARE(grid.model()->rowCount(), kInView + 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Taller at the end: the last row stays at the bottom.
    showRowsHigh(grid, 20.5);
    QCOMPARE(grid.shownRowAt(grid.viewport()->height() - 2), 2999);
    QCOMPARE(selectedByView(grid), 2999);
    for (const double rows : {20.5, 5.5, 1.5, 12.0}) {
        showRowsHigh(grid, rows);
        QCOMPARE(grid.model()->rowCount(), int(rows) + 1);
        checkDrawn(grid);
        QCOMPARE(grid.currentRowIndex(), 2999);
        QTest::keyClick(&grid, Qt::Key_PageUp);
        QCOMPARE(grid.currentRowIndex(), 2999 - int(rows));
        QCOMPARE(selectedByView(grid), 2999 - int(rows));
        checkDrawn(grid);
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.shownRowAt(grid.viewport()->height() - 2), 2999);
        QCOMPARE(selectedByView(grid), 2999);
        checkDrawn(grid);
    }

    for (const int count : {5, kInView + 1}) {
        QVERIFY(grid.run({u"select Xue, tName from Results_Table where Xue < ? order by Xue"_s, {numberOf(count)}}));
        showRowsHigh(grid, kInView + 0.5);
        QCOMPARE(grid.model()->rowCount(), count);
        QCOMPARE(grid.model()->headerData(count - 1, Qt::Vertical).toInt(), count);
        checkDrawn(grid);
        grid.clickRow(0);
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.currentRowIndex(), count - 1);
        QCOMPARE(grid.shownRowAt(1), 0); // the first row still (partly) at the top
        checkDrawn(grid);
    }
}

void ToolkitTest::chainDoesNotNest()
{
    // Each window names the next until a hundred have been shown.
    int shown = 0;
    int depth = 0;
    int deepest = 0;
    ui::setModalHook([&](QDialog &dialog) {
        deepest = std::max(deepest, ++depth);
        auto &window = static_cast<ui::Window &>(dialog);
        if (++shown < 100)
            window.setNext(ui::factoryOf<SampleWindow>());
        --depth;
        return 0;
    });
    ui::runChain(ui::factoryOf<SampleWindow>(), nullptr);
    ui::setModalHook({});
    QCOMPARE(shown, 100);
    QCOMPARE(deepest, 1);
}

VELMORA_TEST(ToolkitTest)
#include "ToolkitTest.moc"
