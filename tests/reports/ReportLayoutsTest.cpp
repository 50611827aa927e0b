// The five report layouts against reviewed page dumps, and the preview window.
#include "ReportFixture.h"
#include "reports/Dat_Main.h"
#include "support/TestMain.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

QString goldenPath(const QString &name)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(u"golden/"_s + name + u".txt"_s);
}

// Shows REPORT with STATEMENT through the data source and hands its preview to CHECK.
bool showAndInspect(const ReportLayout &layout, const store::Query &statement,
                    const std::function<void(ReportPreview &)> &check)
{
    testing::ModalRecorder recorder([&](QDialog &dialog) {
        auto *preview = qobject_cast<ReportPreview *>(&dialog);
        QVERIFY(preview);
        check(*preview);
    });
    const auto shown = Dat_Main::instance().showReport(layout, statement, nullptr);
    if (!shown)
        qWarning("the report was not shown: %s", qPrintable(shown.reason()));
    return shown.ok();
}

} // namespace

class ReportLayoutsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each layout's pages from the fixture, with a row too long for every field, compared with
    // a copy reviewed against the layout tables (VELMORA_WRITE_GOLDEN=1 writes the copies afresh
    // for review). Nothing is drawn over anything else, neither in the page's boxes nor in the
    // saved PDF as a viewer draws it, and the PDF's text layer holds exactly the words the pages
    // show: a cut value is written as it shows, with its ellipsis.
    void goldenPages_data()
    {
        QTest::addColumn<QString>("report");
        for (const ReportLayout *layout : reportfixture::allLayouts())
            QTest::newRow(qPrintable(layout->name)) << layout->name;
    }
    void goldenPages()
    {
        QFETCH(QString, report);
        testing::TestDatabase db;
        reportfixture::fill(db);
        reportfixture::fillLong(db);
        const ReportLayout &layout = reportfixture::layoutNamed(report);
        QString dumped;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"report.pdf"_s);
        QStringList visible, ink;
        QVERIFY(showAndInspect(layout, Dat_Main::instance().command(layout).statement(),
                               [&](ReportPreview &preview) {
                                   dumped = reportfixture::dumpAll(preview.document());
                                   for (int index = 0; index < preview.document().pageCount(); ++index) {
                                       const auto &page = preview.document().page(index);
                                       QVERIFY2(page, qPrintable(page.reason()));
                                       QCOMPARE(reportfixture::collisions(*page), QStringList{});
                                   }
                                   visible = reportfixture::visibleWords(preview.document());
                                   QVERIFY(preview.saveAsPdf(pdf));
                                   // As a viewer draws the file: no ink between or past the boxes.
                                   if (reportfixture::havePdfText())
                                       ink = reportfixture::strayInk(pdf, preview.document());
                                   // The window shows the caption and size the copy lists.
                                   QCOMPARE(preview.objectName(), layout.name);
                                   QCOMPARE(preview.windowTitle(), layout.caption);
                                   QCOMPARE(preview.size(), ui::toPixels(layout.windowTwips));
                                   QVERIFY(!preview.windowIcon().isNull());
                               }));
        QVERIFY(dumped.contains(u"…"_s)); // the long row is cut somewhere
        if (reportfixture::havePdfText()) {
            QCOMPARE(reportfixture::words(reportfixture::pdfText(pdf)), visible);
            QVERIFY2(ink.isEmpty(), qPrintable(ink.join(u"\n"_s)));
        } else {
            qWarning("pdftotext is missing: the PDF's text layer was not read");
        }
        QFile golden(goldenPath(layout.name));
        if (qEnvironmentVariableIsSet("VELMORA_WRITE_GOLDEN")) {
            QVERIFY(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(dumped.toUtf8());
            return;
        }
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        QCOMPARE(dumped, QString::fromUtf8(golden.readAll()));
    }

    // The base statement until a window replaces it; afterwards the replacing one.
    void commandsKeepTheirStatement()
    {
        testing::TestDatabase db;
        reportfixture::fill(db);
        Dat_Main &source = Dat_Main::instance();
        const store::Statement chosen{u"select * from Paying_Table where Xue = ?"_s, {u"3002"_s}};
        QStringList shown;
        QVERIFY(showAndInspect(reportfixture::layoutNamed(u"Dat_JiaoF"_s), chosen, [&](ReportPreview &preview) {
            shown = reportfixture::fieldTexts(preview, u"txtXue"_s);
        }));
        QCOMPARE(shown, QStringList{u"3002"_s});
        QCOMPARE(source.command(u"Dat_JiaoF"_s)->statement(), chosen);
        QCOMPARE(*source.Con(), *source.Con()); // one connection for the run
    }

    void emptyResultGivesHeadersOnly()
    {
        testing::TestDatabase db;
        int pages = 0;
        QString dumped;
        QVERIFY(showAndInspect(reportfixture::layoutNamed(u"Dat_Class"_s), {u"select * from Class_Table"_s, {}}, [&](ReportPreview &preview) {
            pages = preview.document().pageCount();
            dumped = reportfixture::dumpPage(preview.document(), 0);
        }));
        QCOMPARE(pages, 1);
        QVERIFY(dumped.contains(u"\"Class\""_s));
        QVERIFY(dumped.contains(u"\"Grade:\""_s));
        QVERIFY(!dumped.contains(u"txtGrade"_s));
    }

    void refusedStatementShowsNothing()
    {
        testing::TestDatabase db;
        bool opened = false;
        testing::ModalRecorder recorder([&](QDialog &) { opened = true; });
        Dat_Main &source = Dat_Main::instance();
        const auto shown = source.showReport(reportfixture::layoutNamed(u"Dat_Class"_s), {u"select * from No_Table"_s, {}}, nullptr);
        QVERIFY(!shown);
        QVERIFY(!opened);
        QVERIFY2(shown.reason().contains(u"No_Table"_s), qPrintable(shown.reason()));
    }

    // The preview: its name, caption, size and place, and its page buttons.
    void previewWindow()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 120; ++i)
            rows << QVariantList{u"G%1"_s.arg(i), u"P"_s, u"30"_s, u"C"_s, u"R"_s};
        auto source = std::make_shared<MemoryRows>(
            QStringList{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s}, rows);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), source);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.objectName(), u"Dat_Class"_s);
        QCOMPARE(preview.windowTitle(), u"Class statements"_s);
        QCOMPARE(preview.size(), ui::toPixels(QSize(8025, 5445)));
        const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
        QCOMPARE(preview.pos(), origin + QPoint(ui::toPixels(60), ui::toPixels(345)));

        // 52 rows on the first page, 55 on the second, 13 on the third.
        QCOMPARE(preview.document().pageCount(), 3);
        QCOMPARE(preview.findChild<QLabel *>(u"PageTotal"_s)->text(), u"of 3"_s);
        QVERIFY(!preview.findChild<QToolButton *>(u"PreviousPage"_s)->isEnabled());
        preview.findChild<QToolButton *>(u"NextPage"_s)->click();
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(preview.findChild<QSpinBox *>(u"PageNumber"_s)->value(), 2);
        preview.findChild<QToolButton *>(u"LastPage"_s)->click();
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(!preview.findChild<QToolButton *>(u"NextPage"_s)->isEnabled());
        preview.findChild<QSpinBox *>(u"PageNumber"_s)->setValue(1);
        QCOMPARE(preview.currentPage(), 0);
        preview.findChild<QComboBox *>(u"Zoom"_s)->setCurrentText(u"200%"_s);
        QTest::qWait(10);
        QVERIFY(!preview.grab().isNull());
    }

    void saveAsPdf()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 120; ++i)
            rows << QVariantList{u"G%1"_s.arg(i)};
        auto source = std::make_shared<MemoryRows>(QStringList{u"Grade"_s}, rows);
        ReportPreview preview(reportfixture::layoutNamed(u"Dat_Class"_s), source);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"classes.pdf"_s);
        QVERIFY(preview.saveAsPdf(file));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 3);

        testing::ScriptedMessages messages;
        QVERIFY(!preview.saveAsPdf(dir.filePath(u"no such folder/classes.pdf"_s)));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"no such folder"_s)));
        QCOMPARE(messages.only().text, u"The file %1 could not be written."_s.arg(dir.filePath(u"no such folder/classes.pdf"_s)));
    }

    // Printing lays the report out again for the printer's paper: 105 rows fill two A4 pages
    // (52 + 55) but need three Letter pages (48 + 51 + 6).
    void printLaysOutForThePrintersPaper()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 105; ++i)
            rows << QVariantList{u"G%1"_s.arg(i)};
        const ReportDocument document(reportfixture::layoutNamed(u"Dat_Class"_s),
                                      std::make_shared<MemoryRows>(QStringList{u"Grade"_s}, rows));
        QCOMPARE(document.pageCount(), 2);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"printed.pdf"_s));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QCOMPARE(document.print(printer).outcome, Outcome::Done);
        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 3);

        // The preview's second page, printed on A2 where all rows fit on one: that one page.
        QPrinter large(QPrinter::HighResolution);
        large.setOutputFormat(QPrinter::PdfFormat);
        large.setOutputFileName(dir.filePath(u"large.pdf"_s));
        large.setPageSize(QPageSize(QPageSize::A2));
        QCOMPARE(document.print(large, 1, 1).outcome, Outcome::Done);
        QFile largePdf(large.outputFileName());
        QVERIFY(largePdf.open(QIODevice::ReadOnly));
        const QString largeText = QString::fromLatin1(largePdf.readAll());
        QCOMPARE(largeText.count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 1);
        QVERIFY(largeText.contains(u"/FontDescriptor"_s)); // a page with the report on it, not a blank one
    }
};

VELMORA_TEST(ReportLayoutsTest)
#include "ReportLayoutsTest.moc"
