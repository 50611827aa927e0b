#include "reports/PagePainter.h"

#include <QPaintDevice>
#include <QPainter>

namespace reports {

QFont twipsFont(ui::FontStyle style)
{
    QFont font = ui::songFont(style);
    font.setPixelSize(qRound(style.points * 20)); // 20 twips to the point
    return font;
}

void paintPage(QPainter &painter, const PageModel &page, double scaleX, double scaleY)
{
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.setPen(Qt::black);
    ui::FontStyle current{-1, false};
    for (const PageText &text : page.texts) {
        if (text.opaque)
            painter.fillRect(text.box, Qt::white);
        if (text.text.isEmpty())
            continue;
        if (!(text.font == current)) {
            current = text.font;
            painter.setFont(twipsFont(current));
        }
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | (text.clip ? 0 : int(Qt::TextDontClip));
        painter.drawText(text.box, flags, text.text);
    }
    painter.restore();
}

void paintPage(QPainter &painter, const PageModel &page)
{
    const QPaintDevice *device = painter.device();
    paintPage(painter, page, device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
}

} // namespace reports
