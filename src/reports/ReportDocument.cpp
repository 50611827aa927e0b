#include "reports/ReportDocument.h"

#include "reports/PagePainter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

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

QString notWritten(const QString &file) { return u"The file %1 could not be written."_s.arg(QDir::toNativeSeparators(file)); }

// Paints pages 0 … PAGINATION's last on PAINTER, starting a new page on DEVICE between them.
// False when PROGRESS asked to stop.
template <class Device>
bool paintPages(QPainter &painter, Device &device, const ReportLayout &layout, const Pagination &pagination,
                RowSource &rows, QSize paper, const PageProgress &progress)
{
    for (int index = 0; index < pagination.pageCount(); ++index) {
        if (progress && !progress(index, pagination.pageCount()))
            return false;
        if (index > 0)
            device.newPage();
        // Pages are laid out one after the other and not kept: a long report streams through.
        paintPage(painter, buildPage(layout, pagination, index, rows, paper));
    }
    if (progress)
        progress(pagination.pageCount(), pagination.pageCount());
    return true;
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

Outcome ReportDocument::writePdf(const QString &file, QString *reason, const PageProgress &progress) const
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = notWritten(file);
        return Outcome::Failed;
    }
    QPdfWriter writer(&out);
    writer.setPageSize(pageSizeOf(m_paper));
    writer.setPageMargins({0, 0, 0, 0});
    writer.setResolution(1200);
    writer.setTitle(m_layout.caption);
    writer.setCreator(u"Velmora"_s);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (reason)
            *reason = notWritten(file);
        return Outcome::Failed;
    }
    const bool whole = paintPages(painter, writer, m_layout, m_pagination, *m_rows, m_paper, progress);
    const bool ended = painter.end();
    if (!whole) {
        out.cancelWriting(); // the partial file beside it goes; an older file keeps its contents
        return Outcome::Cancelled;
    }
    if (!ended || !out.commit()) {
        if (reason)
            *reason = notWritten(file);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

Pagination ReportDocument::printedPages(QSize paper, int first, int last) const
{
    const int lastPage = pageCount() - 1;
    if (last < 0 || last > lastPage)
        last = lastPage;
    first = std::clamp(first, 0, last);
    const int firstRow = m_pagination.firstRow(first);
    const int endRow = m_pagination.firstRow(last) + m_pagination.rowsOn(last);
    return Pagination(m_layout, RowSpan{firstRow, endRow - firstRow, first == 0, last == lastPage},
                      paper.height() - 2 * kMargin);
}

Outcome ReportDocument::print(QPrinter &printer, int first, int last, const PageProgress &progress) const
{
    printer.setFullPage(true); // the layout keeps its own margins from the paper's edge
    const QSizeF points = printer.pageLayout().fullRectPoints().size();
    const QSize paper(qRound(points.width() * 20), qRound(points.height() * 20));
    const Pagination pagination = printedPages(paper, first, last);

    // A printer that writes a PDF file writes it beside the file first, like writePdf.
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    std::unique_ptr<QTemporaryFile> partial;
    if (!target.isEmpty()) {
        partial = std::make_unique<QTemporaryFile>(target + u".XXXXXX.part"_s);
        if (!partial->open())
            return Outcome::Failed;
        partial->close();
        // The file gets the permissions a new file has, or those of the one it replaces.
        const QFileInfo old(target);
        partial->setPermissions(old.exists() ? old.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        printer.setOutputFileName(partial->fileName());
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setOutputFileName(target);
        return Outcome::Failed;
    }
    const bool whole = paintPages(painter, printer, m_layout, pagination, *m_rows, paper, progress);
    if (!whole)
        printer.abort(); // a print job is withdrawn; a partial PDF file is removed below
    const bool ended = painter.end();
    if (!target.isEmpty()) {
        printer.setOutputFileName(target);
        if (whole && ended) {
            // Replaces an older file of that name in one step.
            if (std::rename(QFile::encodeName(partial->fileName()).constData(), QFile::encodeName(target).constData()) != 0)
                return Outcome::Failed;
            partial->setAutoRemove(false);
        }
    }
    if (!whole)
        return Outcome::Cancelled;
    return ended ? Outcome::Done : Outcome::Failed;
}

} // namespace reports
