#include "reports/ReportPreview.h"

#include "reports/PagePainter.h"
#include "reports/Printing.h"
#include "ui/Application.h"
#include "ui/Messages.h"
#include "ui/Twips.h"
#include "ui/Window.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {
constexpr int kGap = 12; // grey around the paper, in pixels
// Paper shown on each side of the report's columns by the first zoom, in twips.
constexpr int kColumnsBorder = 360;
// The smallest zoom the preview opens at: 9-point text 11 pixels high on a 96-dpi screen (12 at
// the paper's real size), which reads easily in the Song face.
constexpr double kLegibleZoom = 11.0 / 12.0;
int progressDelay = 500;

double pixelsPerTwip() { return ui::toPixels(14400) / 14400.0; }

// What a page whose rows cannot be read says instead, on its paper and to a screen reader.
QString unreadNotice(const QString &reason) { return u"The rows of this page could not be read.\n\n%1"_s.arg(reason); }

// A key as its tip names it: "Ctrl+P", "Page Down".
QString spokenKey(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText).replace(u"PgDown"_s, u"Page Down"_s).replace(u"PgUp"_s, u"Page Up"_s);
}

// The pages' scroll area. Tab leaving the page does not scroll it to the page's middle, as a
// scroll area does to show the control that had the keyboard.
class PageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Zoom choices: a factor, or 0 for the paper's width and -1 for the whole page.
struct ZoomChoice {
    QString text;
    double factor;
};
// -2: the report's columns fill the width (the zoom the preview opens at).
const ZoomChoice kZoomChoices[] = {
    {u"Text width"_s, -2}, {u"Page width"_s, 0}, {u"Whole page"_s, -1}, {u"50%"_s, 0.5}, {u"75%"_s, 0.75},
    {u"100%"_s, 1.0},      {u"150%"_s, 1.5},     {u"200%"_s, 2.0},
};

// The right edge of the report's columns, in twips from the left margin.
int columnsWidth(const ReportLayout &layout)
{
    int right = layout.reportWidth;
    for (const Band band : {Band::ReportHeader, Band::PageHeader, Band::Detail, Band::PageFooter, Band::ReportFooter}) {
        for (const ReportControl &control : layout.band(band).controls)
            right = std::max(right, control.left + control.width);
    }
    return right;
}
} // namespace

PageView::PageView(const ReportDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setPage(int index)
{
    m_page = index;
    m_unread.clear();
    update();
    // A screen reader reads the new page's place and text (also when only the count changed).
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

QString PageView::title() const
{
    return u"Page %1 of %2"_s.arg(m_page + 1).arg(std::max(m_document.pageCount(), 1));
}

const PageModel *PageView::shownPage()
{
    if (m_page < 0 || m_page >= m_document.pageCount() || !m_unread.isEmpty())
        return nullptr;
    const auto &page = m_document.page(m_page);
    if (page)
        return &*page;
    m_unread = page.reason();
    Q_EMIT unreadable(m_unread);
    return nullptr;
}

PageReading PageView::reading()
{
    if (const PageModel *page = shownPage())
        return readingOf(*page);
    if (m_unread.isEmpty())
        return {};
    return {unreadNotice(m_unread), {}};
}

QRect PageView::onScreen(const QRect &twips) const
{
    const double scale = pixelsPerTwip() * m_zoom;
    return QRect(QPoint(kGap + qRound(twips.left() * scale), kGap + qRound(twips.top() * scale)),
                 QSize(qRound(twips.width() * scale), qRound(twips.height() * scale)));
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    const double scale = pixelsPerTwip() * m_zoom;
    return {qRound(m_document.paper().width() * scale) + 2 * kGap,
            qRound(m_document.paper().height() * scale) + 2 * kGap};
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark)); // the scroll area's own grey
    const double scale = pixelsPerTwip() * m_zoom;
    const QRect paper(kGap, kGap, qRound(m_document.paper().width() * scale),
                      qRound(m_document.paper().height() * scale));
    painter.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paper.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
    if (const PageModel *page = shownPage()) {
        paintPage(painter, *page, scale, scale);
        return;
    }
    if (m_unread.isEmpty())
        return; // no such page
    // Inside the margins, in the window's own face: this is no text of the report.
    const int margin = qRound(kMargin * scale);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(margin, margin), paper.size() - QSize(2 * margin, 2 * margin)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, unreadNotice(m_unread));
}

