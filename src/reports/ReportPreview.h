#pragma once
// The preview window of a report: one page at a time, with page buttons, zoom, printing and
// saving as a PDF file. Only the page on screen is drawn; pages are laid out as they are shown.

#include "reports/AccessiblePage.h"
#include "reports/ReportDocument.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QPrinter;
class QLabel;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;

namespace reports {

// Draws one page of a document, white paper on the preview's grey, at a zoom factor. A page
// whose rows cannot be read shows why on its paper, and is not read again until it is shown
// afresh (setPage()): painting it again does not ask the database again. A screen reader reads
// it by its title and its reading (AccessiblePage.h), told when the page changes.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(const ReportDocument &document, QWidget *parent = nullptr);
    void setPage(int index);
    void setZoom(double zoom); // 1.0: the paper's real size on the screen
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;
    // Why the page on screen could not be read; empty while it shows its rows.
    const QString &unreadReason() const { return m_unread; }

    int page() const { return m_page; }
    // "Page 3 of 12".
    QString title() const;
    // What the page on screen says, line by line; for a page whose rows cannot be read, why
    // (read as its painting reads it, and told as the painting tells it).
    PageReading reading();
    // Where the box TWIPS (from the paper's corner) is drawn on this widget.
    QRect onScreen(const QRect &twips) const;

Q_SIGNALS:
    // The page's rows could not be read, for REASON (the database's); told from the painting.
    void unreadable(const QString &reason);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The page on screen, or null when its rows cannot be read (m_unread then says why).
    const PageModel *shownPage();

    const ReportDocument &m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_unread;
};

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QWidget *parent = nullptr);
    // The rows' listing stops with the window (the rows may outlive it).
    ~ReportPreview() override;

    const ReportDocument &document() const { return m_document; }
    int currentPage() const { return m_page; }
    void showPage(int index);

    // What the buttons do once the user has chosen a printer or a file. Long work shows a
    // progress window with the page count after a short while; its Cancel stops the work and
    // leaves no file. False when nothing was written (cancelled, or failed with a message).
    bool saveAsPdf(const QString &file);
    bool print(QPrinter &printer, int first = 0, int last = -1);
    void printWithDialog();
    void saveWithDialog();

    // How long work runs before its progress window shows (milliseconds).
    static void setProgressDelay(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs WORK with a progress window that counts pages under TEXT ("Saving page %1 of %2…").
    Finished withProgress(const QString &text, const std::function<Finished(const PageProgress &)> &work);
    // Tells the user why work they asked for failed (nothing for work done or cancelled).
    void tellFailure(const Finished &finished);
    // Tells the user a failure of the work done between their actions (the listing, a page
    // read for the screen): the first such failure only, after the painting that met it.
    void tellOnce(const QString &reason);
    void applyZoom();
    // The zoom at which the report's columns fill the window's width, never below a size at
    // which its text reads easily.
    double columnsZoom() const;
    // The page from its top left corner, or from the start of the text at the report's width.
    void scrollToStart();
    void updatePageControls();
    // One slice of the rows' listing, run from the event loop until it ends; a failure is
    // shown and stops it.
    void listSlice();
    // The rest of the listing at once (before printing or saving); false after a failure shown.
    bool listRows();
    // The page count follows the rows' (the listing found rows came or went).
    void followPageCount();

    ReportDocument m_document;
    int m_page = 0;
    bool m_placed = false;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageTotal = nullptr;
    QComboBox *m_zoom = nullptr;
    QTimer *m_listing = nullptr;
    bool m_failureTold = false;
};

} // namespace reports
