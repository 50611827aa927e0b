/*
 * Draws a page model through a QPainter. The painter is scaled once, so boxes and fonts stay in
 * twips, and the texts are drawn in model order.
 */
#include "reports/PagePainter.h"

#include "reports/TextFit.h"

#include <QPaintDevice>
#include <QPainter>

namespace reports {

void paintPage(QPainter &painter, const PageModel &page, double scaleX, double scaleY)
{
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.setPen(Qt::black);
    // Size -1 matches no real font, so the first text drawn sets the painter's font.
    ui::FontStyle current{-1, false};
    for (const PageText &text : page.texts) {
        if (text.text.isEmpty())
            continue;
        if (!(text.font == current)) {
            current = text.font;
            painter.setFont(twipsFont(current));
        }
        // The text was made to fit its box, so it is drawn whole: no clip, nothing hidden.
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        if (text.stretch == 100) {
            painter.drawText(text.box, flags, text.text);
            continue;
        }
        // The box is widened before the squeeze: at 76 percent a box 1000 twips wide is laid out
        // 1315.8 wide and lands on 1000 again.
        const double factor = text.stretch / 100.0;
        painter.save();
        painter.translate(text.box.topLeft());
        painter.scale(factor, 1.0);
        painter.drawText(QRectF(0, 0, text.box.width() / factor, text.box.height()), flags, text.text);
        painter.restore();
    }
    painter.restore();
}

void paintPage(QPainter &painter, const PageModel &page)
{
    const QPaintDevice *device = painter.device();
    // 1440 twips make an inch, so 96 dpi gives 1/15 pixel per twip.
    paintPage(painter, page, device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
}

} // namespace reports
