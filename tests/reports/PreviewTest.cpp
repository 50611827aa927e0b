// The preview window as a person uses it: its keys, what it opens at, what it prints, and long
// work that can be cancelled.
#include "ReportFixture.h"
#include "store/Engine.h"
#include "support/DamagedFile.h"
#include "support/TestMain.h"
#include "ui/Twips.h"
#include "ui/Window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <QToolBar>
#include <QToolButton>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// "select * from Results_Table where Xue is not null", as a statistics window asks for it.
const store::Select kResultsWithXue{.table = u"Results_Table"_s, .where = {{store::Test::hasValue(u"Xue"_s)}}};

// ROWS class rows whose Grade is G0, G1, …: 52 on the first A4 page, 55 on each other.
std::shared_ptr<MemoryRows> classRows(int rows)
{
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i)
        values << QVariantList{u"G%1"_s.arg(i), u"Computing"_s, u"30"_s, u"Wang"_s, u"none"_s};
    return std::make_shared<MemoryRows>(
        QStringList{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s}, values);
}

// While it lives, the print dialog is answered with a printer set up by SETUP and the file
// dialog with FILE; other windows are refused.
class DialogAnswers {
public:
    DialogAnswers(std::function<void(QPrinter &)> setup, QString file = {})
    {
        ui::setModalHook([setup = std::move(setup), file = std::move(file), this](QDialog &dialog) {
            opened << dialog.objectName();
            if (auto *print = qobject_cast<QPrintDialog *>(&dialog); print && setup) {
                setup(*print->printer());
                return int(QDialog::Accepted);
            }
            if (auto *save = qobject_cast<QFileDialog *>(&dialog); save && !file.isEmpty()) {
                saveFolder = save->directory().absolutePath();
                save->selectFile(file);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    ~DialogAnswers() { ui::setModalHook({}); }
    QStringList opened;
    QString saveFolder; // where the file dialog opened
};

// The rows (G numbers) a PDF file lists, in order, and whether it has the report's title.
QStringList printedRows(const QString &file, bool *title = nullptr)
{
    const QString text = reportfixture::pdfText(file);
    QStringList rows;
    static const QRegularExpression row(u"\\bG\\d+\\b"_s);
    for (auto match = row.globalMatch(text); match.hasNext();)
        rows << match.next().captured();
    if (title)
        *title = text.contains(u"Class"_s);
    return rows;
}

QStringList rowNames(int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << u"G%1"_s.arg(i);
    return names;
}

int pdfPages(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)));
}

void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Results X<FROM> … X<TO> (their row ids FROM + 1 … in a fresh file).
void addResults(testing::TestDatabase &db, int from, int to)
{
    db.exec(u"with recursive n(i) as (select cast(? as integer) union all select i + 1 from n where i < cast(? as integer)) "
            "insert into Results_Table (Xue, tName, ScoresSubjects) select 'X' || i, 'Ann ' || (i % 7), 30 + i % 70 from n"_s,
            {from, to});
}

// How the classes' table becomes unreadable while a preview of it is open.
enum class Breakage { Dropped, Locked, Damaged };

// The report's own connection, as the report data source keeps one. On the server a statement
// waiting for another seat's lock gives up after a moment instead of waiting for good (the
// connection is the thread's, so the setting goes with this object).
class ReportConnection {
public:
    ReportConnection()
    {
        if (testing::onTestServer())
            QSqlQuery(m_connection.database()).exec(u"SET lock_timeout = '200ms'"_s);
    }
    ~ReportConnection()
    {
        if (testing::onTestServer())
            QSqlQuery(m_connection.database()).exec(u"RESET lock_timeout"_s);
    }
    QSqlDatabase database() const { return m_connection.database(); }

private:
    store::Connection m_connection{store::Connection::Sharing::Own};
};

// Another seat on the test server holding Class_Table in an open transaction with the lock
// that keeps every reader out, until it goes.
class ServerLock {
public:
    ServerLock()
    {
        const store::ServerSettings &server = store::server();
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, kName);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.name);
        db.setUserName(server.user);
        QSqlQuery lock(db);
        held = db.open() && lock.exec(u"SET search_path TO \"%1\""_s.arg(server.schema)) && db.transaction() &&
               lock.exec(u"LOCK TABLE Class_Table IN ACCESS EXCLUSIVE MODE"_s);
        if (!held)
            failure = lock.lastError().isValid() ? lock.lastError().text() : db.lastError().text();
    }
    ~ServerLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    bool held = false;
    QString failure;

