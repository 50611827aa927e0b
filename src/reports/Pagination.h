#pragma once
// The layout step: where each band of a report lands, page by page. Band heights are fixed, so
// the pages follow from the number of rows alone and any page can be laid out on its own,
// without the pages before it.

#include "reports/ReportLayout.h"

#include <QList>

namespace reports {

// One band on a page; TOP is measured from the top of the page area (inside the margins).
struct Placement {
    Band band = Band::Detail;
    int row = -1; // the row a detail band shows; -1 for the other bands
    int top = 0;
    friend bool operator==(const Placement &, const Placement &) = default;
};

// A stretch of a report's rows laid out on its own (the pages a user chose to print): rows
// FIRST … FIRST + COUNT - 1, with the report header only when it opens the report and the
// report footer only when it closes it.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool opensReport = true;
    bool closesReport = true;
};

class Pagination {
public:
    // AREAHEIGHT: the height between the top and bottom margins, in twips.
    Pagination(const ReportLayout &layout, int rowCount, int areaHeight);
    Pagination(const ReportLayout &layout, RowSpan span, int areaHeight);

    int pageCount() const { return m_pageCount; }
    int rowCount() const { return m_rowCount; }
    // The detail rows of page INDEX: the first one (counted in the whole report) and how many.
    int firstRow(int index) const;
    int rowsOn(int index) const;
    // The bands of page INDEX from top to bottom (the page footer last).
    QList<Placement> page(int index) const;

private:
    int m_firstRow = 0;
    int m_rowCount = 0;
    bool m_opens = true, m_closes = true;
    int m_areaHeight = 0;
    int m_reportHeader = 0, m_pageHeader = 0, m_detail = 0, m_pageFooter = 0, m_reportFooter = 0;
    bool m_reportFooterPrints = false; // it holds controls, so it needs room of its own
    int m_firstPageRows = 0, m_otherPageRows = 0;
    int m_detailPages = 1;   // pages that carry detail rows (at least the first)
    bool m_footerPage = false; // the report footer did not fit and starts one more page
    int m_pageCount = 1;
};

} // namespace reports