ReportPreview::ReportPreview(const ReportLayout &layout, std::shared_ptr<RowSource> rows, QWidget *parent)
    : QDialog(parent)
    , m_document(layout, std::move(rows))
{
    installAccessiblePage();
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    setWindowIcon(ui::applicationIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(ui::toPixels(layout.windowTwips));

    // A tool bar folds what does not fit behind its extension button, so the window keeps
    // its given size; its texts are kept short enough that every button shows in the
    // narrowest preview (the course statements').
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"PreviewBar"_s);
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setFloatable(false);
    // Every button is a Tab stop that Enter or Space presses, and its tip names its key.
    auto addButton = [&](const QString &name, const QString &text, QStyle::StandardPixmap icon,
                         const QKeySequence &key, const QString &keyName = {}) {
        QAction *action = bar->addAction(text);
        action->setToolTip(u"%1 (%2)"_s.arg(text, keyName.isEmpty() ? spokenKey(key) : keyName));
        if (icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(icon));
        if (!key.isEmpty())
            action->setShortcut(key);
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        button->setObjectName(name);
        button->setToolButtonStyle(icon == QStyle::SP_CustomBase ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        return button;
    };
    QToolButton *print = addButton(u"Print"_s, u"Print…"_s, QStyle::SP_CustomBase, QKeySequence::Print);
    QToolButton *save = addButton(u"SavePdf"_s, u"Save PDF…"_s, QStyle::SP_CustomBase, QKeySequence::Save);
    bar->addSeparator();
    m_first = addButton(u"FirstPage"_s, u"First page"_s, QStyle::SP_MediaSkipBackward, Qt::CTRL | Qt::Key_Home);
    m_previous = addButton(u"PreviousPage"_s, u"Previous page"_s, QStyle::SP_MediaSeekBackward, Qt::Key_PageUp);
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(u"PageNumber"_s);
    m_pageNumber->setAccessibleName(u"Page number"_s);
    m_pageNumber->setRange(1, std::max(m_document.pageCount(), 1));
    m_pageNumber->setKeyboardTracking(false);
    // Room for the page numbers of a long report without the bar growing as it is turned.
    m_pageNumber->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageNumber->setAlignment(Qt::AlignRight);
    bar->addWidget(m_pageNumber);
    m_pageTotal = new QLabel(this);
    m_pageTotal->setObjectName(u"PageTotal"_s);
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageTotal);
    m_next = addButton(u"NextPage"_s, u"Next page"_s, QStyle::SP_MediaSeekForward, Qt::Key_PageDown);
    m_last = addButton(u"LastPage"_s, u"Last page"_s, QStyle::SP_MediaSkipForward, Qt::CTRL | Qt::Key_End);
    bar->addSeparator();
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(u"Zoom"_s);
    m_zoom->setAccessibleName(u"Zoom"_s);
    for (const ZoomChoice &choice : kZoomChoices)
        m_zoom->addItem(choice.text, choice.factor);
    bar->addWidget(m_zoom);
    // Esc closes the window as in every dialog.
    QToolButton *close = addButton(u"Close"_s, u"Close"_s, QStyle::SP_CustomBase, {}, u"Esc"_s);

    m_view = new PageView(m_document, this);
    m_view->setObjectName(u"Page"_s);
    connect(m_view, &PageView::unreadable, this, &ReportPreview::tellOnce);
    m_scroll = new PageScroll(this);
    m_scroll->setObjectName(u"Pages"_s);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    layoutBox->addWidget(bar);
    layoutBox->addWidget(m_scroll, 1);

    // The work hangs on the actions: a shortcut triggers its action without its button.
    connect(print->defaultAction(), &QAction::triggered, this, &ReportPreview::printWithDialog);
    connect(save->defaultAction(), &QAction::triggered, this, &ReportPreview::saveWithDialog);
    connect(m_first->defaultAction(), &QAction::triggered, this, [this] { showPage(0); });
    connect(m_previous->defaultAction(), &QAction::triggered, this, [this] { showPage(m_page - 1); });
    connect(m_next->defaultAction(), &QAction::triggered, this, [this] { showPage(m_page + 1); });
    connect(m_last->defaultAction(), &QAction::triggered, this, [this] { showPage(m_document.pageCount() - 1); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::applyZoom);
    connect(close->defaultAction(), &QAction::triggered, this, &QDialog::reject);
    // The page keys are the preview's even while the page number or the zoom has the focus.
    for (QWidget *box : {static_cast<QWidget *>(m_pageNumber), static_cast<QWidget *>(m_zoom)}) {
        box->installEventFilter(this);
        for (QWidget *inner : box->findChildren<QWidget *>())
            inner->installEventFilter(this);
    }
    // The page itself has the keyboard, so that a screen reader reads it; the keys it does not
    // take scroll it.
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFocusProxy(m_view);
    m_view->setFocus();

    applyZoom();
    updatePageControls();

    // The rows' listing goes on between the user's actions: what was listed in the background
    // (or a short read here) is taken at a time.
    m_listing = new QTimer(this);
    connect(m_listing, &QTimer::timeout, this, &ReportPreview::listSlice);
    if (m_document.listing())
        m_listing->start(0);
}

ReportPreview::~ReportPreview() { m_document.stopListing(); }

void ReportPreview::listSlice()
{
    const auto listed = m_document.listMore();
    if (!listed || !m_document.listing())
        m_listing->stop();
    if (!listed)
        tellOnce(listed.reason());
    else if (*listed)
        followPageCount();
}

bool ReportPreview::listRows()
{
    m_listing->stop();
    const auto listed = m_document.listMore(true);
    if (!listed) {
        ui::databaseError(this, listed.reason());
        return false;
    }
    if (*listed)
        followPageCount();
    return true;
}

void ReportPreview::tellOnce(const QString &reason)
{
    if (m_failureTold)
        return;
    m_failureTold = true;
    // Not from inside the painting that met it: the box's own event loop would paint again.
    QMetaObject::invokeMethod(this, [this, reason] { ui::databaseError(this, reason); }, Qt::QueuedConnection);
}

void ReportPreview::tellFailure(const Finished &finished)
{
    if (finished.outcome != Outcome::Failed)
        return;
    if (finished.database)
        ui::databaseError(this, finished.reason);
    else
        ui::inform(this, finished.reason, {}, ui::Icon::Exclamation);
}

void ReportPreview::followPageCount()
{
    {
        const QSignalBlocker blocker(m_pageNumber);
        m_pageNumber->setRange(1, std::max(m_document.pageCount(), 1));
    }
    // The page on screen is laid out again from the listed rows; past the new end, the last.
    m_page = std::clamp(m_page, 0, std::max(m_document.pageCount() - 1, 0));
    m_view->setPage(m_page);
    updatePageControls();
}

void ReportPreview::showPage(int index)
{
    index = std::clamp(index, 0, std::max(m_document.pageCount() - 1, 0));
    if (index == m_page && m_pageNumber->value() == index + 1)
        return;
    m_page = index;
    m_view->setPage(index);
    scrollToStart();
    updatePageControls();
}

void ReportPreview::updatePageControls()
{
    const QSignalBlocker blocker(m_pageNumber);
    m_pageNumber->setValue(m_page + 1);
    m_pageTotal->setText(u"of %1"_s.arg(m_document.pageCount()));
    // The actions, so that their keys stop too; the buttons follow them.
    m_first->defaultAction()->setEnabled(m_page > 0);
    m_previous->defaultAction()->setEnabled(m_page > 0);
    m_next->defaultAction()->setEnabled(m_page < m_document.pageCount() - 1);
    m_last->defaultAction()->setEnabled(m_page < m_document.pageCount() - 1);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QToolButton *>(watched); button && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : {m_first->defaultAction(), m_previous->defaultAction(),
                                      m_next->defaultAction(), m_last->defaultAction()}) {
            if (action->shortcut() != pressed)
                continue;
            // Not the box's key: the action takes it, and where it is off (on the first or
            // last page) the key does nothing rather than step the box.
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::scrollToStart()
{
    if (m_zoom->currentData().toDouble() != -2) {
        m_scroll->verticalScrollBar()->setValue(0);
        return;
    }
    // At the report's own width the page starts where its text does, a little paper before it.
    const int start = kGap + qRound((kMargin - kColumnsBorder) * pixelsPerTwip() * m_view->zoom());
    m_scroll->horizontalScrollBar()->setValue(start);
    m_scroll->verticalScrollBar()->setValue(start);
}

double ReportPreview::columnsZoom() const
{
    const int room = m_scroll->viewport()->width() - 2 * kGap -
                     (m_scroll->verticalScrollBar()->isVisible() ? 0 : m_scroll->verticalScrollBar()->sizeHint().width());
    const double width = (columnsWidth(m_document.layout()) + 2 * kColumnsBorder) * pixelsPerTwip();
    return std::max(room / width, kLegibleZoom);
}

void ReportPreview::applyZoom()
{
    double factor = m_zoom->currentData().toDouble();
    if (factor == -2) {
        m_view->setZoom(columnsZoom());
        scrollToStart();
        return;
    }
    const QSize viewport = m_scroll->viewport()->size();
    const double width = m_document.paper().width() * pixelsPerTwip();
    const double height = m_document.paper().height() * pixelsPerTwip();
    // Leave room for the vertical scroll bar so that "page width" needs no horizontal one.
    const int room = viewport.width() - 2 * kGap -
                     (m_scroll->verticalScrollBar()->isVisible() ? 0 : m_scroll->verticalScrollBar()->sizeHint().width());
    if (factor == 0)
        factor = std::max(room / width, 0.1);
    else if (factor < 0)
        factor = std::max(std::min((viewport.width() - 2.0 * kGap) / width, (viewport.height() - 2.0 * kGap) / height), 0.1);
    m_view->setZoom(factor);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().topLeft() + QPoint(ui::toPixels(60), ui::toPixels(345)));
    }
    QDialog::showEvent(event);
    applyZoom();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_zoom->currentData().toDouble() <= 0)
        applyZoom();
}