private:
    static inline const QString kName = u"another-seat"_s;
};

// Makes Class_Table unreadable from outside: dropped or damaged through another connection,
// or locked by LOCK, another seat that holds it while it lives.
void breakClasses(Breakage breakage, testing::TestDatabase &db, std::optional<ServerLock> &lock)
{
    switch (breakage) {
    case Breakage::Dropped:
        db.exec(u"drop table Class_Table"_s);
        break;
    case Breakage::Locked:
        lock.emplace();
        QVERIFY2(lock->held, qPrintable(lock->failure));
        break;
    case Breakage::Damaged:
        QVERIFY(testing::damageLeafPage(db.path(), u"Class_Table"_s) > 0);
        break;
    }
}

// The cases of a table that becomes unreadable, with what the message must say of it.
void unreadableCases()
{
    QTest::addColumn<int>("breakage");
    QTest::addColumn<QString>("said"); // a word of the reason; for a damaged file its whole advice
    QTest::newRow("dropped") << int(Breakage::Dropped) << u"Class_Table"_s;
    QTest::newRow("locked") << int(Breakage::Locked) << u"lock"_s;
    QTest::newRow("damaged") << int(Breakage::Damaged) << QString();
}

// Why a case cannot happen on this engine; null when it can.
const char *cannotHappen(Breakage breakage)
{
    if (breakage == Breakage::Damaged && testing::onTestServer())
        return "a server keeps no file whose pages could be overwritten";
    if (breakage == Breakage::Locked && !testing::onTestServer())
        return "a file in write-ahead logging is read while another connection writes to it, and no connection can "
               "lock it whole while the report's own is open: a file's reader is never locked out";
    return nullptr;
}

// 50 classes, G0 … G49, on one page.
void addClasses(testing::TestDatabase &db)
{
    QStringList rows;
    for (int i = 0; i < 50; ++i)
        rows << u"('G%1', 'Computing', '30', 'Wang', 'r')"_s.arg(i);
    db.exec(u"insert into Class_Table values "_s + rows.join(u", "_s));
}

// Whether what BOX says is the database's failure, for a reason with the word SAID in it, or
// with SAID empty the advice for a damaged file, whole.
bool tellsTheDatabaseFailure(const ui::Message &box, const QString &said)
{
    const QString lead = u"The database did not carry out the request: "_s;
    return box.icon == ui::Icon::Exclamation && box.text.startsWith(lead) &&
           (said.isEmpty() ? box.text == lead + store::damageAdvice() : box.text.contains(said, Qt::CaseInsensitive));
}

