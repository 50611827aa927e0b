#pragma once
// A report ready to show: its layout, its rows and the paper it is laid out for. Pages are laid
// out when asked for; only the last few are kept.

#include "reports/PageModel.h"

#include <QList>
#include <memory>
#include <utility>

class QPrinter;

namespace reports {

class ReportDocument {
public:
    ReportDocument(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QSize paper = kA4Twips);

    const ReportLayout &layout() const { return m_layout; }
    QSize paper() const { return m_paper; }
    const Pagination &pagination() const { return m_pagination; }
    int pageCount() const { return m_pagination.pageCount(); }
    int rowCount() const { return m_pagination.rowCount(); }
    // Page INDEX (from 0), laid out now or taken from the few kept.
    const PageModel &page(int index) const;

    // Writes pages FIRST … LAST (all by default) to a PDF file on this paper; false, with the
    // reason, when the file cannot be written.
    bool writePdf(const QString &file, QString *reason = nullptr) const;
    // Prints pages FIRST … LAST (from 0) on PRINTER, laid out again for the printer's paper.
    bool print(QPrinter &printer, int first = 0, int last = -1) const;

private:
    const ReportLayout &m_layout;
    std::shared_ptr<RowSource> m_rows;
    QSize m_paper;
    Pagination m_pagination;
    mutable QList<std::pair<int, PageModel>> m_kept; // most recent last
};

} // namespace reports
