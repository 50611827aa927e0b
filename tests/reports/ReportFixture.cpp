/*
 * Supplies report checks with sample rows, readable dumps and layout tests. The fill functions
 * insert rows into a test database; the other functions read finished report documents page by
 * page, or the PDF file made from them. Checks return a list of messages, and an empty list means
 * nothing was found. A page that cannot be read yields a message in the result instead of being
 * dropped, so a failed read does not look like a shorter report. The PDF functions run external
 * command-line tools and wait for them to finish.
 */
#include "ReportFixture.h"

#include "shell/RecordWindows.h"
#include "reports/TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reportfixture {

// The list holds plain pointers to layouts owned elsewhere, in the order recordWindows() gives
// them; callers must not delete them.
QList<const reports::ReportLayout *> allLayouts()
{
    QList<const reports::ReportLayout *> layouts;
    for (const reports::KindWindows *kind : recordWindows())
        layouts << kind->report;
    return layouts;
}

// Matches the exact name, case included. The returned reference is to the layout itself, not to
// the temporary list, so it outlives the loop.
const reports::ReportLayout &layoutNamed(const QString &name)
{
    for (const reports::ReportLayout *layout : allLayouts()) {
        if (layout->name == name)
            return *layout;
    }
    // qFatal ends the program, so no return value is needed for an unknown name.
    qFatal("no report layout is named %s", qPrintable(name));
}

void fill(testing::TestDatabase &db)
{
    // A default QVariant marks a missing value, which the rows below keep distinct from blank
    // strings such as "  ".
    const QVariant none;
    // No columns are named, so the five values must follow the table's own column order; a schema
    // change has to be matched here.
    const QString cls = u"insert into Class_Table values (?, ?, ?, ?, ?)"_s;
    db.exec(cls, {u"2004"_s, u"Computing"_s, u"40"_s, u"Wang"_s, u"c1"_s});
    db.exec(cls, {u"2005"_s, u"Computing"_s, u"35"_s, u"Li"_s, u"c2"_s});
    db.exec(cls, {u"2005"_s, u"Physics"_s, u"40"_s, u"Wang"_s, u"c3"_s});
    db.exec(cls, {u"A01"_s, u"历史"_s, u"30"_s, u"Zhao"_s, u"c4"_s});
    // The rows from here mix in blank, missing and padded values: " 2005 " is stored with its
    // spaces, so as text it differs from the plain "2005" used above.
    db.exec(cls, {u"  "_s, u"Art"_s, u"20"_s, u"Zhou"_s, u"c5"_s});
    db.exec(cls, {none, u"Music"_s, u"10"_s, u"Sun"_s, u"c6"_s});
    db.exec(cls, {u"2006"_s, none, u"10"_s, u"Sun"_s, u"c7"_s});
    db.exec(cls, {u" 2005 "_s, u"Chemistry"_s, u"25"_s, u"Qian"_s, u"c8"_s});
    db.exec(cls, {u"2007"_s, u"  "_s, u"25"_s, u"Qian"_s, u"c9"_s});

    const QString student =
        u"insert into Student_records (Xue, tName, Professional, DateBirth, HomeAddress, Tel) values (?, ?, ?, ?, ?, ?)"_s;
    db.exec(student, {u"1001"_s, u"Ann"_s, u"Computing"_s, u"2004-05-13"_s, u"1 High Street"_s, u"s1"_s});
    db.exec(student, {u"1002"_s, u"Bob"_s, u"Physics"_s, u"1990-01-02"_s, u"2 Low Road"_s, u"s2"_s});
    // Shares name and birth date with 1001 but not the subject, so a search on the name alone
    // finds two rows.
    db.exec(student, {u"1003"_s, u"Ann"_s, u"Physics"_s, u"2004-05-13"_s, none, u"s3"_s});
    db.exec(student, {u"1004"_s, none, u"Physics"_s, u"2004-05-13"_s, none, u"s4"_s});

    const QString course = u"insert into Curriculum_Table (Professional, Grade, Semester, CourseTitle, ClassTime, "
                           u"naturecourses) values (?, ?, ?, ?, ?, ?)"_s;
    db.exec(course, {u"Computing"_s, u"2004"_s, u"2004-09-01"_s, u"Databases"_s, u"k1"_s, u"Compulsory"_s});
    db.exec(course, {u"Computing"_s, u"2004"_s, u"2004-09-01"_s, u"Networks"_s, u"k2"_s, u"Elective"_s});
    db.exec(course, {u"Physics"_s, u"2005"_s, u"2005-02-01"_s, u"Optics"_s, u"k3"_s, u"Compulsory"_s});
    db.exec(course, {u"Physics"_s, u"2005"_s, u"2005-02-01"_s, none, u"k4"_s, u"Compulsory"_s});

    const QString result = u"insert into Results_Table (Xue, tName, Professional, ExaminationTime, naturecourses, "
                           u"ScoresSubjects) values (?, ?, ?, ?, ?, ?)"_s;
    // 59 and 60 are neighbouring whole scores, while later rows add fractions, a missing score and
    // a missing name.
    db.exec(result, {u"2001"_s, u"Ann"_s, u"r1"_s, u"Final"_s, u"Compulsory"_s, 59});
    db.exec(result, {u"2002"_s, u"Bob"_s, u"r2"_s, u"Final"_s, u"Compulsory"_s, 60});
    db.exec(result, {u"2003"_s, u"Cid"_s, u"r3"_s, u"Midterm"_s, u"Elective"_s, 85.5});
    db.exec(result, {u"2004"_s, u"Ann"_s, u"r4"_s, u"Midterm"_s, u"Elective"_s, 12.5});
    db.exec(result, {u"2005"_s, u"Dan"_s, u"r5"_s, u"Final"_s, none, none});
    db.exec(result, {u"2006"_s, none, u"r6"_s, u"Final"_s, u"Compulsory"_s, 10});

    // Also positional: all nine values must stay in the table's column order.
    const QString pay = u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    db.exec(pay, {u"2004"_s, u"3001"_s, u"Ann"_s, u"Computing"_s, u"2004-09-01"_s, u"2004-09-03"_s, u"p1"_s,
                  u"1000"_s, u"0"_s});
    db.exec(pay, {u"2004"_s, u"3002"_s, u"Bob"_s, u"Computing"_s, u"2004-09-01"_s, u"2004-09-04"_s, u"p2"_s,
                  u"800"_s, u"200"_s});
    db.exec(pay, {u"2005"_s, u"3003"_s, u"Cid"_s, u"Physics"_s, u"2005-02-01"_s, u"2005-02-03"_s, u"p3"_s,
                  u"1000"_s, u"0"_s});
    db.exec(pay, {u"2005"_s, none, u"Dan"_s, u"Physics"_s, u"2005-02-01"_s, u"2005-02-03"_s, u"p4"_s, u"0"_s,
                  u"1000"_s});
}

