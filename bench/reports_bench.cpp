// Reports benchmark, run by hand (see bench/README.md, section "Reports"):
//  1. A results report of --rows rows (10,000) laid out and written to PDF, against a bare
//     function that draws the same texts at the same places with the same painter on the same
//     kind of device (texts prepared beforehand, outside the timing).
//  2. The peak memory of a preview over --preview-rows rows (100,000) paging to its first, a
//     middle and its last page, against the same over the small report.
#include "reports/PagePainter.h"
#include "results/ResultWindows.h"
#include "reports/TextFit.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPreview.h"
#include "shell/Startup.h"
#include "store/Database.h"
#include "support/Measure.h"
#include "store/Schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPageSize>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// What the results statistics window asks for with no criterion checked.
const store::Select kStatement{.table = u"Results_Table"_s,
                               .where = {{store::Test::hasValue(u"Xue"_s), store::Test::hasValue(u"tName"_s)}}};

// Makes the file, points the process-wide database path at it and fills it. The path stays set
// afterwards, so a connection opened next reads this file until the path is changed again.
void fillResults(const QString &file, int rows)
{
    if (const auto created = store::schema::createDatabaseFile(file, u"admin"_s, u"-"_s); !created)
        qFatal("%s", qPrintable(created.reason()));
    store::setDatabasePath(file);
    store::Connection connection;
    QSqlDatabase db = connection.database();
    // One transaction around all the inserts: without it each row would be a commit of its own,
    // which is very slow at 100,000 rows.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(u"insert into Results_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const QStringList names{u"Ada"_s, u"Bo"_s, u"Cai"_s, u"Dara"_s, u"Eli"_s, u"Fen"_s, u"Gus"_s};
    const QStringList majors{u"Accounting"_s, u"Biology"_s, u"计算机"_s, u"Drafting"_s};
    for (int i = 0; i < rows; ++i) {
        // Padded to seven digits so that text order is number order: row 12 becomes S0000012.
        // Values are bound by position, so these calls must stay in the order of the table's
        // eleven columns.
        insert.addBindValue(u"S%1"_s.arg(i, 7, 10, QChar(u'0')));
        insert.addBindValue(names.at(qsizetype(i) % names.size()) + u" Arden"_s);
        insert.addBindValue(u"%1-1"_s.arg(2000 + i % 11));
        insert.addBindValue(majors.at(qsizetype(i) % majors.size()));
        insert.addBindValue(u"%1-09-01"_s.arg(2000 + i % 11));
        insert.addBindValue(u"Final %1"_s.arg(2000 + i % 11));
        insert.addBindValue(u"Hall %1"_s.arg(i % 9));
        insert.addBindValue(u"Compulsory"_s);
        // Every third row gets a fractional mark, so both number forms reach the report: row 12
        // gets 30.5 + 12 = 42.5, row 13 gets 43. Marks run from 30 to 99.5.
        insert.addBindValue(i % 3 ? QVariant(30 + i % 70) : QVariant(30.5 + i % 70));
        insert.addBindValue(QVariant());
        insert.addBindValue(QVariant());
        if (!insert.exec())
            qFatal("insert refused");
    }
    db.commit();
}

std::shared_ptr<QueryRows> openRows(store::Connection &connection)
{
    auto rows = std::make_shared<QueryRows>(connection.database(), kStatement);
    if (const auto opened = rows->open(); !opened)
        qFatal("%s", qPrintable(opened.reason()));
    return rows;
}

// The whole path: run the statement, count, lay every page out, draw it.
double reportToPdf(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    store::Connection connection;
    const ReportDocument document(results::report(), openRows(connection));
    if (document.writePdf(file).outcome != Outcome::Done)
        qFatal("could not write %s", qPrintable(file));
    return timer.nsecsElapsed() / 1e6;
}

