#pragma once
// A small database with rows in every record table, and ways to read what a preview shows.

#include "reports/ReportPreview.h"
#include "support/Fixture.h"

#include <QStringList>

namespace reportfixture {

// Every record kind's report layout, in the order of the main window's statistics menu.
QList<const reports::ReportLayout *> allLayouts();
// The layout named NAME (Dat_Class, …).
const reports::ReportLayout &layoutNamed(const QString &name);

// Fills DB's five record tables. Each row carries a tag in a column its report shows:
// Class_Table Remarks c1…, Student_records Tel s1…, Curriculum_Table ClassTime k1…,
// Results_Table Professional r1…, Paying_Table SemesterCost p1….
void fill(testing::TestDatabase &db);

// Adds to each record table one row whose every value the report shows is too long for its
// field (Latin and Chinese text, numbers, a value with a line break).
void fillLong(testing::TestDatabase &db);

// The text layer of a PDF file, by pdftotext; empty (and a skipped test) where it is missing.
QString pdfText(const QString &file);
bool havePdfText();
// The words of TEXT, sorted: a page's texts and a PDF's text layer compare as the same words
// wherever the extraction puts its line breaks.
QStringList words(const QString &text);
// The words of every text on every page of DOCUMENT.
QStringList visibleWords(const reports::ReportDocument &document);

// What on PAGE is drawn over something else, one line each: a text wider than its box, two
// boxes that overlap or come closer than the gap kept between columns. Empty when none.
QStringList collisions(const reports::PageModel &page);

// Ink on the pages of the PDF FILE, as a viewer shows them (pdftoppm), that lies outside every
// text box of the same page of DOCUMENT: a text painted past its box, over its neighbour's
// room. One line per page with stray ink; empty when there is none.
QStringList strayInk(const QString &file, const reports::ReportDocument &document);

// What stands in a listing of texts for page INDEX when its rows could not be read: one line
// with the reason, so that no comparison passes over a page that was not read.
QString unread(int index, const store::Result<reports::PageModel> &page);
// Page INDEX of DOCUMENT as reports::dump() gives it, or the line unread() gives.
QString dumpPage(const reports::ReportDocument &document, int index);

// The texts of the field CONTROL on every page of PREVIEW's report, in order.
QStringList fieldTexts(const reports::ReportPreview &preview, const QString &control);

// The layout's preview window and width, then every page of the report as text, with a
// heading per page.
QString dumpAll(const reports::ReportDocument &document);

} // namespace reportfixture