// Adds one row of oversized values to each table, including a remark with a line break. It clears
// nothing, so it can follow fill(). Compared as text, the result key "20070513000001" comes after
// fill()'s highest, "2006", which keeps insertion order and key order the same.
void fillLong(testing::TestDatabase &db)
{
    db.exec(u"insert into Class_Table values (?, ?, ?, ?, ?)"_s,
            {u"2004 Evening Division"_s, u"Maximilian Fitzgerald Computing"_s, u"1234567890123456"_s,
             u"计算机科学与技术专业辅导员"_s, u"A remark long enough\nto run onto two lines"_s});
    db.exec(u"insert into Student_records (Xue, tName, Professional, DateBirth, HomeAddress, Tel) "
            u"values (?, ?, ?, ?, ?, ?)"_s,
            {u"20040513000001"_s, u"Maximilian Fitzgerald"_s, u"Computing and Mathematics"_s,
             u"2004-05-13"_s, u"1234 Long Boulevard, Springfield"_s, u"+86 010 1234 5678 9012"_s});
    db.exec(u"insert into Curriculum_Table (Professional, Grade, Semester, CourseTitle, ClassTime, naturecourses) "
            u"values (?, ?, ?, ?, ?, ?)"_s,
            {u"Maximilian Computing"_s, u"2004"_s, u"2004-09-01"_s, u"Introduction to Databases"_s,
             u"Mondays 08:00-09:40"_s, u"Compulsory for all"_s});
    // A number that sorts after the others: stored last, and last by the key too (a server's order).
    db.exec(u"insert into Results_Table (Xue, tName, Professional, ExaminationTime, naturecourses, ScoresSubjects) "
            u"values (?, ?, ?, ?, ?, ?)"_s,
            {u"20070513000001"_s, u"Maximilian Fitzgerald"_s, u"Computing and Mathematics"_s,
             u"2004-05-13 Final Sitting"_s, u"Compulsory for all"_s, 12345678.25});
    db.exec(u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {u"2004"_s, u"20040513000001"_s, u"Maximilian Fitzgerald"_s, u"Computing"_s, u"2004-09-01"_s,
             u"2004-09-03"_s, u"12345678901234"_s, u"98765432109876"_s, u"1234567890.55"_s});
}