void ReportPreview::setProgressDelay(int milliseconds) { progressDelay = milliseconds; }

Finished ReportPreview::withProgress(const QString &text, const std::function<Finished(const PageProgress &)> &work)
{
    QProgressDialog progress(this);
    progress.setObjectName(u"Progress"_s);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setCancelButtonText(u"Cancel"_s);
    // Wide enough for the report's caption in its title bar.
    progress.setMinimumWidth(progress.fontMetrics().horizontalAdvance(windowTitle()) + 160);
    progress.setLabelText(text.arg(1).arg(m_document.pageCount()));
    return work([&](int done, int total) {
        if (progress.maximum() != total)
            progress.setMaximum(total);
        progress.setLabelText(text.arg(std::min(done + 1, total)).arg(total));
        progress.setValue(done); // shows the window once the work has run a while, and lets Cancel in
        return !progress.wasCanceled();
    });
}

bool ReportPreview::saveAsPdf(const QString &file)
{
    if (!listRows())
        return false;
    const Finished finished = withProgress(u"Saving page %1 of %2…"_s, [&](const PageProgress &progress) {
        return m_document.writePdf(file, progress);
    });
    tellFailure(finished);
    return finished.outcome == Outcome::Done;
}

bool ReportPreview::print(QPrinter &printer, int first, int last)
{
    if (!listRows())
        return false;
    const Finished finished = withProgress(u"Printing page %1 of %2…"_s, [&](const PageProgress &progress) {
        return m_document.print(printer, first, last, progress);
    });
    tellFailure(finished);
    return finished.outcome == Outcome::Done;
}

void ReportPreview::saveWithDialog()
{
    // The user's documents, or their home where there is no such folder (the dialog would
    // otherwise open in the program's own folder, beside the database).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(this, u"Save as PDF"_s, QDir(folder).filePath(m_document.layout().caption + u".pdf"_s),
                       u"PDF files (*.pdf)"_s);
    dialog.setObjectName(u"SavePdfDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"pdf"_s);
    if (ui::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveAsPdf(dialog.selectedFiles().constFirst());
}

void ReportPreview::printWithDialog()
{
    const auto module = printingModule();
    if (!module) {
        ui::inform(this, module.reason(), {}, ui::Icon::Exclamation);
        return;
    }
    if (!listRows()) // the dialog offers the pages there are
        return;
    (*module)->printWithDialog({.parent = this,
                                .documentName = m_document.layout().caption,
                                .pageCount = m_document.pageCount(),
                                .currentPage = m_page,
                                .showModal = [](QDialog &dialog) { return ui::showModal(dialog); },
                                .print = [this](QPrinter &printer, int first, int last) { print(printer, first, last); }});
}

} // namespace reports
