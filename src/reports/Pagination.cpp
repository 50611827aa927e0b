/*
 * Turns a row count and fixed band heights into pages by arithmetic. The constructor works out how
 * many rows the first page and the later ones hold, then the page count; firstRow, rowsOn and page
 * derive their answers from those numbers. Row numbers count in the whole report, even when the
 * object covers only a span of it.
 */
#include "reports/Pagination.h"

#include <algorithm>

namespace reports {

Pagination::Pagination(const ReportLayout &layout, int rowCount, int areaHeight)
    : Pagination(layout, RowSpan{0, rowCount, true, true}, areaHeight)
{
}

Pagination::Pagination(const ReportLayout &layout, RowSpan span, int areaHeight)
    : m_firstRow(std::max(span.first, 0))
    , m_rowCount(std::max(span.count, 0))
    , m_opens(span.opensReport)
    , m_closes(span.closesReport)
    , m_areaHeight(areaHeight)
    , m_reportHeader(span.opensReport ? layout.reportHeader.height : 0)
    , m_pageHeader(layout.pageHeader.height)
    , m_detail(std::max(layout.detail.height, 1))
    , m_pageFooter(layout.pageFooter.height)
    , m_reportFooter(span.closesReport ? layout.reportFooter.height : 0)
    , m_reportFooterPrints(span.closesReport && !layout.reportFooter.controls.isEmpty())
{
    // For the class layout on A4 the area is 13958 and the body 13958 - 360 - 360 = 13238, so the
    // first page holds (13238 - 615) / 240 = 52 rows and the others 55.
    const int body = m_areaHeight - m_pageFooter - m_pageHeader;
    m_firstPageRows = std::max((body - m_reportHeader) / m_detail, 0);
    // A page too small for one detail band still takes one, so the report always ends.
    m_otherPageRows = std::max(body / m_detail, 1);

    // The division rounds up: 120 rows leave 68 after the first 52, and (68 + 54) / 55 gives 2
    // more pages.
    if (m_rowCount > m_firstPageRows)
        m_detailPages = 1 + (m_rowCount - m_firstPageRows + m_otherPageRows - 1) / m_otherPageRows;

    // The report footer follows the last detail band when it fits above the page footer. An
    // empty one prints nothing, so it never takes a page of its own.
    const int last = m_detailPages - 1;
    // rowsOn reads m_detailPages and both capacities, so they must be set before this.
    const int end = (last == 0 ? m_reportHeader : 0) + m_pageHeader + rowsOn(last) * m_detail;
    m_footerPage = end + m_reportFooter > m_areaHeight - m_pageFooter && m_reportFooterPrints;
    m_pageCount = m_detailPages + (m_footerPage ? 1 : 0);
}

int Pagination::firstRow(int index) const
{
    if (index <= 0)
        return m_firstRow;
    // The cap makes a page that holds only the report footer start just past the last row, where
    // rowsOn gives 0.
    return m_firstRow + std::min(m_firstPageRows + (index - 1) * m_otherPageRows, m_rowCount);
}

int Pagination::rowsOn(int index) const
{
    if (index < 0 || index >= m_detailPages)
        return 0;
    const int capacity = index == 0 ? m_firstPageRows : m_otherPageRows;
    return std::clamp(m_firstRow + m_rowCount - firstRow(index), 0, capacity);
}

QList<Placement> Pagination::page(int index) const
{
    QList<Placement> bands;
    if (index < 0 || index >= m_pageCount)
        return bands;
    int top = 0;
    if (index == 0 && m_opens) {
        bands.append({Band::ReportHeader, -1, top});
        top += m_reportHeader;
    }
    bands.append({Band::PageHeader, -1, top});
    top += m_pageHeader;
    const int first = firstRow(index);
    for (int i = 0; i < rowsOn(index); ++i) {
        bands.append({Band::Detail, first + i, top});
        top += m_detail;
    }
    // An empty report footer that does not fit is left out; one with controls has a last page of
    // its own by now.
    if (m_closes && index == m_pageCount - 1 && (top + m_reportFooter <= m_areaHeight - m_pageFooter || m_footerPage))
        bands.append({Band::ReportFooter, -1, top});
    bands.append({Band::PageFooter, -1, m_areaHeight - m_pageFooter});
    return bands;
}

} // namespace reports
