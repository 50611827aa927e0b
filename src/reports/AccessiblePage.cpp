/*
 * Turns a laid-out page into one string with a span for each text, and presents that string to
 * assistive technology as a read-only document. Qt asks the factory for an interface to a page
 * view; the interface then fetches the view's reading afresh whenever it needs text, so offsets
 * count in the page shown at that moment. The spans lead from an offset to a box on the paper and
 * back, and the view converts that box to its own pixels. The interface itself remembers just the
 * cursor and the page it was set on.
 */
#include "reports/AccessiblePage.h"

#include "reports/ReportPreview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollArea>
#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace reports {

// Sorts indexes, not the texts, so the page stays as it is. Texts "A", "" and "B" on one line give
// "A\t\tB" with spans (0,1), (2,0) and (3,1).
PageReading readingOf(const PageModel &page)
{
    QList<qsizetype> order(page.texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QRect &first = page.texts[a].box;
        const QRect &second = page.texts[b].box;
        // Tops must match exactly to count as one line; the stable sort leaves texts with the same
        // corner in page order.
        return first.top() != second.top() ? first.top() < second.top() : first.left() < second.left();
    });
    PageReading reading;
    // -1 means no text yet, so nothing separates the first one from the start. This relies on tops
    // not being negative.
    int line = -1;
    for (const qsizetype index : order) {
        const PageText &text = page.texts[index];
        if (line >= 0)
            reading.text += text.box.top() == line ? u'\t' : u'\n';
        line = text.box.top();
        // Recorded after the separator and before the text is appended, so the start is the offset
        // of the text's own first character.
        reading.spans.append({int(reading.text.size()), int(text.text.size()), text.box});
        reading.text += text.text;
    }
    return reading;
}

namespace {

class AccessiblePage : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessiblePage(PageView *view)
        : QAccessibleWidget(view, QAccessible::Document)
    {
    }

    // The cast holds because pageFactory creates this interface for a PageView only.
    PageView *view() const { return static_cast<PageView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void pointer, so it must already point at the text base, whose
        // address differs from that of the object's first base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    QString text(QAccessible::Text which) const override
    {
        switch (which) {
        case QAccessible::Name: return view()->title();
        case QAccessible::Value:
        case QAccessible::Description: return view()->reading().text;
        default: return QAccessibleWidget::text(which);
        }
    }

    // Nothing on the page can be selected.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    // The reading position, kept while the same page is shown.
    int cursorPosition() const override
    {
        // A position set on another page reads as 0 but is not erased: going back to that page
        // brings it back.
        if (m_cursorPage != view()->page())
            return 0;
        // The end of the text, one past the last character, is a valid position.
        return std::clamp(m_cursor, 0, characterCount());
    }
    void setCursorPosition(int position) override
    {
        m_cursorPage = view()->page();
        m_cursor = position;
    }

    QString text(int startOffset, int endOffset) const override
    {
        // A negative length would make mid() return all the rest of the text, so a reversed range
        // is cut to nothing.
        return view()->reading().text.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(view()->reading().text.size()); }

    // A character stands for the box of the text it belongs to.
    QRect characterRect(int offset) const override
    {
        const PageReading reading = view()->reading();
        for (const ReadSpan &span : reading.spans) {
            // An empty text counts as one character long, so its offset still finds its box. In
            // "A\t\tB" offset 2 gives the empty middle box, while offset 1, the tab after "A",
            // belongs to no span.
            if (offset >= span.start && offset < span.start + std::max(span.length, 1)) {
                const QRect shown = view()->onScreen(span.box);
                return {view()->mapToGlobal(shown.topLeft()), shown.size()};
            }
        }
        return {};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint at = view()->mapFromGlobal(point);
        const PageReading reading = view()->reading();
        for (const ReadSpan &span : reading.spans) {
            // Answers with the start of the text under the point, not the exact character; a point
            // between boxes gives -1.
            if (view()->onScreen(span.box).contains(at))
                return span.start;
        }
        return -1;
    }
    void scrollToSubstring(int startIndex, int) override
    {
        const PageReading reading = view()->reading();
        // A QScrollArea puts its widget inside a viewport, so the scroll area is the view's
        // grandparent.
        auto *scroll = qobject_cast<QScrollArea *>(view()->parentWidget() ? view()->parentWidget()->parentWidget() : nullptr);
        if (!scroll)
            return;
        for (const ReadSpan &span : reading.spans) {
            if (startIndex >= span.start && startIndex < span.start + std::max(span.length, 1)) {
                const QRect shown = view()->onScreen(span.box);
                // ensureVisible takes a point and margins around it: the centre with half the
                // box's size, plus 8 pixels, asks for the whole box.
                scroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8, shown.height() / 2 + 8);
                return;
            }
        }
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    int m_cursor = 0;
    int m_cursorPage = -1;
};

// Returning nullptr tells Qt that this factory does not serve the class, and it goes on looking
// elsewhere. An interface returned here passes into Qt's keeping.
QAccessibleInterface *pageFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(PageView::staticMetaObject.className()) || !object || !object->isWidgetType())
        return nullptr;
    auto *view = qobject_cast<PageView *>(object);
    return view ? new AccessiblePage(view) : nullptr;
}

} // namespace

void installAccessiblePage()
{
    // The initialiser of a local static runs on the first call only, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(pageFactory);
        return true;
    }();
    (void)installed;
}

} // namespace reports