// Dark pixels inside the paper of the page on screen (an empty page has none).
int inkOnThePaper(QWidget &view)
{
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int ink = 0;
    // Inside the 12 pixels of grey and the shadow around the paper.
    for (int y = 20; y < image.height() - 20; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 20; x < image.width() - 20; ++x)
            ink += line[x] < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Page Up/Down and Ctrl+Home/End turn the pages, wherever the focus is in the window.
    void pageKeys_data()
    {
        QTest::addColumn<QString>("focus"); // the control holding the focus
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        for (const QString &focus : {u"Pages"_s, u"PageNumber"_s, u"Zoom"_s}) {
            const QByteArray at = (u" in "_s + focus).toUtf8();
            QTest::newRow("Page Down" + at) << focus << 0 << int(Qt::Key_PageDown) << 0 << 1;
            QTest::newRow("Page Down on the last page" + at) << focus << 2 << int(Qt::Key_PageDown) << 0 << 2;
            QTest::newRow("Page Up" + at) << focus << 2 << int(Qt::Key_PageUp) << 0 << 1;
            QTest::newRow("Page Up on the first page" + at) << focus << 0 << int(Qt::Key_PageUp) << 0 << 0;
            QTest::newRow("Ctrl+End" + at) << focus << 0 << int(Qt::Key_End) << int(Qt::ControlModifier) << 2;
            QTest::newRow("Ctrl+Home" + at) << focus << 2 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0;
        }
    }
    void pageKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        preview.showPage(start);
        QWidget *target = preview.findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(preview.currentPage(), page);
        QCOMPARE(preview.findChild<QSpinBox *>(u"PageNumber"_s)->value(), page + 1);
    }

    // The preview opens with the focus on the pages, so the keys work from the start.
    // (The page itself has the keyboard, so that a screen reader reads it; the arrow keys
    // still scroll it.)
    void opensWithTheFocusOnThePages()
    {
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        auto *scroll = preview.findChild<QScrollArea *>(u"Pages"_s);
        QCOMPARE(QApplication::focusWidget(), scroll->widget());
        const int top = scroll->verticalScrollBar()->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE_GT(scroll->verticalScrollBar()->value(), top);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 1);
    }

    // A screen reader reads the page by its place and its text: the page's texts line by line,
    // a line's from left to right (the PDF's text layer). (That it is told when the page
    // changes is seen on the desktop's accessibility bus: offscreen, Qt sends no events.)
    void pageIsReadAloud()
    {
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        auto *view = preview.findChild<PageView *>(u"Page"_s);
        QVERIFY(view);
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(view);
        QVERIFY(page);
        QCOMPARE(page->role(), QAccessible::Document);
        QVERIFY(page->state().focused);
        QAccessibleTextInterface *text = page->textInterface();
        QVERIFY(text);
        const auto lines = [&] {
            const QString whole = page->text(QAccessible::Description);
            [&] { QCOMPARE(text->text(0, text->characterCount()), whole); }();
            return whole.split(u'\n');
        };
        const QString heading = u"Grade:\tProfessional:\tPeopleNumber:\tCounsellors:\tRemarks:"_s;
        const auto row = [](int i) { return u"G%1\tComputing\t30\tWang\tnone"_s.arg(i); };

        QCOMPARE(page->text(QAccessible::Name), u"Page 1 of 3"_s);
        QStringList first = lines();
        QCOMPARE(first.size(), 2 + 52);
        QCOMPARE(first.mid(0, 3), (QStringList{u"Class"_s, heading, row(0)}));
        QCOMPARE(first.last(), row(51));
        // A character is where its text is drawn, inside the page on screen.
        const int at = int(page->text(QAccessible::Description).indexOf(row(5)));
        const QRect box = text->characterRect(at);
        QVERIFY(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(box));
        QCOMPARE(text->offsetAtPoint(box.center()), at);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(page->text(QAccessible::Name), u"Page 2 of 3"_s);
        const QStringList second = lines();
        QCOMPARE(second.size(), 1 + 55); // no report header after the first page
        QCOMPARE(second.mid(0, 2), (QStringList{heading, row(52)}));
        QCOMPARE(second.last(), row(106));
    }

    // Every tool button is a Tab stop, Enter presses it, and its tip names its key; Tab goes
    // round the window without scrolling the page.
    void toolButtonsByKeyboard()
    {
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        auto *scroll = preview.findChild<QScrollArea *>(u"Pages"_s);
        const QPoint scrolled(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
        QStringList round;
        for (int i = 0; i < 20; ++i) {
            QWidget *focus = QApplication::focusWidget();
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            round << (focus ? focus->objectName() : u"-"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == scroll->widget())
                break;
        }
        // On the first page the buttons back are off.
        QCOMPARE(round, (QStringList{u"Page"_s, u"Print"_s, u"SavePdf"_s, u"PageNumber"_s, u"NextPage"_s,
                                     u"LastPage"_s, u"Zoom"_s, u"Close"_s}));
        QCOMPARE(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()), scrolled);

        const QList<std::pair<QString, QString>> tips{
            {u"Print"_s, u"Print… (Ctrl+P)"_s},          {u"SavePdf"_s, u"Save PDF… (Ctrl+S)"_s},
            {u"FirstPage"_s, u"First page (Ctrl+Home)"_s}, {u"PreviousPage"_s, u"Previous page (Page Up)"_s},
            {u"NextPage"_s, u"Next page (Page Down)"_s},  {u"LastPage"_s, u"Last page (Ctrl+End)"_s},
            {u"Close"_s, u"Close (Esc)"_s}};
        for (const auto &[name, tip] : tips)
            QCOMPARE(preview.findChild<QToolButton *>(name)->toolTip(), tip);
        // The boxes between them are named too, not read by their value alone.
        for (const auto &[name, said] : {std::pair{u"PageNumber"_s, u"Page number"_s}, std::pair{u"Zoom"_s, u"Zoom"_s}})
            QCOMPARE(QAccessible::queryAccessibleInterface(preview.findChild<QWidget *>(name))->text(QAccessible::Name), said);

        DialogAnswers answers({});
        const auto enterOn = [&](const QString &name) {
            auto *button = preview.findChild<QToolButton *>(name);
            button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, Qt::Key_Return);
        };
        enterOn(u"NextPage"_s);
        QCOMPARE(preview.currentPage(), 1);
        enterOn(u"Print"_s);
        QCOMPARE(answers.opened, QStringList{u"PrintDialog"_s});
        enterOn(u"Close"_s);
        QVERIFY(!preview.isVisible());
        QCOMPARE(preview.result(), int(QDialog::Rejected));
    }

    // Ctrl+P opens the print dialog, Ctrl+S the save dialog, and what is chosen there is done.
    void printAndSaveKeys()
    {
        QTemporaryDir dir;
        const QString printed = dir.filePath(u"printed.pdf"_s);
        const QString saved = dir.filePath(u"saved.pdf"_s);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        DialogAnswers answers(
            [&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
            },
            saved);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(answers.opened, QStringList{u"PrintDialog"_s});
        QCOMPARE(pdfPages(printed), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.opened, (QStringList{u"PrintDialog"_s, u"SavePdfDialog"_s}));
        QCOMPARE(pdfPages(saved), 3);
        // In the user's documents or home, never in the program's folder beside the database.
        QVERIFY2(QDir(answers.saveFolder).exists(), qPrintable(answers.saveFolder));
        QVERIFY(QDir(answers.saveFolder) != QDir(QCoreApplication::applicationDirPath()));
    }

    // "Current page" and a page range print the rows the preview showed on those pages, on
    // any paper: laid out again for it, the report header only with the first page.
    void printsThePagesSeen_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("range"); // "current" (the page turned to) or "from-to"
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<bool>("title");
        const int portrait = int(QPageLayout::Portrait), landscape = int(QPageLayout::Landscape);
        const int a4 = int(QPageSize::A4), letter = int(QPageSize::Letter);
        // A4 preview: page 1 rows 0-51, page 2 rows 52-106, page 3 rows 107-119.
        // Letter holds 51 rows a page after the first; A4 landscape 34, Letter landscape 32.
        QTest::newRow("current page 2, Letter") << letter << portrait << u"current"_s << 52 << 106 << 2 << false;
        QTest::newRow("current page 2, A4 landscape") << a4 << landscape << u"current"_s << 52 << 106 << 2 << false;
        QTest::newRow("current page 3, Letter landscape") << letter << landscape << u"current"_s << 107 << 119 << 1 << false;
        QTest::newRow("current page 2, A4") << a4 << portrait << u"current"_s << 52 << 106 << 1 << false;
        QTest::newRow("pages 1-2, Letter") << letter << portrait << u"1-2"_s << 0 << 106 << 3 << true;
        QTest::newRow("pages 2-3, A4 landscape") << a4 << landscape << u"2-3"_s << 52 << 119 << 2 << false;
        // A range past the end prints up to the last page.
        QTest::newRow("pages 3-9, Letter") << letter << portrait << u"3-9"_s << 107 << 119 << 1 << false;
    }
    void printsThePagesSeen()
    {
        if (!reportfixture::havePdfText())
            QSKIP("pdftotext is needed to read the printed rows");
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QString, range);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, sheets);
        QFETCH(bool, title);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"printed.pdf"_s);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        // The user turns to the page by keyboard, as in the preview.
        const int current = firstRow == 107 ? 2 : 1;
        for (int i = 0; i < current; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), current);
        DialogAnswers answers([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
            printer.setPageOrientation(QPageLayout::Orientation(orientation));
            if (range == u"current") {
                printer.setPrintRange(QPrinter::CurrentPage);
            } else {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(range.section(u'-', 0, 0).toInt(), range.section(u'-', 1, 1).toInt());
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        bool hasTitle = false;
        QCOMPARE(printedRows(file, &hasTitle), rowNames(firstRow, lastRow));
        QCOMPARE(hasTitle, title);
        QCOMPARE(pdfPages(file), sheets);
    }

    // The preview opens at a zoom that shows the text at a readable size, with the report's
    // columns from their left, and every tool button in sight, also with thousands of pages.
    void opensReadable_data()
    {
        QTest::addColumn<QString>("report");
        for (const ReportLayout *layout : reportfixture::allLayouts())
            QTest::newRow(qPrintable(layout->name)) << layout->name;
    }
    void opensReadable()
    {
        QFETCH(QString, report);
        const ReportLayout &layout = reportfixture::layoutNamed(report);
        ReportPreview preview(layout, std::make_shared<MemoryRows>(QStringList{}, QList<QVariantList>(100000)));
        QVERIFY(preview.document().pageCount() > 1000);
        showActive(preview);
        QCOMPARE(preview.size(), ui::toPixels(layout.windowTwips));
        // 9-point text (180 twips) drawn at least 11 pixels high on a 96-dpi screen: the page
        // view is the paper with 12 pixels of grey on each side.
        auto *scroll = preview.findChild<QScrollArea *>(u"Pages"_s);
        QWidget *view = scroll->widget();
        const double pixelsPerTwip = (view->width() - 24.0) / kA4Twips.width();
        const double textPixels = 180 * pixelsPerTwip * 96.0 / ui::toPixels(1440);
        QVERIFY2(textPixels >= 10.95, qPrintable(QString::number(textPixels)));
        // The left and top margins' edges are in sight: the text starts on screen.
        const int marginX = view->mapTo(scroll->viewport(), QPoint(12 + qRound(kMargin * pixelsPerTwip), 0)).x();
        QVERIFY2(marginX >= 0 && marginX < scroll->viewport()->width() / 4, qPrintable(QString::number(marginX)));
        const int marginY = view->mapTo(scroll->viewport(), QPoint(0, 12 + qRound(kMargin * pixelsPerTwip))).y();
        QVERIFY2(marginY >= 0 && marginY < scroll->viewport()->height() / 4, qPrintable(QString::number(marginY)));

        auto *bar = preview.findChild<QToolBar *>(u"PreviewBar"_s);
        for (const QString &name : {u"Print"_s, u"SavePdf"_s, u"FirstPage"_s, u"PreviousPage"_s, u"PageNumber"_s,
                                    u"PageTotal"_s, u"NextPage"_s, u"LastPage"_s, u"Zoom"_s, u"Close"_s}) {
            QWidget *control = bar->findChild<QWidget *>(name);
            QVERIFY2(control && control->isVisible(), qPrintable(name));
            const QRect shown(control->mapTo(&preview, QPoint(0, 0)), control->size());
            QVERIFY2(preview.rect().contains(shown), qPrintable(name));
        }
        const auto *extension = bar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
        QVERIFY(!extension || !extension->isVisible());
    }

    // Long work shows its progress with the page count; Cancel stops it and leaves no file,
    // and an older file of the chosen name as it was.
    void cancelledSaveLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(u"fresh.pdf"_s);
        const QString older = dir.filePath(u"older.pdf"_s);
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the older file");
        }
        ReportPreview::setProgressDelay(0);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(3000)); // 55 pages
        showActive(preview);
        for (const QString &target : {fresh, older}) {
            QString label;
            // Runs as soon as the work lets events in, that is once its progress window shows.
            QTimer::singleShot(0, &preview, [&] {
                auto *progress = preview.findChild<QProgressDialog *>(u"Progress"_s);
                QVERIFY(progress && progress->isVisible());
                label = progress->labelText();
                const auto buttons = progress->findChildren<QPushButton *>();
                QCOMPARE(buttons.size(), 1);
                QCOMPARE(buttons.first()->text(), u"Cancel"_s);
                buttons.first()->click();
            });
            testing::ScriptedMessages messages;
            QVERIFY(!preview.saveAsPdf(target));
            QCOMPARE(messages.shown.size(), 0); // a cancel is no failure to report
            QVERIFY2(label.contains(u" of 55"_s), qPrintable(label));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"older.pdf"_s});
        QFile file(older);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the older file"));
        // Not cancelled, the same save writes the file whole.
        QVERIFY(preview.saveAsPdf(fresh));
        QCOMPARE(pdfPages(fresh), 55);
        ReportPreview::setProgressDelay(500);
    }

    // A cancelled print to a PDF file leaves no file either.
    void cancelledPrintLeavesNoFile()
    {
        QTemporaryDir dir;
        const ReportDocument document(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(600));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"printed.pdf"_s));
        QList<int> told;
        const auto stopAtThree = [&](int done, int total) {
            told << total;
            return done < 3;
        };
        QCOMPARE(document.print(printer, 0, -1, stopAtThree).outcome, Outcome::Cancelled);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        QCOMPARE(told.constFirst(), document.pageCount());
        QCOMPARE(printer.outputFileName(), dir.filePath(u"printed.pdf"_s));
        QCOMPARE(document.print(printer).outcome, Outcome::Done);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"printed.pdf"_s});
    }

    // A statement's rows are counted when the preview opens and listed while it shows; rows
    // that came or went in between are what the listing finds, and the page count follows it,
    // the page on screen included.
    void pageCountFollowsTheListing_data()
    {
        QTest::addColumn<int>("change"); // rows added (more than 0) or removed before the listing ends
        QTest::newRow("rows removed") << -120;
        QTest::newRow("rows added") << 120;
    }
    void pageCountFollowsTheListing()
    {
        VELMORA_FILE_ONLY("a server's statement is counted when it opens and read by position");
        QFETCH(int, change);
        testing::TestDatabase db;
        addResults(db, 0, 2999);
        store::Connection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(),
                                                kResultsWithXue);
        testing::HeldListing held; // the rows change before the listing has gone far
        QVERIFY(rows->open());
        const ReportLayout &layout = reportfixture::layoutNamed(u"Dat_ChengJ"_s);
        ReportPreview preview(layout, rows);
        const int counted = preview.document().pageCount();
        QCOMPARE(counted, Pagination(layout, 3000, kA4Twips.height() - 2 * kMargin).pageCount());
        preview.showPage(counted - 1); // Ctrl+End before the listing has gone far
        QVERIFY(preview.document().listing());
        if (change < 0)
            db.exec(u"delete from Results_Table where rowid > 3000 + ?"_s, {change});
        else
            addResults(db, 3000, 3000 + change - 1);
        held.release();

        showActive(preview);
        QTRY_VERIFY(!preview.document().listing());
        const int pages = Pagination(layout, 3000 + change, kA4Twips.height() - 2 * kMargin).pageCount();
        QCOMPARE_NE(pages, counted);
        QCOMPARE(preview.document().pageCount(), pages);
        QCOMPARE(preview.findChild<QLabel *>(u"PageTotal"_s)->text(), u"of %1"_s.arg(pages));
        auto *number = preview.findChild<QSpinBox *>(u"PageNumber"_s);
        QCOMPARE(number->maximum(), pages);
        // Fewer pages: the last one now shows; more: the same page, and the rest after it.
        const int page = std::min(counted, pages) - 1;
        QCOMPARE(preview.currentPage(), page);
        QCOMPARE(number->value(), page + 1);
        const QString last = u"\"X%1\""_s.arg(3000 + change - 1);
        QVERIFY(reportfixture::dumpPage(preview.document(), pages - 1).contains(last));
        QCOMPARE(reportfixture::dumpPage(preview.document(), page).contains(last), change < 0);
    }

    // A listing the database refuses is said at once, and nothing is then saved as if whole.
    void failedListingIsShown()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        testing::TestDatabase db;
        addResults(db, 0, 999);
        store::Connection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(),
                                                kResultsWithXue);
        testing::HeldListing held;
        QVERIFY(rows->open());
        db.exec(u"drop table Results_Table"_s);
        held.release(); // the listing in the background fails; the window says so
        testing::ScriptedMessages messages;
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_ChengJ"_s), rows);
        showActive(preview);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.contains(u"Results_Table"_s), qPrintable(messages.shown[0].text));
        QTemporaryDir dir;
        QVERIFY(!preview.saveAsPdf(dir.filePath(u"results.pdf"_s)));
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // A preview open over 50 classes whose table becomes unreadable: saving it as a PDF file or
    // printing it to one says why in one box, leaves no file (and nothing beside it), and never
    // reports the work done.
    void unreadableTableIsToldOnSave_data() { unreadableCases(); }
    void unreadableTableIsToldOnSave()
    {
        QFETCH(int, breakage);
        QFETCH(QString, said);
        if (const char *why = cannotHappen(Breakage(breakage)))
            QSKIP(why);
        testing::TestDatabase db;
        addClasses(db);
        const ReportConnection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(),
                                                store::Statement{u"select * from Class_Table where Grade is not null"_s, {}});
        QVERIFY(rows->open());
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), rows);
        showActive(preview);
        QTRY_VERIFY(!preview.document().listing());
        const auto &shown = preview.document().page(0);
        QVERIFY2(shown, qPrintable(shown.reason()));
        QVERIFY(dump(*shown).contains(u"\"G49\""_s));

        std::optional<ServerLock> lock;
        breakClasses(Breakage(breakage), db, lock);
        QTemporaryDir dir;
        const QString saved = dir.filePath(u"classes.pdf"_s);
        const QString printed = dir.filePath(u"printed.pdf"_s);
        DialogAnswers answers(
            [&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
            },
            saved);
        const auto nothingWritten = [&] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        for (const int key : {int(Qt::Key_S), int(Qt::Key_P)}) {
            testing::ScriptedMessages messages;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
            QVERIFY2(tellsTheDatabaseFailure(messages.only(), said), qPrintable(messages.only().text));
            QCOMPARE(nothingWritten(), QStringList{});
        }
        QCOMPARE(answers.opened, (QStringList{u"SavePdfDialog"_s, u"PrintDialog"_s}));

        // The same work asked for directly: failed, with the database's reason.
        testing::ScriptedMessages messages;
        QVERIFY(!preview.saveAsPdf(saved));
        QCOMPARE(messages.shown.size(), 1);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QVERIFY(!preview.print(printer));
        QCOMPARE(messages.shown.size(), 2);
        for (const Finished &finished : {preview.document().writePdf(saved), preview.document().print(printer)}) {
            QCOMPARE(finished.outcome, Outcome::Failed);
            QVERIFY(finished.database);
            QVERIFY2(tellsTheDatabaseFailure({u"The database did not carry out the request: "_s + finished.reason, {},
                                              ui::Buttons::Ok, ui::Icon::Exclamation},
                                             said),
                     qPrintable(finished.reason));
        }
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(nothingWritten(), QStringList{});
        QCOMPARE(printer.outputFileName(), printed);
    }

    // A page that cannot be read when it comes on screen says why on its paper, and the window
    // tells it once, however often the page is painted again.
    void unreadablePageIsToldOnce_data() { unreadableCases(); }
    void unreadablePageIsToldOnce()
    {
        QFETCH(int, breakage);
        QFETCH(QString, said);
        if (const char *why = cannotHappen(Breakage(breakage)))
            QSKIP(why);
        testing::TestDatabase db;
        addClasses(db);
        const ReportConnection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(),
                                                store::Statement{u"select * from Class_Table where Grade is not null"_s, {}});
        testing::HeldListing held; // on the file, the page is read before the listing has gone far
        QVERIFY(rows->open());
        std::optional<ServerLock> lock;
        breakClasses(Breakage(breakage), db, lock);
        held.release();

        testing::ScriptedMessages messages;
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), rows);
        showActive(preview);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(tellsTheDatabaseFailure(messages.shown[0], said), qPrintable(messages.shown[0].text));
        auto *view = qobject_cast<PageView *>(preview.findChild<QScrollArea *>(u"Pages"_s)->widget());
        QVERIFY(view);
        QTRY_VERIFY(!view->unreadReason().isEmpty());
        QVERIFY(inkOnThePaper(*view) > 0); // the page says why, it is not left blank
        // Painted again and again, at other zooms: no second box.
        auto *zoom = preview.findChild<QComboBox *>(u"Zoom"_s);
        for (int choice = 0; choice < zoom->count(); ++choice) {
            zoom->setCurrentIndex(choice);
            view->repaint();
        }
        QCoreApplication::processEvents();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!view->unreadReason().isEmpty());
        // A screen reader reads why, as the paper says it, and asking tells no second box.
        const QString read = QAccessible::queryAccessibleInterface(view)->text(QAccessible::Description);
        QVERIFY2(read.startsWith(u"The rows of this page could not be read.\n\n"_s) && read.endsWith(view->unreadReason()),
                 qPrintable(read));
        QCoreApplication::processEvents();
        QCOMPARE(messages.shown.size(), 1);
    }

    // The listing in the background ends with the window, wherever it has got to; the rows
    // outlive it and still read right.
    void closingStopsTheListing_data()
    {
        QTest::addColumn<bool>("held"); // paused after the first pages, or running free
        QTest::newRow("paused") << true;
        QTest::newRow("running") << false;
    }
    void closingStopsTheListing()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        QFETCH(bool, held);
        testing::TestDatabase db;
        addResults(db, 0, 19999);
        store::Connection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(), kResultsWithXue);
        std::optional<testing::HeldListing> hold;
        if (held)
            hold.emplace();
        QVERIFY(rows->open());
        {
            auto preview = std::make_unique<ReportPreview>(reportfixture::layoutNamed(u"Dat_ChengJ"_s), rows);
            showActive(*preview);
            if (held)
                QTRY_COMPARE(store::PagedQuery::heldWorkers(), 1);
            preview->close();
        }
        QCOMPARE(store::PagedQuery::runningWorkers(), 0);
        hold.reset();
        const QList<QStringList> expected =
            db.rows(u"select Xue, tName from Results_Table where Xue is not null order by rowid"_s);
        for (const int first : {10000, 19960, 300}) {
            const auto read = rows->rows(first, 40, {u"Xue"_s, u"tName"_s});
            QVERIFY2(read, qPrintable(read.reason()));
            QCOMPARE(read->size(), 40);
            for (int i = 0; i < 40; ++i)
                QCOMPARE((QStringList{(*read)[i].value(0).toString(), (*read)[i].value(1).toString()}), expected[first + i]);
        }
    }
};

VELMORA_TEST(PreviewTest)
#include "PreviewTest.moc"
