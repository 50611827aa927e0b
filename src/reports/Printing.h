#pragma once
// Printing is loaded on first use: Qt's printing support and the print dialog live in a module
// of their own (velmora-printing.so beside the program), so that starting the program, which
// shows only the sign-in window, does not load them. The module knows nothing of reports: the
// preview hands it what to draw as functions, and it hands back the printer the user chose.

#include "reports/ReportDocument.h"
#include "store/Result.h"

#include <QDir>
#include <QString>
#include <functional>

class QDialog;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace reports {

// What the user is told when FILE (a PDF file being written) could not be written.
inline QString fileNotWritten(const QString &file)
{
    return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(file));
}

// Draws the pages chosen on DEVICE (a printer), laid out for PAPER (twips); WITHDRAW, called
// before the painting ends, withdraws a job that was cancelled or failed.
using PaintPages = std::function<Finished(QPagedPaintDevice &device, QSize paper, const std::function<void()> &withdraw)>;

// What the print dialog needs from the preview that opens it.
struct PrintDialogRequest {
    QWidget *parent = nullptr;
    QString documentName;
    int pageCount = 0;
    int currentPage = 0; // from 0
    std::function<int(QDialog &)> showModal;
    // Prints pages FIRST … LAST (from 0; -1 for the last) on the printer chosen.
    std::function<void(QPrinter &printer, int first, int last)> print;
};

struct PrintingModule {
    // Prints on PRINTER: the whole paper is the page (the layout keeps its own margins), and a
    // printer that writes a PDF file writes it beside the file first and gives it its name only
    // when whole, as ReportDocument::writePdf does: a job that fails or is cancelled leaves no file.
    Finished (*printOn)(QPrinter &printer, const PaintPages &paint);
    // The print dialog (pages, the current page, a range), then REQUEST.print with the choice.
    void (*printWithDialog)(const PrintDialogRequest &request);
};

// The module, loaded the first time it is asked for; the failure says why it could not be.
store::Result<const PrintingModule *> printingModule();

} // namespace reports

// The one symbol the module exports.
extern "C" const reports::PrintingModule *velmoraPrintingModule();