// One text ready to draw: the page counts from 0, the box is in twips, and stretch is a percentage
// of normal width, 100 meaning unchanged.
struct Drawn {
    int page;
    QRect box;
    QString text;
    ui::FontStyle font;
    int stretch;
};

// The same texts, boxes and fonts, taken from the report beforehand.
std::vector<Drawn> prepareBare()
{
    store::Connection connection;
    const ReportDocument document(results::report(), openRows(connection));
    std::vector<Drawn> all;
    for (int page = 0; page < document.pageCount(); ++page) {
        const auto &laidOut = document.page(page);
        if (!laidOut)
            qFatal("%s", qPrintable(laidOut.reason()));
        for (const PageText &text : laidOut->texts)
            all.push_back({page, text.box, text.text, text.font, text.stretch});
    }
    return all;
}

// Bare drawing: a PDF writer, a painter, and drawText for every prepared text.
double barePdf(const QString &file, const std::vector<Drawn> &texts)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(file);
    // Twips to points: 1440 twips / 20 = 72 points, one inch. Size, margins and resolution are set
    // before the painter starts, so they hold from the first page on.
    writer.setPageSize(QPageSize(QSizeF(kA4Twips.width() / 20.0, kA4Twips.height() / 20.0), QPageSize::Point, {},
                                 QPageSize::ExactMatch));
    writer.setPageMargins({0, 0, 0, 0});
    writer.setResolution(1200);
    QPainter painter(&writer);
    // Lets the boxes be used in twips as they are: at 1200 dots per inch the factor is 1200 /
    // 1440, so x = 1440 lands on dot 1200.
    painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
    painter.setPen(Qt::black);
    int page = 0;
    // A size no real text should have, so the first text drawn sets its font.
    ui::FontStyle current{-1, false};
    for (const Drawn &text : texts) {
        // Tested before empty texts are skipped, so a page holding nothing but empty texts is
        // still produced.
        if (text.page != page) {
            writer.newPage();
            page = text.page;
        }
        if (text.text.isEmpty())
            continue;
        // The font is set only when it changes, and before save() below, so restore() does not
        // undo it and the remembered font stays true.
        if (!(text.font == current)) {
            current = text.font;
            painter.setFont(twipsFont(current));
        }
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        if (text.stretch == 100) {
            painter.drawText(text.box, flags, text.text);
            continue;
        }
        // Moving the origin to the box first keeps its left edge in place while the width is
        // scaled. The box is widened to match: at stretch 80 a width of 1000 becomes 1250, which
        // scales back to 1000.
        painter.save();
        painter.translate(text.box.topLeft());
        painter.scale(text.stretch / 100.0, 1.0);
        painter.drawText(QRectF(0, 0, text.box.width() * 100.0 / text.stretch, text.box.height()), flags, text.text);
        painter.restore();
    }
    // Finishes the PDF inside the timing; left to the destructor, that work would fall after the
    // clock is read.
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}