// Takes a zero-based index and prints it from one, so index 0 reads as page 1. The reason goes in
// last, so a percent sign in it is not taken for a placeholder.
QString unread(int index, const store::Result<reports::PageModel> &page)
{
    return u"<page %1 could not be read: %2>"_s.arg(index + 1).arg(page.reason());
}

QString dumpPage(const reports::ReportDocument &document, int index)
{
    const auto &page = document.page(index);
    return page ? reports::dump(*page) : unread(index, page) + u'\n';
}

// Looks for pdftotext on the search path. Ask this before pdfText(), whose empty result does not
// tell a missing tool from a PDF without text.
bool havePdfText() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

QString pdfText(const QString &file)
{
    QProcess process;
    // The final "-" sends the text to standard output, which is read back below as UTF-8 to match
    // the -enc option.
    process.start(u"pdftotext"_s, {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, file, u"-"_s});
    // waitForFinished also returns false when the tool could not start or ran past 60 seconds;
    // every such failure gives an empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Sorting drops the order but keeps duplicates, so two texts compare equal when they hold the same
// words equally often, however they were laid out. "b a  b" becomes a, b, b.
QStringList words(const QString &text)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    QStringList all = text.split(blanks, Qt::SkipEmptyParts);
    std::sort(all.begin(), all.end());
    return all;
}

QStringList visibleWords(const reports::ReportDocument &document)
{
    QString all;
    for (int index = 0; index < document.pageCount(); ++index) {
        const auto &page = document.page(index);
        if (!page) {
            all += unread(index, page) + u' ';
            continue;
        }
        // The added space keeps the last word of one text from joining the first word of the next.
        for (const reports::PageText &text : page->texts)
            all += text.text + u' ';
    }
    return words(all);
}

// Makes two checks: that each text fits its own box, and that boxes on the same line keep their
// distance.
QStringList collisions(const reports::PageModel &page)
{
    QStringList found;
    // Stretch is a percentage: a text 1000 wide at stretch 90 counts as 900, which fits a box 900
    // wide because only a greater width is reported.
    for (const reports::PageText &text : page.texts) {
        // Measured afresh at the size the pages are drawn at, narrowed as the page says.
        const double drawn = QFontMetricsF(reports::twipsFont(text.font)).horizontalAdvance(text.text) * text.stretch / 100.0;
        if (drawn > text.box.width())
            found << u"%1 \"%2\" is %3 wide in %4"_s.arg(text.control, text.text).arg(drawn).arg(text.box.width());
    }
    // Starting j after i visits each pair once and never compares a text with itself.
    for (qsizetype i = 0; i < page.texts.size(); ++i) {
        for (qsizetype j = i + 1; j < page.texts.size(); ++j) {
            const reports::PageText &a = page.texts[i];
            const reports::PageText &b = page.texts[j];
            // An empty text draws nothing, so its box cannot collide with another.
            if (a.text.isEmpty() || b.text.isEmpty())
                continue;
            // Strict comparison lets stacked boxes pass: one with top 100 and height 20 has bottom
            // 119, so a box starting at 120 is on another line.
            const bool sameLine = a.box.top() < b.box.bottom() && b.box.top() < a.box.bottom();
            // Both choices use the same condition, so boxes with equal left edges still give one
            // left and one right box.
            const QRect &left = a.box.left() <= b.box.left() ? a.box : b.box;
            const QRect &right = a.box.left() <= b.box.left() ? b.box : a.box;
            // left() + width() is the true edge, since QRect::right() is one less. A box at 100
            // with width 300 ends at 400, so its neighbour must start at 400 + kColumnGap or
            // later; exactly that distance passes.
            if (sameLine && left.left() + left.width() + reports::kColumnGap > right.left())
                found << u"%1 and %2 touch"_s.arg(a.control, b.control);
        }
    }
    return found;
}

