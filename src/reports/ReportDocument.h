#pragma once
// A report ready to show: its layout, its rows and the paper it is laid out for. Pages are laid
// out when asked for; only the last few are kept.

#include "reports/PageModel.h"
#include "reports/TextFit.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QPrinter;

namespace reports {

// Told before each page is written (DONE pages of TOTAL so far); answering false stops the work.
using PageProgress = std::function<bool(int done, int total)>;

enum class Outcome { Done, Cancelled, Failed };

// How writing or printing a report ended; a failure says why, in words the user reads.
struct Finished {
    Outcome outcome = Outcome::Done;
    QString reason;
    // The failure is the database's (a page's rows could not be read), REASON its own words;
    // otherwise the file or the printer refused.
    bool database = false;

    static Finished failed(QString reason, bool database = false) { return {Outcome::Failed, std::move(reason), database}; }
    static Finished unread(const store::Failure &failure) { return failed(failure.reason, true); }
};

class ReportDocument {
public:
    ReportDocument(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QSize paper = kA4Twips);

    const ReportLayout &layout() const { return m_layout; }
    QSize paper() const { return m_paper; }
    const Pagination &pagination() const { return m_pagination; }
    int pageCount() const { return m_pagination.pageCount(); }
    int rowCount() const { return m_pagination.rowCount(); }
    // Page INDEX (from 0), laid out now or taken from the few kept; the failure when its rows
    // cannot be read. A failure is not kept: asking again reads again.
    const store::Result<PageModel> &page(int index) const;

    // True while the rows are still being listed (RowSource::listing()), and while a listing that
    // a page read ended has a count the pages do not follow yet: the next listMore() lays them
    // out again for it.
    bool listing() const { return m_rows->listing() || m_rows->rowCount() != m_pagination.rowCount(); }
    // Lists one more slice of the rows, or all that are left with TO_END. When their count
    // then differs from the one the pages were laid out for (rows came or went since they were
    // counted), the pages are laid out again for it and the answer is true.
    store::Result<bool> listMore(bool toEnd = false);
    // Stops the rows' listing in the background (RowSource::stopListing()).
    void stopListing() { m_rows->stopListing(); }

    // Writes every page to a PDF file on this paper. The file appears only when it is whole: it
    // is written beside it under another name and takes its name at the end, so a failure (a
    // page whose rows cannot be read, a disk that refuses) or a cancel leaves no half-written
    // file and an older file of that name as it was.
    Finished writePdf(const QString &file, const PageProgress &progress = {}) const;
    // Prints the rows of this document's pages FIRST … LAST (from 0; -1 for the last) on
    // PRINTER, laid out again for the printer's paper: what those pages showed, the report
    // header only with the first page and the report footer only with the last. A printer
    // writing a PDF file writes it as writePdf does. Printing is loaded on first use
    // (reports/Printing.h); where it cannot be, the outcome is Failed. A page whose rows cannot
    // be read withdraws the job (a PDF file is not written) and fails with the database's reason.
    Finished print(QPrinter &printer, int first = 0, int last = -1, const PageProgress &progress = {}) const;
    // The pages print() gives for FIRST … LAST on paper of the size PAPER (twips).
    Pagination printedPages(QSize paper, int first = 0, int last = -1) const;

private:
    const ReportLayout &m_layout;
    std::shared_ptr<RowSource> m_rows;
    QSize m_paper;
    Pagination m_pagination;
    struct KeptPage {
        int index;
        quint64 lastUse; // the least recently used goes first
        store::Result<PageModel> page;
    };
    mutable QList<KeptPage> m_kept;
    mutable quint64 m_uses = 0;
    mutable TextFitter m_fitter;                     // shared by every page laid out, shown or written
};

} // namespace reports
