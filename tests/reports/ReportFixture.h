#pragma once
// A small database with rows in every record table, and ways to read what a preview shows.

#include "reports/ReportPreview.h"
#include "support/Fixture.h"

#include <QStringList>

namespace reportfixture {

// Fills DB's five record tables. Each row carries a tag in a column its report shows:
// Class_Table Remarks c1…, Student_records Tel s1…, Curriculum_Table ClassTime k1…,
// Results_Table Professional r1…, Paying_Table SemesterCost p1….
void fill(testing::TestDatabase &db);

// The texts of the field CONTROL on every page of PREVIEW's report, in order.
QStringList fieldTexts(const reports::ReportPreview &preview, const QString &control);

// The layout's preview window and width, then every page of the report as text, with a
// heading per page.
QString dumpAll(const reports::ReportDocument &document);

} // namespace reportfixture
