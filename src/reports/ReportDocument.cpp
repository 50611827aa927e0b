/*
 * Lays out a report's pages on request and streams them to a PDF file or a printer. page() serves
 * single pages from a small cache, while writePdf() and print() go through paintPages(), which
 * builds each page afresh and leaves that cache alone. All three share the row source and the text
 * fitter. The pagination follows the row count known at construction until listMore() replaces it,
 * so a caller that wants the complete report lists to the end before writing or printing.
 */
#include "reports/ReportDocument.h"

#include "reports/PagePainter.h"
#include "reports/Printing.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {
constexpr int kPagesKept = 6;

// Dividing by 20.0 keeps fractions of a point: 11905 twips give 595.25. ExactMatch keeps the size
// from being swapped for a standard one close to it.
QPageSize pageSizeOf(QSize paper)
{
    // 20 twips to the point.
    return QPageSize(QSizeF(paper.width() / 20.0, paper.height() / 20.0), QPageSize::Point, {},
                     QPageSize::ExactMatch);
}

QString notPrinted() { return u"The report could not be printed."_s; }

// Paints pages 0 … PAGINATION's last on PAINTER, starting a new page on DEVICE between them.
// Cancelled when PROGRESS asked to stop; failed at the first page whose rows cannot be read.
template <class Device>
Finished paintPages(QPainter &painter, Device &device, const ReportLayout &layout, const Pagination &pagination,
                    RowSource &rows, TextFitter &fitter, QSize paper, const PageProgress &progress)
{
    for (int index = 0; index < pagination.pageCount(); ++index) {
        if (progress && !progress(index, pagination.pageCount()))
            return {Outcome::Cancelled};
        // Pages are laid out one after the other and not kept: a long report streams through.
        const auto page = buildPage(layout, pagination, index, rows, fitter, paper);
        if (!page)
            return Finished::unread(page.failure());
        // The painter already stands on the first page when it begins, so a new page before index
        // 0 would put out a blank one.
        if (index > 0)
            device.newPage();
        paintPage(painter, *page);
    }
    // With three pages PROGRESS hears 0, 1 and 2 before the pages and 3 here. This last answer is
    // ignored, since nothing is left to stop.
    if (progress)
        progress(pagination.pageCount(), pagination.pageCount());
    return {};
}
} // namespace

// LAYOUT is kept by reference and must outlive the document. The pagination reads m_rows, not the
// moved-from ROWS, so m_rows has to stay declared before m_pagination.
ReportDocument::ReportDocument(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QSize paper)
    : m_layout(layout)
    , m_rows(std::move(rows))
    , m_paper(paper)
    , m_pagination(layout, m_rows->rowCount(), paper.height() - 2 * kMargin)
{
}

// The reference points into m_kept: a later page() call may reuse the slot or move the list, and
// listMore() may empty it, so it is not to be held across either.
const store::Result<PageModel> &ReportDocument::page(int index) const
{
    KeptPage *slot = nullptr;
    for (KeptPage &kept : m_kept) {
        if (kept.index != index)
            continue;
        kept.lastUse = ++m_uses;
        if (kept.page)
            return kept.page;
        slot = &kept; // a failure is read again: the rows may be readable now
        break;
    }
    if (!slot && m_kept.size() < kPagesKept) {
        m_kept.append({index, 0, store::Failure{}});
        slot = &m_kept.last();
    } else if (!slot) {
        // Hits and misses both advance m_uses, so the smallest lastUse marks the page untouched
        // longest: of uses 4 to 9, the page used at 4 gives way.
        slot = &*std::min_element(m_kept.begin(), m_kept.end(),
                                  [](const KeptPage &a, const KeptPage &b) { return a.lastUse < b.lastUse; });
    }
    slot->index = index;
    slot->lastUse = ++m_uses;
    slot->page = buildPage(m_layout, m_pagination, index, *m_rows, m_fitter, m_paper);
    return slot->page;
}

store::Result<bool> ReportDocument::listMore(bool toEnd)
{
    do {
        if (auto listed = m_rows->listMore(); !listed)
            return store::Failure{listed.reason()};
    } while (toEnd && m_rows->listing());
    // A page read may have ended the listing as well: the count is looked at either way.
    if (m_rows->rowCount() == m_pagination.rowCount())
        return false;
    // Kept pages were laid out with the old pagination, so they go with it.
    m_pagination = Pagination(m_layout, m_rows->rowCount(), m_paper.height() - 2 * kMargin);
    m_kept.clear();
    return true;
}

Finished ReportDocument::writePdf(const QString &file, const PageProgress &progress) const
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Finished::failed(fileNotWritten(file));
    QPdfWriter writer(&out);
    writer.setPageSize(pageSizeOf(m_paper));
    writer.setPageMargins({0, 0, 0, 0});
    writer.setResolution(1200);
    writer.setTitle(m_layout.caption);
    writer.setCreator(u"Velmora"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        return Finished::failed(fileNotWritten(file));
    const Finished painted = paintPages(painter, writer, m_layout, m_pagination, *m_rows, m_fitter, m_paper, progress);
    // Ending the painter completes the PDF's contents, so it must come before the commit.
    const bool ended = painter.end();
    if (painted.outcome != Outcome::Done) {
        out.cancelWriting(); // the partial file beside it goes; an older file keeps its contents
        return painted;
    }
    if (!ended || !out.commit())
        return Finished::failed(fileNotWritten(file));
    return {};
}

// Turns a page range into a row range, because another paper breaks pages elsewhere. If 100 rows
// fill pages of 40, 40 and 20, FIRST 1 and LAST -1 give rows 40 to 99: a span of 60 with the
// report footer but no report header.
Pagination ReportDocument::printedPages(QSize paper, int first, int last) const
{
    const int lastPage = pageCount() - 1;
    if (last < 0 || last > lastPage)
        last = lastPage;
    // A FIRST beyond LAST becomes LAST, which leaves that one page.
    first = std::clamp(first, 0, last);
    const int firstRow = m_pagination.firstRow(first);
    const int endRow = m_pagination.firstRow(last) + m_pagination.rowsOn(last);
    return Pagination(m_layout, RowSpan{firstRow, endRow - firstRow, first == 0, last == lastPage},
                      paper.height() - 2 * kMargin);
}

Finished ReportDocument::print(QPrinter &printer, int first, int last, const PageProgress &progress) const
{
    const auto module = printingModule();
    if (!module)
        return Finished::failed(module.reason());
    return (*module)->printOn(printer, [&](QPagedPaintDevice &device, QSize paper, const std::function<void()> &withdraw) {
        const Pagination pagination = printedPages(paper, first, last);
        QPainter painter;
        if (!painter.begin(&device))
            return Finished::failed(notPrinted());
        const Finished painted = paintPages(painter, device, m_layout, pagination, *m_rows, m_fitter, paper, progress);
        if (painted.outcome != Outcome::Done)
            withdraw();
        // The painter is ended on every outcome, but a cancel or an unread page is reported ahead
        // of a failed end.
        const bool ended = painter.end();
        if (painted.outcome != Outcome::Done)
            return painted;
        return ended ? Finished{} : Finished::failed(notPrinted());
    });
}

} // namespace reports