// Renders each PDF page to a grey image and looks for dark pixels outside the boxes of the page's
// non-empty texts. The file must have been made from this document, because pages are paired by
// index. Needs pdftoppm; without it every page is reported as not rendered.
QStringList strayInk(const QString &file, const reports::ReportDocument &document)
{
    // An inch is 1440 twips, so at 144 pixels an inch each pixel covers 10. This must change
    // together with the -r option below.
    constexpr int kTwipsPerPixel = 10; // 144 dpi
    constexpr int kSlack = 15;         // anti-aliasing may grey the pixel beside a glyph's edge
    QStringList found;
    QTemporaryDir dir;
    for (int index = 0; index < document.pageCount(); ++index) {
        const QString prefix = dir.filePath(u"page"_s);
        QProcess render;
        // Giving the same number as first and last page, with -singlefile, writes exactly one
        // image named prefix.png with no page number added. The tool counts pages from one.
        render.start(u"pdftoppm"_s, {u"-r"_s, u"144"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s,
                                     QString::number(index + 1), u"-l"_s, QString::number(index + 1), file, prefix});
        const bool rendered = render.waitForFinished(60000) && render.exitCode() == 0;
        const QImage image(prefix + u".png"_s);
        // Every page reuses the same file name, so after a failed run the image of an earlier page
        // may still load; the exit status has to be checked as well.
        if (!rendered || image.isNull()) {
            found << u"page %1 could not be rendered"_s.arg(index + 1);
            continue;
        }
        const auto &page = document.page(index);
        if (!page) {
            found << unread(index, page);
            continue;
        }
        QList<QRect> boxes;
        for (const reports::PageText &text : page->texts) {
            if (!text.text.isEmpty())
                boxes << text.box.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        }
        int stray = 0;
        QPoint firstStray;
        // One byte per pixel, so a scan line can be indexed directly by x.
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y) {
            const uchar *line = gray.constScanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                // 0 is black and 255 white; pixels of 160 or lighter count as background.
                if (line[x] >= 160)
                    continue;
                // The middle of the pixel in twips: x = 7 gives 15 * 10 / 2 = 75, halfway between
                // 70 and 80.
                const QPoint twips((x * 2 + 1) * kTwipsPerPixel / 2, (y * 2 + 1) * kTwipsPerPixel / 2);
                if (std::none_of(boxes.begin(), boxes.end(), [&](const QRect &box) { return box.contains(twips); })) {
                    // Rows are scanned from the top and each from the left, so the point kept is
                    // the leftmost in the highest stray row.
                    if (stray++ == 0)
                        firstStray = twips;
                }
            }
        }
        if (stray > 0)
            found << u"page %1: %2 dark pixel(s) outside the texts' boxes, the first at x=%3 y=%4 twips"_s
                         .arg(index + 1)
                         .arg(stray)
                         .arg(firstStray.x())
                         .arg(firstStray.y());
    }
    return found;
}

// Collects the texts of one control in page order, then in the order each page holds them. An
// unreadable page adds its message whichever control was asked for.
QStringList fieldTexts(const reports::ReportPreview &preview, const QString &control)
{
    QStringList texts;
    const reports::ReportDocument &document = preview.document();
    for (int index = 0; index < document.pageCount(); ++index) {
        const auto &page = document.page(index);
        if (!page) {
            texts << unread(index, page);
            continue;
        }
        for (const reports::PageText &text : page->texts) {
            if (text.control == control)
                texts << text.text;
        }
    }
    return texts;
}

// Writes a heading with the layout's sizes and the row and page counts, then each page under its
// number from one. A document with no pages gives the heading alone.
QString dumpAll(const reports::ReportDocument &document)
{
    const reports::ReportLayout &layout = document.layout();
    QString out = u"%1 \"%2\" window %3x%4 width %5: %6 row(s), %7 page(s)\n"_s.arg(layout.name, layout.caption)
                      .arg(layout.windowTwips.width())
                      .arg(layout.windowTwips.height())
                      .arg(layout.reportWidth)
                      .arg(document.rowCount())
                      .arg(document.pageCount());
    for (int index = 0; index < document.pageCount(); ++index) {
        out += u"-- page %1\n"_s.arg(index + 1);
        out += dumpPage(document, index);
    }
    return out;
}

} // namespace reportfixture
