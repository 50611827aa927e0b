// The layout step on rows made in memory: pages, and which band lands where on them.
#include "reports/FieldText.h"
#include "reports/PageModel.h"
#include "reports/TextFit.h"
#include "ReportFixture.h"
#include "support/TestMain.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Report header 500, page header 300, detail 200, page footer 200, report footer 100, on a page
// area 2000 high: five details fit on the first page, seven on the others.
ReportLayout smallLayout(bool footerPrints)
{
    ReportLayout layout;
    layout.name = u"Small"_s;
    layout.reportHeader = {500, {{u"Title"_s, ReportControl::Label, 100, 1000, 400, u"Title"_s, {18, true}}}};
    layout.pageHeader = {300, {{u"Head"_s, ReportControl::Label, 0, 1290, 240, u"Grade:"_s}}};
    layout.detail = {200, {{u"txtGrade"_s, ReportControl::Field, 0, 1440, 240, u"Grade"_s}}};
    layout.pageFooter = {200, {}};
    layout.reportFooter = {100, {}};
    if (footerPrints)
        layout.reportFooter.controls = {{u"End"_s, ReportControl::Label, 0, 1000, 100, u"End"_s}};
    return layout;
}

QString shortName(Band band)
{
    switch (band) {
    case Band::ReportHeader: return u"RH"_s;
    case Band::PageHeader: return u"PH"_s;
    case Band::Detail: return u"D"_s;
    case Band::PageFooter: return u"PF"_s;
    case Band::ReportFooter: return u"RF"_s;
    }
    return {};
}

// "RH@0 PH@500 D0@800 … PF@1800 | PH@0 …": the pages' bands, a detail band with its row.
QString describe(const Pagination &pagination)
{
    QStringList pages;
    for (int index = 0; index < pagination.pageCount(); ++index) {
        QStringList bands;
        for (const Placement &placement : pagination.page(index)) {
            bands << shortName(placement.band) + (placement.row >= 0 ? QString::number(placement.row) : QString()) +
                         u'@' + QString::number(placement.top);
        }
        pages << bands.join(u' ');
    }
    return pages.join(u" | "_s);
}

} // namespace

class LayoutStepTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("footerPrints");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rows") << 0 << false << u"RH@0 PH@500 RF@800 PF@1800"_s;
        QTest::newRow("one row") << 1 << false << u"RH@0 PH@500 D0@800 RF@1000 PF@1800"_s;
        // The last detail band ends at the page footer; the empty report footer needs no page.
        QTest::newRow("first page exactly full")
            << 5 << false << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800"_s;
        QTest::newRow("one row over")
            << 6 << false
            << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800 | PH@0 D5@300 RF@500 PF@1800"_s;
        QTest::newRow("several pages, the last one full")
            << 19 << false
            << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800"
               " | PH@0 D5@300 D6@500 D7@700 D8@900 D9@1100 D10@1300 D11@1500 PF@1800"
               " | PH@0 D12@300 D13@500 D14@700 D15@900 D16@1100 D17@1300 D18@1500 RF@1700 PF@1800"_s;
        QTest::newRow("several pages, the last one short")
            << 14 << false
            << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800"
               " | PH@0 D5@300 D6@500 D7@700 D8@900 D9@1100 D10@1300 D11@1500 PF@1800"
               " | PH@0 D12@300 D13@500 RF@700 PF@1800"_s;
        // A report footer that prints something and finds no room starts a page of its own.
        QTest::newRow("printing footer after a full page")
            << 5 << true
            << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800 | PH@0 RF@300 PF@1800"_s;
        QTest::newRow("printing footer with room") << 4 << true
                                                   << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 RF@1600 PF@1800"_s;
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(bool, footerPrints);
        QFETCH(QString, expected);
        const Pagination pagination(smallLayout(footerPrints), rows, 2000);
        QCOMPARE(describe(pagination), expected);
        QCOMPARE(pagination.pageCount(), int(expected.count(u'|')) + 1);
    }

    // The real layouts on A4 paper (16838 twips high, 1440 margins).
    void realPageBreaks_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("otherPages");
        // (13958 - 615 - 360 - 360) / 240 and (13958 - 360 - 360) / 240
        QTest::newRow("Dat_Class") << u"Dat_Class"_s << 52 << 55;
        // (13958 - 570 - 360 - 360) / 345 and (13958 - 360 - 360) / 345
        QTest::newRow("Dat_JiaoF") << u"Dat_JiaoF"_s << 36 << 38;
    }
    void realPageBreaks()
    {
        QFETCH(QString, report);
        QFETCH(int, firstPage);
        QFETCH(int, otherPages);
        const ReportLayout &layout = reportfixture::layoutNamed(report);
        const Pagination full(layout, firstPage, kA4Twips.height() - 2 * kMargin);
        QCOMPARE(full.pageCount(), 1);
        const Pagination over(layout, firstPage + otherPages + 1, kA4Twips.height() - 2 * kMargin);
        QCOMPARE(over.pageCount(), 3);
        QCOMPARE(over.rowsOn(1), otherPages);
        QCOMPARE(over.firstRow(2), firstPage + otherPages);
    }

    // Each page's fields show the rows of that page, at the band's place inside the margins.
    void pageModelShowsThePageRows()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 14; ++i)
            rows << QVariantList{u"G%1"_s.arg(i)};
        MemoryRows source({u"grade"_s}, rows); // columns are found whatever their letter case
        const ReportLayout layout = smallLayout(false);
        const Pagination pagination(layout, source.rowCount(), 2000);
        const auto second = buildPage(layout, pagination, 1, source, {4000, 4880});
        QVERIFY(second);
        QCOMPARE(second->texts.size(), 1 + 7);
        // The page area is 1120 wide: the heading and the field are cut short at its edge.
        QCOMPARE(second->texts[0], (PageText{u"Head"_s, {1440, 1440, 1120, 240}, u"Grade:"_s, ui::kSong9}));
        QCOMPARE(second->texts[1], (PageText{u"txtGrade"_s, {1440, 1740, 1120, 240}, u"G5"_s, ui::kSong9}));
        QCOMPARE(second->texts[7].text, u"G11"_s);
        const auto first = buildPage(layout, pagination, 0, source, {4000, 4880});
        QVERIFY(first);
        QCOMPARE(first->texts[0].control, u"Title"_s);
        QCOMPARE(first->texts[0].box, QRect(1540, 1440, 1000, 400));
    }

    // Every layout with a value too long for every field: boxes end a gap before the next
    // column, a heading too wide for its room is drawn narrower, and a cut value ends in an
    // ellipsis after as much of its start as fits.
    void textsStayInTheirBoxes_data()
    {
        QTest::addColumn<QString>("report");
        for (const ReportLayout *layout : reportfixture::allLayouts())
            QTest::newRow(qPrintable(layout->name)) << layout->name;
    }
    void textsStayInTheirBoxes()
    {
        QFETCH(QString, report);
        const ReportLayout &layout = reportfixture::layoutNamed(report);
        const QString longValue = u"Maximilian Fitzgerald 2004-05-13 计算机科学"_s;
        QVariantList row;
        for (qsizetype i = 0; i < layout.fieldColumns().size(); ++i)
            row << longValue;
        MemoryRows source(layout.fieldColumns(), {row});
        const Pagination pagination(layout, 1, kA4Twips.height() - 2 * kMargin);
        const auto page = buildPage(layout, pagination, 0, source);
        QVERIFY(page);
        QCOMPARE(reportfixture::collisions(*page), QStringList{});
        for (const PageText &text : page->texts) {
            const auto control = std::find_if(layout.detail.controls.begin(), layout.detail.controls.end(),
                                              [&](const ReportControl &c) { return c.name == text.control; });
            if (control != layout.detail.controls.end()) {
                QVERIFY2(text.text.endsWith(u'…'), qPrintable(text.text));
                QVERIFY(longValue.startsWith(text.text.chopped(1)));
                QCOMPARE(text.stretch, 100);
                QVERIFY(text.box.width() <= control->width);
            } else {
                QVERIFY2(!text.text.contains(u'…'), qPrintable(text.control)); // headings are whole
                QVERIFY(text.stretch >= 60);
            }
        }
    }

    // A value with a line break reads on one line; a value that fits is left as it is.
    void valuesOnOneLine()
    {
        const ReportLayout &layout = reportfixture::layoutNamed(u"Dat_Class"_s);
        MemoryRows source(layout.fieldColumns(), {QVariantList{u"a\nb"_s, u"x\ty"_s, u"30"_s, u"Wang"_s, u"r"_s}});
        const Pagination pagination(layout, 1, kA4Twips.height() - 2 * kMargin);
        const auto page = buildPage(layout, pagination, 0, source);
        QVERIFY(page);
        QStringList texts;
        for (const PageText &text : page->texts) {
            if (text.control.startsWith(u"txt"_s))
                texts << text.text;
        }
        QCOMPARE(texts, (QStringList{u"a b"_s, u"x y"_s, u"30"_s, u"Wang"_s, u"r"_s}));
    }

    // A fitter keeps what it fitted: asked for one text in other rooms and fonts, as a heading
    // and as a value, first, again, and once it has been filled past what it keeps, it answers
    // each time what fitting that text afresh gives, never the fit of another room or font.
    void fitterAnswersEachRoomAndFont()
    {
        // Wide letters that just fill a room, and pairs a face may kern, beside everyday values.
        const QStringList texts{u"Maximilian Arden-Montgomery"_s, u"S0000001"_s, u"计算机科学与技术专业"_s,
                                u"Ada Arden"_s, u"ＷＷＷＷＷＷＷＷ"_s, u"AVAWAVAWTo"_s};
        const QList<int> rooms{1440, 700, 300, 0};
        const QList<ui::FontStyle> fonts{ui::kSong9, {9.0, true}, {18.0, true}};
        TextFitter fitter;
        const auto askAll = [&](const char *when) {
            for (const QString &text : texts) {
                for (const int room : rooms) {
                    for (const ui::FontStyle font : fonts) {
                        const QString where = u"%1: \"%2\" in %3 at %4%5"_s.arg(QLatin1StringView(when), text)
                                                  .arg(room)
                                                  .arg(font.points)
                                                  .arg(font.bold ? u"b"_s : u""_s);
                        const FittedText value = fitter.value(text, font, room), freshValue = fitValue(text, font, room);
                        QVERIFY2(value.text == freshValue.text && value.stretch == 100, qPrintable(where));
                        QVERIFY2(value.width >= freshValue.width - 1e-6, qPrintable(where));
                        const FittedText heading = fitter.heading(text, font, room),
                                         freshHeading = fitHeading(text, font, room);
                        QVERIFY2(heading.text == freshHeading.text && heading.stretch == freshHeading.stretch
                                     && qFuzzyCompare(1 + heading.width, 1 + freshHeading.width),
                                 qPrintable(where));
                    }
                }
            }
        };
        askAll("first");
        askAll("again");
        for (int i = 0; i < 5000; ++i)
            fitter.value(u"Row %1 of the filler"_s.arg(i), ui::kSong9, 700);
        askAll("after many others");
    }

    // Pages chosen for printing: their rows laid out on their own, counted as in the report.
    void spans_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("from the start") << 0 << 6 << true << false
                                        << u"RH@0 PH@500 D0@800 D1@1000 D2@1200 D3@1400 D4@1600 PF@1800 | PH@0 D5@300 PF@1800"_s;
        QTest::newRow("a middle page") << 5 << 7 << false << false
                                       << u"PH@0 D5@300 D6@500 D7@700 D8@900 D9@1100 D10@1300 D11@1500 PF@1800"_s;
        QTest::newRow("to the end") << 12 << 8 << false << true
                                    << u"PH@0 D12@300 D13@500 D14@700 D15@900 D16@1100 D17@1300 D18@1500 PF@1800"
                                       " | PH@0 D19@300 RF@500 PF@1800"_s;
    }
    void spans()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, opens);
        QFETCH(bool, closes);
        QFETCH(QString, expected);
        QCOMPARE(describe(Pagination(smallLayout(false), RowSpan{first, count, opens, closes}, 2000)), expected);
    }

    void fieldText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QVariant() << QString();
        QTest::newRow("text") << QVariant(u" 计算机 "_s) << u" 计算机 "_s;
        QTest::newRow("whole real") << QVariant(60.0) << u"60"_s;
        QTest::newRow("real") << QVariant(85.5) << u"85.5"_s;
        QTest::newRow("small real") << QVariant(0.1) << u"0.1"_s;
        QTest::newRow("large real") << QVariant(1234567.0) << u"1234567"_s;
        QTest::newRow("integer") << QVariant(qlonglong(59)) << u"59"_s;
        QTest::newRow("date") << QVariant(QDate(2004, 5, 13)) << u"2004-05-13"_s;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2004, 5, 13), QTime(10, 30))) << u"2004-05-13"_s;
    }
    void fieldText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(reports::fieldText(value), expected);
    }
};

VELMORA_TEST(LayoutStepTest)
#include "LayoutStepTest.moc"
