// The printing module (velmora-printing.so): the only code that uses Qt's printing support.
// Loaded by reports::printingModule() the first time the user prints.
#include "reports/Printing.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using reports::Finished;
using reports::Outcome;

Finished printOn(QPrinter &printer, const reports::PaintPages &paint)
{
    printer.setFullPage(true); // the layout keeps its own margins from the paper's edge
    const QSizeF points = printer.pageLayout().fullRectPoints().size();
    const QSize paper(qRound(points.width() * 20), qRound(points.height() * 20));

    // A printer that writes a PDF file writes it beside the file first, like writePdf.
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    std::unique_ptr<QTemporaryFile> partial;
    if (!target.isEmpty()) {
        partial = std::make_unique<QTemporaryFile>(target + u".XXXXXX.part"_s);
        if (!partial->open())
            return Finished::failed(reports::fileNotWritten(target));
        partial->close();
        // The file gets the permissions a new file has, or those of the one it replaces.
        const QFileInfo old(target);
        partial->setPermissions(old.exists() ? old.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        printer.setOutputFileName(partial->fileName());
    }
    // A print job is withdrawn; a partial PDF file is removed below.
    const Finished finished = paint(printer, paper, [&printer] { printer.abort(); });
    if (!target.isEmpty()) {
        printer.setOutputFileName(target);
        if (finished.outcome == Outcome::Done) {
            // Replaces an older file of that name in one step.
            if (std::rename(QFile::encodeName(partial->fileName()).constData(), QFile::encodeName(target).constData()) != 0)
                return Finished::failed(reports::fileNotWritten(target));
            partial->setAutoRemove(false);
        }
    }
    return finished;
}

void printWithDialog(const reports::PrintDialogRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.documentName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, request.parent);
    dialog.setObjectName(u"PrintDialog"_s);
    dialog.setMinMax(1, std::max(request.pageCount, 1));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (request.showModal(dialog) != QDialog::Accepted)
        return;
    int first = 0, last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = request.currentPage;
    }
    request.print(printer, first, last);
}

const reports::PrintingModule kModule{printOn, printWithDialog};

} // namespace

extern "C" Q_DECL_EXPORT const reports::PrintingModule *velmoraPrintingModule() { return &kModule; }
