// The preview window as a person uses it: its keys, what it opens at, what it prints, and long
// work that can be cancelled.
#include "ReportFixture.h"
#include "support/TestMain.h"
#include "ui/Twips.h"
#include "ui/Window.h"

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
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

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
    void opensWithTheFocusOnThePages()
    {
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), classRows(120));
        showActive(preview);
        QCOMPARE(QApplication::focusWidget(), preview.findChild<QScrollArea *>(u"Pages"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 1);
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
        QCOMPARE(document.print(printer, 0, -1, stopAtThree), Outcome::Cancelled);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        QCOMPARE(told.constFirst(), document.pageCount());
        QCOMPARE(printer.outputFileName(), dir.filePath(u"printed.pdf"_s));
        QCOMPARE(document.print(printer), Outcome::Done);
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
                                                store::Statement{u"select * from Results_Table where Xue is not null"_s, {}});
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
        QVERIFY(dump(preview.document().page(pages - 1)).contains(last));
        QCOMPARE(dump(preview.document().page(page)).contains(last), change < 0);
    }

    // A listing the database refuses is said at once, and nothing is then saved as if whole.
    void failedListingIsShown()
    {
        VELMORA_FILE_ONLY("a server's statement is read by position, with no listing");
        testing::TestDatabase db;
        addResults(db, 0, 999);
        store::Connection connection;
        auto rows = std::make_shared<QueryRows>(connection.database(),
                                                store::Statement{u"select * from Results_Table where Xue is not null"_s, {}});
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
        const QString sql = u"select * from Results_Table where Xue is not null"_s;
        auto rows = std::make_shared<QueryRows>(connection.database(), store::Statement{sql, {}});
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
            const QList<QVariantList> read = rows->rows(first, 40, {u"Xue"_s, u"tName"_s});
            QCOMPARE(read.size(), 40);
            for (int i = 0; i < 40; ++i)
                QCOMPARE((QStringList{read[i].value(0).toString(), read[i].value(1).toString()}), expected[first + i]);
        }
        QVERIFY(rows->lastError());
    }
};

VELMORA_TEST(PreviewTest)
#include "PreviewTest.moc"