// The field is given with its colon: "VmRSS:" on a line ending in "1234 kB" yields 1234. Gives -1
// when the file cannot be read or has no such line.
long statusKb(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets the peak figure start again from what the process holds now.
void resetPeak()
{
    // On Linux, writing 5 here resets VmHWM to the current resident size. If the file cannot be
    // opened, the old peak stands.
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The opening time runs until the first page has been painted; the peak is growth over the memory
// held just before the preview, not a total.
struct PreviewFigures {
    int pages;
    double openMs;
    long peakKb;
};

PreviewFigures previewPeak(const QString &file)
{
    store::setDatabasePath(file);
    QApplication::processEvents();
    resetPeak();
    const long before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    store::Connection connection;
    auto rows = openRows(connection);
    PreviewFigures figures{0, 0, 0};
    {
        ReportPreview preview(results::report(), rows);
        preview.show();
        QApplication::processEvents();
        (void)preview.grab();
        figures.openMs = timer.nsecsElapsed() / 1e6;
        figures.pages = preview.document().pageCount();
        for (const int page : {figures.pages / 2, figures.pages - 1, 1, figures.pages - 2}) {
            preview.showPage(page);
            QApplication::processEvents();
            (void)preview.grab();
        }
    }
    rows.reset();
    figures.peakKb = statusKb("VmHWM:") - before;
    return figures;
}

using bench::median;

// The application's names, style and fonts set up as velmora sets them, FILE as its database.
void startAsProgram(const QString &file)
{
    if (const auto prepared = prepareApplication(file); !prepared)
        qFatal("%s", qPrintable(prepared.reason()));
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication is made, which picks its platform then. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 10000, previewRows = 100000, rounds = 5;
    // --preview-only: the preview alone in a fresh process, so that its peak is not hidden in
    // memory an earlier step freed.
    const bool previewOnly = app.arguments().contains(u"--preview-only"_s);
    const QStringList args = app.arguments();
    // Stops one short of the end because each option takes the argument after it; an option given
    // last without a value is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--rows")
            rows = args[i + 1].toInt();
        else if (args[i] == u"--preview-rows")
            previewRows = args[i + 1].toInt();
        else if (args[i] == u"--rounds")
            rounds = std::max(args[i + 1].toInt(), 1);
    }

    QTemporaryDir dir;
    const QString small = dir.filePath(u"small.mdb"_s), large = dir.filePath(u"large.mdb"_s);
    if (previewOnly) {
        fillResults(large, previewRows);
        startAsProgram(large);
        // Read before previewPeak, which resets the peak; afterwards this figure could no longer
        // be had.
        const long before = statusKb("VmHWM:");
        const PreviewFigures figures = previewPeak(large);
        std::printf("preview alone, %d rows (%d pages): opened in %.0f ms, peak memory +%ld KiB "
                    "(process peak %ld KiB before the preview, %ld KiB after)\n",
                    previewRows, figures.pages, figures.openMs, figures.peakKb, before, statusKb("VmHWM:"));
        return 0;
    }
    fillResults(small, rows);
    startAsProgram(small);
    // Taken after the fonts and style are set up, so the bare drawing uses the same layout as the
    // timed reports.
    const std::vector<Drawn> texts = prepareBare();
    std::vector<double> report, bare;
    reportToPdf(dir.filePath(u"warm.pdf"_s)); // fonts and caches loaded once before timing
    barePdf(dir.filePath(u"warm-bare.pdf"_s), texts);
    // The two are timed in turn within each round, so a slow spell of the machine tends to touch
    // both and not just one side of the ratio.
    for (int round = 0; round < rounds; ++round) {
        report.push_back(reportToPdf(dir.filePath(u"report.pdf"_s)));
        bare.push_back(barePdf(dir.filePath(u"bare.pdf"_s), texts));
    }
    const double reportMs = median(report), bareMs = median(bare);
    std::printf("results report, %d rows to PDF (%zu texts): report %.0f ms, bare drawing %.0f ms, ratio %.2f "
                "(goal <= 1.30), median of %d\n",
                rows, texts.size(), reportMs, bareMs, reportMs / bareMs, rounds);

    previewPeak(small); // widgets, style and fonts set up once before measuring
    const PreviewFigures smallPreview = previewPeak(small);
    // Filled before previewPeak reads its starting figure, so memory still held from the inserts
    // counts towards the start and not as the preview's growth.
    fillResults(large, previewRows);
    const PreviewFigures largePreview = previewPeak(large);
    std::printf("preview, %d rows (%d pages): opened in %.0f ms, peak memory +%ld KiB\n", rows, smallPreview.pages,
                smallPreview.openMs, smallPreview.peakKb);
    std::printf("preview, %d rows (%d pages): opened in %.0f ms, peak memory +%ld KiB\n", previewRows,
                largePreview.pages, largePreview.openMs, largePreview.peakKb);
    std::printf("process peak resident memory: %ld KiB\n", statusKb("VmHWM:"));
    return 0;
}
