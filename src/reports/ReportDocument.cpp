#include "reports/ReportDocument.h"

#include "reports/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {
constexpr int kPagesKept = 6;

QPageSize pageSizeOf(QSize paper)
{
    // 20 twips to the point.
    return QPageSize(QSizeF(paper.width() / 20.0, paper.height() / 20.0), QPageSize::Point, {},
                     QPageSize::ExactMatch);
}
} // namespace

ReportDocument::ReportDocument(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QSize paper)
    : m_layout(layout)
    , m_rows(std::move(rows))
    , m_paper(paper)
    , m_pagination(layout, m_rows->rowCount(), paper.height() - 2 * kMargin)
{
}

const PageModel &ReportDocument::page(int index) const
{
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].first == index) {
            m_kept.move(i, m_kept.size() - 1);
            return m_kept.last().second;
        }
    }
    if (m_kept.size() >= kPagesKept)
        m_kept.removeFirst();
    m_kept.append({index, buildPage(m_layout, m_pagination, index, *m_rows, m_paper)});
    return m_kept.last().second;
}

bool ReportDocument::writePdf(const QString &file, QString *reason) const
{
    QPdfWriter writer(file);
    writer.setPageSize(pageSizeOf(m_paper));
    writer.setPageMargins({0, 0, 0, 0});
    writer.setResolution(1200);
    writer.setTitle(m_layout.caption);
    writer.setCreator(u"Velmora"_s);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (reason)
            *reason = u"The file %1 could not be written."_s.arg(file);
        return false;
    }
    for (int index = 0; index < pageCount(); ++index) {
        if (index > 0)
            writer.newPage();
        // Pages are laid out one after the other and not kept: a long report streams through.
        paintPage(painter, buildPage(m_layout, m_pagination, index, *m_rows, m_paper));
    }
    if (!painter.end()) {
        if (reason)
            *reason = u"The file %1 could not be written."_s.arg(file);
        return false;
    }
    return true;
}

bool ReportDocument::print(QPrinter &printer, int first, int last) const
{
    printer.setFullPage(true); // the layout keeps its own margins from the paper's edge
    const QSizeF points = printer.pageLayout().fullRectPoints().size();
    const QSize paper(qRound(points.width() * 20), qRound(points.height() * 20));
    const Pagination pagination(m_layout, m_rows->rowCount(), paper.height() - 2 * kMargin);
    if (last < 0 || last >= pagination.pageCount())
        last = pagination.pageCount() - 1;
    // Pages are chosen on the preview's paper; on larger paper there may be fewer of them, and
    // a choice past the end prints the last page rather than nothing.
    first = std::clamp(first, 0, last);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int index = first; index <= last; ++index) {
        if (index > first)
            printer.newPage();
        paintPage(painter, buildPage(m_layout, pagination, index, *m_rows, paper));
    }
    return painter.end();
}

} // namespace reports
